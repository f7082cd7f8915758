// Full-screen passes on the GL device: the plain copy keeps the picture
// and its orientation into an off-screen target and onto the screen; a
// program's keywords select what its variant draws; floats reach the
// uniforms of their names; a pass reads its source's texel size; the rest
// of the frame draws where it drew before the pass, or where the frame was
// moved to.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/log.h"
#include "platform/render/gl_test_bed.h"
#include "platform/render/graphics.h"

namespace fc::testing {
namespace {

constexpr int kW = 16;
constexpr int kH = 8;

// Left half red, right half blue; the top row is green.
PixelImage Marked() {
  PixelImage picture{kW, kH, std::vector<std::uint8_t>(kW * kH * 4)};
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      std::uint8_t* p = &picture.rgba[static_cast<size_t>((y * kW + x) * 4)];
      p[0] = y > 0 && x < kW / 2 ? 255 : 0;
      p[1] = y == 0 ? 255 : 0;
      p[2] = y > 0 && x >= kW / 2 ? 255 : 0;
      p[3] = 255;
    }
  }
  return picture;
}

Shader Program(const char* text) {
  std::string error;
  auto source = ParseShaderSource("test", text, &error);
  EXPECT_TRUE(source) << error;
  return std::make_shared<const ShaderSource>(*source);
}

class GlFullScreenPassTest : public GlDeviceTest {
 protected:
  void SetUp() override {
    GlDeviceTest::SetUp();
    if (IsSkipped()) return;
    graphics_ = std::make_unique<Graphics>(device());
    const PixelImage picture = Marked();
    uploaded_ = device().CreateTexture(kW, kH, picture.rgba, false);
    ASSERT_NE(uploaded_, 0u);
  }
  void TearDown() override {
    graphics_.reset();
    GlDeviceTest::TearDown();
  }

  // The marked picture as a render texture (a copy into one), inside a frame.
  RenderTexture MarkedTexture() {
    RenderTexture texture = graphics_->GetTemporary(
        RenderTextureDescriptor{.width = kW, .height = kH, .depthBufferBits = 0, .filter = TextureFilter::Point});
    graphics_->Blit(RenderTexture{.id = 0, .texture = uploaded_, .descriptor = texture.descriptor}, texture.AsTarget());
    return texture;
  }

  std::unique_ptr<Graphics> graphics_;
  TextureId uploaded_ = 0;
};

void ExpectMarked(const PixelImage& image) {
  ASSERT_EQ(image.width, kW);
  ASSERT_EQ(image.height, kH);
  EXPECT_TRUE(ColorNear(image.At(3, 0), Rgba{0, 1, 0, 1})) << "the top row stays on top";
  EXPECT_TRUE(ColorNear(image.At(3, 5), Rgba{1, 0, 0, 1})) << "left stays left";
  EXPECT_TRUE(ColorNear(image.At(12, 5), Rgba{0, 0, 1, 1}));
}

TEST_F(GlFullScreenPassTest, ACopyKeepsThePictureAndItsOrientationOffScreenAndOnTheScreen) {
  device().BeginFrame(View(kW, kH), 0);
  const RenderTexture marked = MarkedTexture();
  RenderTexture copy = graphics_->GetTemporary(kW, kH);
  graphics_->Blit(marked, copy.AsTarget());
  graphics_->Blit(copy, RenderTarget{0, kW, kH});
  device().EndFrame();
  ExpectMarked(device().ReadPixels(marked.id));
  ExpectMarked(device().ReadPixels(copy.id));
  ExpectMarked(device().ReadPixels(0));
  EXPECT_EQ(device().stats().fullScreenPasses, 3);
}

