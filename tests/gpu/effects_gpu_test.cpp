// The shipped effect programs on the GPU, read back: ScreenCol leaves the
// picture as it is at 0 and 0, tints it red, and at greyScale 1 makes it
// fully grey however red it is; FXAA softens a hard diagonal edge (values
// between the two sides appear along it, in every luminance mode and
// variant) while it leaves flat colour and the picture away from the edge
// unchanged.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "gpu/effect_programs.h"
#include "gpu/post_processing_manager.h"
#include "platform/render/gl_test_bed.h"
#include "platform/render/graphics.h"

namespace fc::testing {
namespace {

constexpr int kSize = 32;

PixelImage Painted(const std::function<Rgba(int x, int y)>& paint) {
  PixelImage picture{kSize, kSize, std::vector<std::uint8_t>(kSize * kSize * 4)};
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const Rgba c = paint(x, y);
      std::uint8_t* p = &picture.rgba[static_cast<size_t>((y * kSize + x) * 4)];
      const float channels[4] = {c.r, c.g, c.b, c.a};
      for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(std::lround(channels[i] * 255.0f));
    }
  }
  return picture;
}

// Every pixel a different colour.
PixelImage Varied() {
  return Painted([](int x, int y) {
    return Rgba{static_cast<float>(x) / kSize, static_cast<float>(y) / kSize,
                static_cast<float>((x * 7 + y * 3) % kSize) / kSize, 1.0f};
  });
}

// White below the diagonal, black above it: a hard staircase edge. Alpha
// holds the luma, as the Alpha luminance mode expects.
PixelImage Diagonal() {
  return Painted([](int x, int y) { return x < y ? Rgba{1, 1, 1, 1} : Rgba{0, 0, 0, 0}; });
}

class EffectsGpuTest : public GlDeviceTest {
 protected:
  void SetUp() override {
    GlDeviceTest::SetUp();
    if (IsSkipped()) return;
    graphics_ = std::make_unique<Graphics>(device());
  }
  void TearDown() override {
    graphics_.reset();
    GlDeviceTest::TearDown();
  }

  // The chain of `effects` over `picture`, read back from its destination.
  PixelImage Run(const PixelImage& picture, std::vector<PostProcessingEffect*> effects) {
    const TextureId uploaded = device().CreateTexture(picture.width, picture.height, picture.rgba, false);
    EXPECT_NE(uploaded, 0u);
    const RenderTextureDescriptor frame{.width = picture.width, .height = picture.height};
    const RenderTexture source = graphics_->GetTemporary(frame);
    const RenderTexture destination = graphics_->GetTemporary(frame);
    device().BeginFrame(View(picture.width, picture.height), destination.id);
    graphics_->Blit(RenderTexture{.id = 0, .texture = uploaded, .descriptor = frame}, source.AsTarget());
    PostProcessingManager manager;
    manager.effects = std::move(effects);
    manager.OnRenderImage(*graphics_, source, destination.AsTarget());
    device().EndFrame();
    graphics_->ReleaseTemporary(source);
    graphics_->ReleaseTemporary(destination);
    EXPECT_EQ(graphics_->pool().inUse(), 0) << "the chain gave back what it took";
    graphics_->EndFrame();
    return device().ReadPixels(destination.id);
  }

  std::unique_ptr<Graphics> graphics_;
};

