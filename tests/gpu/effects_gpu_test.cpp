// The shipped effect programs on the GPU, read back: ScreenCol leaves the
// picture as it is at 0 and 0, tints it red, and at greyScale 1 makes it
// fully grey however red it is; FXAA softens a hard diagonal edge (values
// between the two sides appear along it, in every luminance mode and
// variant) while it leaves flat colour and the picture away from the edge
// unchanged. Every test runs on both of the GL device's paths (ES 3.1,
// and ES 3.0 where FXAA's gathers are single reads), which give the same
// pixels.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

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

// The chain of `effects` over `picture` on device, read back from its
// destination.
PixelImage RunChain(RenderDevice& device, Graphics& graphics, const PixelImage& picture,
                    std::vector<PostProcessingEffect*> effects) {
  const TextureId uploaded = device.CreateTexture(picture.width, picture.height, picture.rgba, false);
  EXPECT_NE(uploaded, 0u);
  const RenderTextureDescriptor frame{.width = picture.width, .height = picture.height};
  const RenderTexture source = graphics.GetTemporary(frame);
  const RenderTexture destination = graphics.GetTemporary(frame);
  device.BeginFrame(TestView(picture.width, picture.height), destination.id);
  graphics.Blit(RenderTexture{.id = 0, .texture = uploaded, .descriptor = frame}, source.AsTarget());
  PostProcessingManager manager;
  manager.effects = std::move(effects);
  manager.OnRenderImage(graphics, source, destination.AsTarget());
  device.EndFrame();
  graphics.ReleaseTemporary(source);
  graphics.ReleaseTemporary(destination);
  EXPECT_EQ(graphics.pool().inUse(), 0) << "the chain gave back what it took";
  graphics.EndFrame();
  return device.ReadPixels(destination.id);
}

class EffectsGpuTest : public GlBothPathsTest {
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

  PixelImage Run(const PixelImage& picture, std::vector<PostProcessingEffect*> effects) {
    return RunChain(device(), *graphics_, picture, std::move(effects));
  }

  std::unique_ptr<Graphics> graphics_;
};

INSTANTIATE_TEST_SUITE_P(Paths, EffectsGpuTest, ::testing::Bool(), PathName);

float Luma(Rgba c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

TEST_P(EffectsGpuTest, ScreenColAtZeroAndZeroLeavesEveryPixelAsItWas) {
  auto screenCol = ShippedScreenCol();
  const PixelImage input = Varied();
  const PixelImage output = Run(input, {screenCol.get()});
  ASSERT_EQ(output.rgba.size(), input.rgba.size());
  EXPECT_EQ(output.rgba, input.rgba);
}

TEST_P(EffectsGpuTest, ScreenColTintsTowardsRedThenFadesTheTintedPictureToGrey) {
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

TEST_P(EffectsGpuTest, GreyScaleOneGivesAFullyGreyPictureEvenWithTheRedTintAtHalf) {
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

TEST_P(EffectsGpuTest, FxaaSoftensAHardDiagonalEdgeAndLeavesThePictureAwayFromItAlone) {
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

TEST_P(EffectsGpuTest, FxaaLeavesAFlatColourUnchanged) {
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

TEST_P(EffectsGpuTest, AnEmptyChainCopiesThePictureUnchanged) {
  const PixelImage input = Varied();
  EXPECT_EQ(Run(input, {}).rgba, input.rgba);
  EXPECT_EQ(Run(input, {nullptr, nullptr}).rgba, input.rgba);
}

// FXAA over edges of many slopes and contrasts, up to the picture's
// borders, on a device of each path: ES 3.0's single reads give what ES
// 3.1's gathers give, in every luminance mode and variant.
TEST(EffectsGpuPaths, FxaaGivesTheSamePixelsOnBothPaths) {
  std::string error;
  auto context = HeadlessGlContext::Create(&error);
  if (!context) GTEST_SKIP() << error;
  const PixelImage input = Painted([](int x, int y) {
    const float dx = static_cast<float>(x) - 13.5f;
    const float dy = static_cast<float>(y) - 17.0f;
    const bool inside = dx * dx + dy * dy < 120.0f;
    const bool stripe = ((x + 2 * y) / 5) % 2 == 0;
    const float luma = inside ? 0.9f : (stripe ? 0.35f : 0.05f);
    return Rgba{luma, inside ? 0.8f : luma, stripe ? 0.6f : 0.1f, luma};
  });
  const auto run = [&](const GlDeviceOptions& options) {
    std::vector<PixelImage> outputs;
    std::string why;
    auto device = GlRenderDevice::Create(options, &why);
    EXPECT_NE(device, nullptr) << why;
    if (!device) return outputs;
    Graphics graphics(*device);
    for (const FxaaCase& c : kFxaaCases) {
      auto fxaa = Fxaa(c);
      outputs.push_back(RunChain(*device, graphics, input, {fxaa.get()}));
    }
    return outputs;
  };
  const std::vector<PixelImage> es31 = run(GlDeviceOptions{});
  const std::vector<PixelImage> es30 = run(GlDeviceOptions{.es30Only = true});
  ASSERT_EQ(es31.size(), std::size(kFxaaCases));
  ASSERT_EQ(es30.size(), es31.size());
  for (size_t i = 0; i < es31.size(); ++i) {
    EXPECT_NE(es31[i].rgba, input.rgba) << kFxaaCases[i].what << ": the edges were worked on";
    EXPECT_EQ(es30[i].rgba, es31[i].rgba) << kFxaaCases[i].what;
  }
}

}  // namespace
}  // namespace fc::testing
