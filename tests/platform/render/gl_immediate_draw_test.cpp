// Immediate-mode drawing on the GL device: a clear wipes what the frame
// drew so far, and triangles in pixels land where the pixel matrix puts
// them (origin at the bottom left of the picture), over the scene.

#include <gtest/gtest.h>

#include "platform/render/gl_test_bed.h"
#include "platform/render/immediate_draw.h"

namespace fc::testing {
namespace {

using GlImmediateDrawTest = GlDeviceTest;

// A triangle covering the bottom-left quarter of a kFrameSize picture.
ImmediateDraw BottomLeftTriangle(Rgba color) {
  ImmediateDraw draw(kFrameSize, kFrameSize);
  draw.LoadPixelMatrix();
  draw.Begin();
  draw.Color(color);
  draw.Vertex3(0, 0, 0);
  draw.Vertex3(32, 0, 0);
  draw.Vertex3(0, 32, 0);
  draw.End();
  return draw;
}

TEST_F(GlImmediateDrawTest, PixelTrianglesLandAtTheBottomLeftOverTheScene) {
  const ImmediateDraw draw = BottomLeftTriangle(Rgba{1, 0, 0, 1});
  const PixelImage picture = DrawFrame(View(kFrameSize, kFrameSize, Rgba{0, 0, 1, 1}),
                                       [&](RenderDevice& d) { d.DrawImmediate(draw.batch()); });
  // Rows of the picture count from the top.
  EXPECT_TRUE(ColorNear(picture.At(4, kFrameSize - 5), Rgba{1, 0, 0, 1}));
  EXPECT_TRUE(ColorNear(picture.At(4, 4), Rgba{0, 0, 1, 1}));
  EXPECT_TRUE(ColorNear(picture.At(kFrameSize - 5, kFrameSize - 5), Rgba{0, 0, 1, 1}));
  EXPECT_EQ(device().stats().drawCalls, 1);
}

TEST_F(GlImmediateDrawTest, AClearWipesTheSceneDrawnBeforeIt) {
  MeshBatch batch{.mesh = box, .instances = {}};
  batch.instances.push_back(Placed({0, 0, 3}, Rgba{1, 0, 0}, {4, 4, 1}));
  ImmediateDraw draw(kFrameSize, kFrameSize);
  draw.Clear(true, true, Rgba::White());
  const PixelImage picture = DrawFrame(View(kFrameSize, kFrameSize, Rgba{0, 0, 1, 1}), [&](RenderDevice& d) {
    d.DrawMeshes(batch);
    d.DrawImmediate(draw.batch());
  });
  EXPECT_TRUE(ColorNear(picture.At(32, 32), Rgba::White()));
  EXPECT_TRUE(ColorNear(picture.At(1, 1), Rgba::White()));
}

}  // namespace
}  // namespace fc::testing