float Luma(Rgba c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

TEST_F(EffectsGpuTest, ScreenColAtZeroAndZeroLeavesEveryPixelAsItWas) {
  auto screenCol = ShippedScreenCol();
  const PixelImage input = Varied();
  const PixelImage output = Run(input, {screenCol.get()});
  ASSERT_EQ(output.rgba.size(), input.rgba.size());
  EXPECT_EQ(output.rgba, input.rgba);
}

TEST_F(EffectsGpuTest, ScreenColTintsTowardsRedThenFadesTheTintedPictureToGrey) {
  struct Case {
    float red, greyScale;
    Rgba input;
    Rgba expected;
  };
  const Rgba blue{0, 0, 1, 1};
  const Rgba tintedBlue{0.5f, 0, 0.5f, 1};  // blue halfway to red
  const float halfRedBlueGrey = Luma(tintedBlue);
  const Case cases[] = {
      {1.0f, 0.0f, blue, {1, 0, 0, 1}},
      {0.5f, 0.0f, blue, tintedBlue},
      {0.0f, 1.0f, blue, {Luma(blue), Luma(blue), Luma(blue), 1}},
      {0.5f, 1.0f, blue, {halfRedBlueGrey, halfRedBlueGrey, halfRedBlueGrey, 1}},
      {0.5f, 0.5f, blue, {(0.5f + halfRedBlueGrey) / 2, halfRedBlueGrey / 2, (0.5f + halfRedBlueGrey) / 2, 1}},
  };
  for (const Case& c : cases) {
    auto screenCol = ShippedScreenCol();
    screenCol->red = c.red;
    screenCol->greyScale = c.greyScale;
    const PixelImage output = Run(Painted([&](int, int) { return c.input; }), {screenCol.get()});
    EXPECT_TRUE(ColorNear(output.At(9, 17), c.expected)) << "red " << c.red << ", grey " << c.greyScale;
  }
}

TEST_F(EffectsGpuTest, GreyScaleOneGivesAFullyGreyPictureEvenWithTheRedTintAtHalf) {
  for (float red : {0.0f, 0.5f, 1.0f}) {
    auto screenCol = ShippedScreenCol();
    screenCol->red = red;
    screenCol->greyScale = 1.0f;
    const PixelImage output = Run(Varied(), {screenCol.get()});
    int coloured = 0;
    for (size_t i = 0; i < output.rgba.size(); i += 4) {
      coloured += output.rgba[i] != output.rgba[i + 1] || output.rgba[i + 1] != output.rgba[i + 2] ? 1 : 0;
    }
    EXPECT_EQ(coloured, 0) << "red " << red;
  }
}

struct FxaaCase {
  const char* what;
  FXAAEffect::LuminanceMode mode;
  bool lowQuality;
  bool gammaBlending;
};

const FxaaCase kFxaaCases[] = {
    {"calculated luminance", FXAAEffect::LuminanceMode::Calculate, false, false},
    {"luminance in alpha", FXAAEffect::LuminanceMode::Alpha, false, false},
    {"luminance from green", FXAAEffect::LuminanceMode::Green, false, false},
    {"low quality", FXAAEffect::LuminanceMode::Calculate, true, false},
    {"gamma blending", FXAAEffect::LuminanceMode::Calculate, false, true},
};

std::unique_ptr<FXAAEffect> Fxaa(const FxaaCase& c) {
  auto fxaa = ShippedFxaa();
  fxaa->luminanceSource = c.mode;
  fxaa->lowQuality = c.lowQuality;
  fxaa->gammaBlending = c.gammaBlending;
  return fxaa;
}

TEST_F(EffectsGpuTest, FxaaSoftensAHardDiagonalEdgeAndLeavesThePictureAwayFromItAlone) {
  const PixelImage input = Diagonal();
  for (const FxaaCase& c : kFxaaCases) {
    auto fxaa = Fxaa(c);
    const PixelImage output = Run(input, {fxaa.get()});
    ASSERT_EQ(output.width, kSize) << c.what;
    int softened = 0;
    int edgePixels = 0;
    int changedAway = 0;
    for (int y = 1; y + 1 < kSize; ++y) {
      for (int x = 1; x + 1 < kSize; ++x) {
        const float value = output.At(x, y).r;
        if (std::abs(x - y) <= 1) {
          ++edgePixels;
          softened += value > 0.05f && value < 0.95f ? 1 : 0;
        } else if (std::abs(x - y) >= 3) {
          changedAway += ColorNear(Rgba{value, 0, 0, 0}, Rgba{input.At(x, y).r, 0, 0, 0}) ? 0 : 1;
        }
      }
    }
    EXPECT_GT(softened, edgePixels / 2) << c.what << ": values between black and white along the edge";
    EXPECT_EQ(changedAway, 0) << c.what;
  }
}

TEST_F(EffectsGpuTest, FxaaLeavesAFlatColourUnchanged) {
  const PixelImage flat = Painted([](int, int) { return Rgba{0.3f, 0.6f, 0.2f, 1.0f}; });
  for (const FxaaCase& c : kFxaaCases) {
    auto fxaa = Fxaa(c);
    const PixelImage output = Run(flat, {fxaa.get()});
    ASSERT_EQ(output.rgba.size(), flat.rgba.size()) << c.what;
    EXPECT_EQ(output.rgba, flat.rgba) << c.what;
  }
  // Thresholds of 0 process every pixel; a flat one still has nothing to blend.
  auto eager = ShippedFxaa();
  eager->contrastThreshold = 0.0f;
  eager->relativeThreshold = 0.0f;
  EXPECT_EQ(Run(flat, {eager.get()}).rgba, flat.rgba);
}

TEST_F(EffectsGpuTest, AnEmptyChainCopiesThePictureUnchanged) {
  const PixelImage input = Varied();
  EXPECT_EQ(Run(input, {}).rgba, input.rgba);
  EXPECT_EQ(Run(input, {nullptr, nullptr}).rgba, input.rgba);
}

}  // namespace
}  // namespace fc::testing