TEST_F(GlFullScreenPassTest, KeywordsSelectTheVariantAndFloatsReachTheirUniforms) {
  ShaderMaterial material(Program(R"(#pragma keywords GREEN_OUT
uniform float level;
#pragma pass paint
void main() {
#if defined(GREEN_OUT)
  o_color = vec4(0.0, level, 0.0, 1.0);
#else
  o_color = vec4(level, 0.0, 0.0, 1.0);
#endif
}
)"));
  struct Case {
    bool green;
    float level;
    Rgba expected;
  };
  const Case cases[] = {{false, 1.0f, {1, 0, 0, 1}},
                        {true, 1.0f, {0, 1, 0, 1}},
                        {true, 0.5f, {0, 0.5f, 0, 1}},
                        {false, 0.25f, {0.25f, 0, 0, 1}}};
  for (const Case& c : cases) {
    device().BeginFrame(View(kW, kH), 0);
    const RenderTexture marked = MarkedTexture();
    RenderTexture out = graphics_->GetTemporary(kW, kH);
    material.SetKeyword("GREEN_OUT", c.green);
    material.SetFloat("level", c.level);
    graphics_->Blit(marked, out.AsTarget(), material);
    device().EndFrame();
    EXPECT_TRUE(ColorNear(device().ReadPixels(out.id).At(5, 5), c.expected)) << c.green << " " << c.level;
    graphics_->EndFrame();
  }
  EXPECT_EQ(device().shaderVariantsBuilt(), 2);
}

TEST_F(GlFullScreenPassTest, APassReadsItsSourceTexelSizeAndNeighbours) {
  // Each pixel takes the red of the pixel one to its right: the red half's
  // edge moves one pixel left.
  ShaderMaterial shift(Program(R"(#pragma pass shift
void main() { o_color = texture(u_source, v_uv + vec2(u_sourceTexel.x, 0.0)); }
)"));
  device().BeginFrame(View(kW, kH), 0);
  const RenderTexture marked = MarkedTexture();
  RenderTexture out = graphics_->GetTemporary(kW, kH);
  graphics_->Blit(marked, out.AsTarget(), shift);
  device().EndFrame();
  const PixelImage image = device().ReadPixels(out.id);
  EXPECT_TRUE(ColorNear(image.At(kW / 2 - 2, 4), Rgba{1, 0, 0, 1}));
  EXPECT_TRUE(ColorNear(image.At(kW / 2 - 1, 4), Rgba{0, 0, 1, 1}));
}

TEST_F(GlFullScreenPassTest, TheFrameDrawsWhereItDidAfterAPassAndWhereItWasMovedAfterARetarget) {
  device().BeginFrame(View(kW, kH, Rgba{0.2f, 0.2f, 0.2f, 1.0f}), 0);
  MarkedTexture();
  UiBatch corner;
  corner.quads.push_back(Quad({0, 0}, {2, 2}, Rgba{1, 1, 0, 1}));
  device().DrawUi(corner);  // after the pass: still on the screen
  device().EndFrame();
  const PixelImage screen = device().ReadPixels(0);
  EXPECT_TRUE(ColorNear(screen.At(0, 0), Rgba{1, 1, 0, 1}));
  EXPECT_TRUE(ColorNear(screen.At(8, 4), Rgba{0.2f, 0.2f, 0.2f, 1.0f}));

  RenderTexture scene = graphics_->GetTemporary(kW, kH);
  device().BeginFrame(View(kW, kH), scene.id);
  graphics_->Blit(MarkedTexture(), RenderTarget{0, kW, kH});
  device().RetargetFrame(0);
  device().DrawUi(corner);
  device().EndFrame();
  const PixelImage retargeted = device().ReadPixels(0);
  EXPECT_TRUE(ColorNear(retargeted.At(0, 0), Rgba{1, 1, 0, 1})) << "the UI went to the screen, top left";
  EXPECT_TRUE(ColorNear(retargeted.At(12, 5), Rgba{0, 0, 1, 1}));
  EXPECT_TRUE(ColorNear(device().ReadPixels(scene.id).At(0, 0), Rgba{0, 0, 0, 1})) << "not into the scene texture";
}

TEST_F(GlFullScreenPassTest, AVariantThatDoesNotCompileIsReportedOnceAndDrawsNothing) {
  ShaderMaterial broken(Program("#pragma pass bad\nvoid main() { o_color = undefinedThing; }\n"));
  LogCapture log;
  for (int frame = 0; frame < 3; ++frame) {
    device().BeginFrame(View(kW, kH), 0);
    graphics_->Blit(MarkedTexture(), RenderTarget{0, kW, kH}, broken);
    device().EndFrame();
    graphics_->EndFrame();
  }
  EXPECT_EQ(log.Count("test pass bad fragment shader does not compile"), 1u);
  EXPECT_EQ(device().stats().fullScreenPasses, 1) << "only the copy that made the source";
}

}  // namespace
}  // namespace fc::testing
