// Line ribbons on the GL device: world-space triangles in their vertex
// colours, unlit, alpha-blended and hidden behind nearer geometry.

#include <gtest/gtest.h>

#include "platform/render/gl_test_bed.h"

namespace fc::testing {
namespace {

using GlLineDrawTest = GlDeviceTest;

// The triangle straddles the view axis at the given depth, so the centre pixel of the picture
// falls inside it.
LineBatch Triangle(float depth, Rgba color) {
  LineBatch batch;
  batch.triangles = {{{-1, -1, depth}, color}, {{1, -1, depth}, color}, {{0, 1, depth}, color}};
  return batch;
}

TEST_F(GlLineDrawTest, TrianglesDrawUnlitAndAlphaBlended) {
  FrameView view = View(kFrameSize, kFrameSize, Rgba{0, 0, 1, 1});
  view.lightDirection = {0, 0, -1};  // lighting would darken a lit surface to nothing
  const LineBatch solid = Triangle(4, Rgba{1, 1, 0, 1});
  // Half red over the blue background gives 0.5 * red + 0.5 * blue, the 0.5, 0, 0.5 expected
  // below.
  const LineBatch half = Triangle(4, Rgba{1, 0, 0, 0.5f});
  EXPECT_TRUE(ColorNear(DrawFrame(view, [&](RenderDevice& d) { d.DrawLines(solid); }).At(32, 32), Rgba{1, 1, 0, 1}));
  EXPECT_TRUE(
      ColorNear(DrawFrame(view, [&](RenderDevice& d) { d.DrawLines(half); }).At(32, 32), Rgba{0.5f, 0, 0.5f, 1}));
  EXPECT_EQ(device().stats().drawCalls, 1);
}

TEST_F(GlLineDrawTest, ColoursBlendAcrossATriangleFromItsVertices) {
  LineBatch batch;
  batch.triangles = {{{-1, -1, 2}, Rgba{1, 0, 0, 1}}, {{1, -1, 2}, Rgba{1, 0, 0, 1}}, {{0, 1, 2}, Rgba{0, 1, 0, 1}}};
  const FrameView view = View();
  const PixelImage picture = DrawFrame(view, [&](RenderDevice& d) { d.DrawLines(batch); });
  // Height runs from -1 at the red base to 1 at the green tip. At -0.9 the tip's share is 0.1 / 2
  // = 0.05, so red is about 0.95; at 0.8 it is 1.8 / 2 = 0.9, so green is about 0.9. The limits
  // leave room for pixel rounding.
  const Rgba nearBase = ColorAt(picture, PixelOf(view, {0, -0.9f, 2}));
  const Rgba nearTip = ColorAt(picture, PixelOf(view, {0, 0.8f, 2}));
  EXPECT_GT(nearBase.r, 0.85f);
  EXPECT_GT(nearTip.g, 0.8f);
}

TEST_F(GlLineDrawTest, NearerGeometryHidesARibbon) {
  MeshBatch wall{.mesh = box, .lit = false, .instances = {}};
  wall.instances.push_back(Placed({0, 0, 3}, Rgba{0, 0, 1, 1}));
  const LineBatch behind = Triangle(5, Rgba{1, 0, 0, 1});
  const PixelImage picture = DrawFrame([&](RenderDevice& d) {
    // The wall is drawn first, so without a depth test the red ribbon behind it would paint over
    // the centre.
    d.DrawMeshes(wall);
    d.DrawLines(behind);
  });
  EXPECT_TRUE(ColorNear(picture.At(32, 32), Rgba{0, 0, 1, 1}));
}

TEST_F(GlLineDrawTest, APartialTriangleIsLeftOutAndTooFewVerticesDrawNothing) {
  LineBatch batch = Triangle(4, Rgba{1, 1, 1, 1});
  // A fourth vertex begins a triangle that is never completed. The first three must still draw, in
  // one call.
  batch.triangles.push_back({{5, 5, 4}, Rgba{1, 1, 1, 1}});
  const PixelImage picture = DrawFrame([&](RenderDevice& d) { d.DrawLines(batch); });
  EXPECT_TRUE(ColorNear(picture.At(32, 32), Rgba{1, 1, 1, 1}));
  EXPECT_EQ(device().stats().drawCalls, 1);

  LineBatch tooFew;
  // Two vertices make no whole triangle, so not even an empty draw call may be counted.
  tooFew.triangles.resize(2);
  DrawFrame([&](RenderDevice& d) { d.DrawLines(tooFew); });
  EXPECT_EQ(device().stats().drawCalls, 0);
}

}  // namespace
}  // namespace fc::testing
