// Render targets on the GL device: off-screen pictures with their own
// depth, read back by id, and their colour used as a texture in later
// frames the right way up; described ones have a depth buffer and the
// sampling they were made with, and a destroyed one is gone.

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/gl_test_bed.h"

namespace fc::testing {
namespace {

using GlRenderTargetTest = GlDeviceTest;

TEST_F(GlRenderTargetTest, ATargetKeepsItsOwnPictureApartFromTheScreen) {
  const RenderTargetId first = device().CreateRenderTarget(16, 8);
  const RenderTargetId second = device().CreateRenderTarget(8, 16);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  ASSERT_NE(first, second);
  DrawFrame(View(32, 32, Rgba{0, 1, 0, 1}), [](RenderDevice&) {});
  DrawFrame(
      View(16, 8, Rgba{1, 0, 0, 1}), [](RenderDevice&) {}, first);
  DrawFrame(
      View(8, 16, Rgba{0, 0, 1, 1}), [](RenderDevice&) {}, second);

  const PixelImage screen = device().ReadPixels(0);
  const PixelImage a = device().ReadPixels(first);
  const PixelImage b = device().ReadPixels(second);
  EXPECT_EQ(screen.width, 32);
  EXPECT_TRUE(ColorNear(screen.At(16, 16), Rgba{0, 1, 0, 1}));
  EXPECT_EQ(a.width, 16);
  EXPECT_EQ(a.height, 8);
  EXPECT_TRUE(ColorNear(a.At(15, 7), Rgba{1, 0, 0, 1}));
  EXPECT_EQ(b.width, 8);
  EXPECT_EQ(b.height, 16);
  EXPECT_TRUE(ColorNear(b.At(7, 15), Rgba{0, 0, 1, 1}));
}

TEST_F(GlRenderTargetTest, ATargetHasADepthBuffer) {
  const RenderTargetId target = device().CreateRenderTarget(kFrameSize, kFrameSize);
  MeshBatch nearRed{.mesh = box, .lit = false, .instances = {}};
  nearRed.instances.push_back(Placed({0, 0, 3}, Rgba{1, 0, 0, 1}));
  MeshBatch farBlue{.mesh = box, .lit = false, .instances = {}};
  farBlue.instances.push_back(Placed({0, 0, 6}, Rgba{0, 0, 1, 1}));
  const PixelImage picture = DrawFrame(
      View(),
      [&](RenderDevice& d) {
        d.DrawMeshes(nearRed);
        d.DrawMeshes(farBlue);
      },
      target);
  EXPECT_TRUE(ColorNear(picture.At(32, 32), Rgba{1, 0, 0, 1}));
}

TEST_F(GlRenderTargetTest, ItsColourTextureShowsThePictureTheRightWayUpInLaterFrames) {
  // Red over blue in the target, then the target's picture on a UI quad and
  // on the face of a box (whose v runs down the face).
  const RenderTargetId target = device().CreateRenderTarget(32, 32);
  const TextureId picture = device().colorTexture(target);
  ASSERT_NE(picture, 0u);
  UiBatch halves;
  halves.quads = {Quad({0, 0}, {32, 16}, Rgba{1, 0, 0, 1}), Quad({0, 16}, {32, 32}, Rgba{0, 0, 1, 1})};
  DrawFrame(
      View(32, 32), [&](RenderDevice& d) { d.DrawUi(halves); }, target);

  UiBatch shown;
  shown.quads = {Quad({0, 0}, {64, 64}, Rgba::White(), picture)};
  const PixelImage onQuad = DrawFrame([&](RenderDevice& d) { d.DrawUi(shown); });
  EXPECT_TRUE(ColorNear(onQuad.At(32, 8), Rgba{1, 0, 0, 1})) << "top";
  EXPECT_TRUE(ColorNear(onQuad.At(32, 56), Rgba{0, 0, 1, 1})) << "bottom";

  MeshBatch textured{.mesh = box, .texture = picture, .lit = false, .instances = {}};
  textured.instances.push_back(Placed({0, 0, 2}, Rgba::White()));
  const PixelImage onBox = DrawFrame([&](RenderDevice& d) { d.DrawMeshes(textured); });
  EXPECT_TRUE(ColorNear(onBox.At(32, 20), Rgba{1, 0, 0, 1})) << "top of the face";
  EXPECT_TRUE(ColorNear(onBox.At(32, 44), Rgba{0, 0, 1, 1})) << "bottom of the face";
}

TEST_F(GlRenderTargetTest, ADescribedTargetHasADepthBufferOnlyWhenAskedFor) {
  struct Case {
    int depthBits;
    Rgba expected;  // the near red drawn first, the far blue after it
  };
  for (const Case& c : {Case{24, Rgba{1, 0, 0, 1}}, Case{0, Rgba{0, 0, 1, 1}}}) {
    const RenderTargetId target = device().CreateRenderTarget(
        RenderTextureDescriptor{.width = kFrameSize, .height = kFrameSize, .depthBufferBits = c.depthBits});
    ASSERT_NE(target, 0u);
    MeshBatch nearRed{.mesh = box, .lit = false, .instances = {}};
    nearRed.instances.push_back(Placed({0, 0, 3}, Rgba{1, 0, 0, 1}));
    MeshBatch farBlue{.mesh = box, .lit = false, .instances = {}};
    farBlue.instances.push_back(Placed({0, 0, 6}, Rgba{0, 0, 1, 1}));
    const PixelImage picture = DrawFrame(
        View(),
        [&](RenderDevice& d) {
          d.DrawMeshes(nearRed);
          d.DrawMeshes(farBlue);
        },
        target);
    EXPECT_TRUE(ColorNear(picture.At(32, 32), c.expected)) << c.depthBits << " depth bits";
  }
}

TEST_F(GlRenderTargetTest, ItsPictureIsSampledAsDescribed) {
  // Two texels, black and white, stretched over the frame: bilinear
  // sampling shades between them, point sampling keeps the hard step.
  for (TextureFilter filter : {TextureFilter::Bilinear, TextureFilter::Point}) {
    const RenderTargetId target = device().CreateRenderTarget(
        RenderTextureDescriptor{.width = 2, .height = 1, .depthBufferBits = 0, .filter = filter});
    ASSERT_NE(target, 0u);
    UiBatch halves;
    halves.quads = {Quad({0, 0}, {1, 1}, Rgba::Black()), Quad({1, 0}, {2, 1}, Rgba::White())};
    DrawFrame(
        View(2, 1), [&](RenderDevice& d) { d.DrawUi(halves); }, target);
    UiBatch shown;
    shown.quads = {Quad({0, 0}, {64, 64}, Rgba::White(), device().colorTexture(target))};
    const float value = DrawFrame([&](RenderDevice& d) { d.DrawUi(shown); }).At(28, 32).r;
    if (filter == TextureFilter::Bilinear) {
      EXPECT_GT(value, 0.1f);
      EXPECT_LT(value, 0.9f);
    } else {
      EXPECT_EQ(value, 0.0f);
    }
  }
}

TEST_F(GlRenderTargetTest, ADestroyedTargetIsGoneAndItsIdIsNotGivenOutAgain) {
  const RenderTargetId target = device().CreateRenderTarget(16, 16);
  ASSERT_NE(target, 0u);
  device().DestroyRenderTarget(target);
  device().DestroyRenderTarget(target);  // twice, and an unknown one: ignored
  device().DestroyRenderTarget(9999);
  EXPECT_EQ(device().colorTexture(target), 0u);
  EXPECT_TRUE(device().ReadPixels(target).rgba.empty());
  LogCapture log;
  DrawFrame(
      View(16, 16), [](RenderDevice&) {}, target);
  EXPECT_TRUE(log.Contains("unknown render target"));
  const RenderTargetId next = device().CreateRenderTarget(16, 16);
  EXPECT_NE(next, 0u);
  EXPECT_NE(next, target);
}

}  // namespace
}  // namespace fc::testing
