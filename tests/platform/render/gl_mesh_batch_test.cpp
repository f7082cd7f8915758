// Mesh batches on the GL device: every instance of a batch drawn in one
// call where its matrix puts it, depth deciding what is in front whatever
// the order, blending and depth writes as the batch asks.

#include <gtest/gtest.h>

#include "platform/render/gl_test_bed.h"

namespace fc::testing {
namespace {

using GlMeshBatchTest = GlDeviceTest;

// The five boxes differ in place and colour, so a matrix or colour read from the wrong instance
// shows as a wrong colour at one of the sampled centres.
TEST_F(GlMeshBatchTest, OneCallDrawsEveryInstanceWhereItsMatrixPutsIt) {
  const FrameView view = View();
  MeshBatch batch{.mesh = box, .lit = false, .instances = {}};
  const Vec3 places[] = {{-2, 1.5f, 8}, {2, 1.5f, 8}, {0, 0, 8}, {-2, -1.5f, 8}, {2, -1.5f, 8}};
  const Rgba colors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};
  // Shrunk to 0.8 so that the neighbours leave gaps of background, which the checks after the loop
  // sample.
  for (int i = 0; i < 5; ++i) batch.instances.push_back(Placed(places[i], colors[i], Vec3::One() * 0.8f));
  const PixelImage picture = DrawFrame(view, [&](RenderDevice& d) { d.DrawMeshes(batch); });

  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(ColorNear(ColorAt(picture, PixelOf(view, places[i])), colors[i]));
  }
  // Between the boxes is background: the instances did not stretch into one.
  EXPECT_TRUE(ColorNear(ColorAt(picture, PixelOf(view, {-1, 0.75f, 8})), Rgba::Black()));
  // Like the point before it, this lies midway between the middle box and a corner one: half of
  // (2, -1.5) is (1, -0.75).
  EXPECT_TRUE(ColorNear(ColorAt(picture, PixelOf(view, {1, -0.75f, 8})), Rgba::Black()));
  // One call for five instances rules out a device that gets the right picture by looping over the
  // boxes.
  EXPECT_EQ(device().stats().drawCalls, 1);
  EXPECT_EQ(device().stats().meshInstances, 5);
}

// Both boxes sit on the view axis and overlap at the centre pixel. Red there in both orders means
// that the depth test, not the draw order, picks the winner.
TEST_F(GlMeshBatchTest, TheNearBoxHidesTheFarOneWhicheverIsDrawnFirst) {
  MeshBatch nearRed{.mesh = box, .lit = false, .instances = {}};
  nearRed.instances.push_back(Placed({0, 0, 3}, Rgba{1, 0, 0, 1}));
  MeshBatch farBlue{.mesh = box, .lit = false, .instances = {}};
  // Scaled by 4 at twice the distance, the far box still looks about twice as large as the near
  // one (4/6 against 1/3), so a rim of it stays visible.
  farBlue.instances.push_back(Placed({0, 0, 6}, Rgba{0, 0, 1, 1}, Vec3::One() * 4.0f));
  for (bool nearFirst : {true, false}) {
    SCOPED_TRACE(nearFirst ? "near drawn first" : "far drawn first");
    const PixelImage picture = DrawFrame([&](RenderDevice& d) {
      d.DrawMeshes(nearFirst ? nearRed : farBlue);
      d.DrawMeshes(nearFirst ? farBlue : nearRed);
    });
    EXPECT_TRUE(ColorNear(picture.At(32, 32), Rgba{1, 0, 0, 1}));
    // Row 6 is near the frame's top edge, outside the near box. Blue here shows that the far box
    // was drawn at all, which the centre pixel alone could not tell.
    EXPECT_TRUE(ColorNear(picture.At(32, 6), Rgba{0, 0, 1, 1})) << "the far box shows around the near one";
  }
}

// Here the overlap is inside a single draw call, so the order of the instances array takes the
// place of the order of calls.
TEST_F(GlMeshBatchTest, InstancesOfOneBatchAreDepthSortedToo) {
  MeshBatch batch{.mesh = box, .lit = false, .instances = {}};
  batch.instances = {Placed({0, 0, 3}, Rgba{1, 0, 0, 1}), Placed({0, 0, 5}, Rgba{0, 0, 1, 1})};
  const PixelImage nearFirst = DrawFrame([&](RenderDevice& d) { d.DrawMeshes(batch); });
  // Only the order changes between the two pictures; both must show the box at z 3 in the centre.
  std::swap(batch.instances[0], batch.instances[1]);
  const PixelImage farFirst = DrawFrame([&](RenderDevice& d) { d.DrawMeshes(batch); });
  EXPECT_TRUE(ColorNear(nearFirst.At(32, 32), Rgba{1, 0, 0, 1}));
  EXPECT_TRUE(ColorNear(farFirst.At(32, 32), Rgba{1, 0, 0, 1}));
}

struct BlendCase {
  const char* name;
  BlendMode blend;
  // What the centre pixel holds once the square is blended over the blue clear colour.
  Rgba expected;
};

TEST_F(GlMeshBatchTest, BlendModesMixWithWhatIsBehind) {
  // Half-transparent red over a blue background.
  const MeshId square = device().CreateMesh(FacingSquare());
  // With source red at alpha 0.5, Alpha gives 0.5 * red + 0.5 * blue = (0.5, 0, 0.5), while
  // Additive keeps all of the blue: 0.5 * red + blue = (0.5, 0, 1). Opaque stores the source as it
  // is, alpha included.
  const BlendCase cases[] = {
      {"opaque ignores alpha", BlendMode::Opaque, {1, 0, 0, 0.5f}},
      {"alpha mixes by alpha", BlendMode::Alpha, {0.5f, 0, 0.5f, 1}},
      {"additive adds colour times alpha", BlendMode::Additive, {0.5f, 0, 1, 1}},
  };
  for (const BlendCase& c : cases) {
    SCOPED_TRACE(c.name);
    MeshBatch batch{.mesh = square, .lit = false, .blend = c.blend, .instances = {}};
    batch.instances.push_back(Placed({0, 0, 3}, Rgba{1, 0, 0, 0.5f}));
    const PixelImage picture =
        DrawFrame(View(kFrameSize, kFrameSize, Rgba{0, 0, 1, 1}), [&](RenderDevice& d) { d.DrawMeshes(batch); });
    EXPECT_TRUE(ColorNear(picture.At(32, 32), c.expected));
  }
}

// The near box is drawn first both times, and the run with depth writes on is the control: it
// shows that the far box loses only because of the stored depth.
TEST_F(GlMeshBatchTest, ABatchWithoutDepthWritesHidesNothingDrawnAfterIt) {
  for (bool depthWrite : {true, false}) {
    SCOPED_TRACE(depthWrite ? "depth written" : "depth not written");
    MeshBatch nearRed{.mesh = box, .lit = false, .depthWrite = depthWrite, .instances = {}};
    nearRed.instances.push_back(Placed({0, 0, 3}, Rgba{1, 0, 0, 1}));
    MeshBatch farBlue{.mesh = box, .lit = false, .instances = {}};
    farBlue.instances.push_back(Placed({0, 0, 6}, Rgba{0, 0, 1, 1}));
    const PixelImage picture = DrawFrame([&](RenderDevice& d) {
      d.DrawMeshes(nearRed);
      d.DrawMeshes(farBlue);
    });
    // Without stored depth the far box passes the depth test and, being opaque, replaces the red
    // completely.
    EXPECT_TRUE(ColorNear(picture.At(32, 32), depthWrite ? Rgba{1, 0, 0, 1} : Rgba{0, 0, 1, 1}));
  }
}

TEST_F(GlMeshBatchTest, BothFacesOfATransparentBoxShow) {
  // Faces are never culled: the far side of a see-through box blends in too
  // (it comes before the near side in the box's indices, so depth keeps it).
  MeshBatch batch{.mesh = box, .lit = false, .blend = BlendMode::Alpha, .instances = {}};
  batch.instances.push_back(Placed({0, 0, 3}, Rgba{1, 0, 0, 0.5f}));
  const PixelImage picture =
      DrawFrame(View(kFrameSize, kFrameSize, Rgba{0, 0, 1, 1}), [&](RenderDevice& d) { d.DrawMeshes(batch); });
  // The far face turns blue into (0.5, 0, 0.5), then the near face mixes that with red again: 0.5
  // + 0.25 = 0.75 red and 0.25 blue. A single face would stop at (0.5, 0, 0.5).
  EXPECT_TRUE(ColorNear(picture.At(32, 32), Rgba{0.75f, 0, 0.25f, 1}));
}

TEST_F(GlMeshBatchTest, ABatchFarLargerThanTheFirstStillDrawsEveryInstance) {
  // Past the stream buffer's first capacity: it grows and keeps every instance.
  const FrameView view = View();
  MeshBatch batch{.mesh = box, .lit = false, .instances = {}};
  batch.instances.assign(5000, Placed({0, 0, -5}, Rgba{0, 1, 0, 1}));  // behind the camera
  // The one visible box is the last instance, so instances cut off at the end of the upload would
  // leave its pixel black.
  batch.instances.back() = Placed({1, 1, 6}, Rgba{1, 0, 1, 1});
  const PixelImage picture = DrawFrame(view, [&](RenderDevice& d) { d.DrawMeshes(batch); });
  EXPECT_TRUE(ColorNear(ColorAt(picture, PixelOf(view, {1, 1, 6})), Rgba{1, 0, 1, 1}));
  // The count is of instances submitted, so the 4999 behind the camera are included.
  EXPECT_EQ(device().stats().meshInstances, 5000);
}

}  // namespace
}  // namespace fc::testing
