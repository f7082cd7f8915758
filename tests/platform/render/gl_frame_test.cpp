// A frame on the GL device: the clear colour reaches every pixel, the
// picture has the frame's size, and the figures count what was drawn the
// way the recording device counts them.

#include <gtest/gtest.h>

#include "platform/render/gl_test_bed.h"
#include "platform/render/null_render_device.h"

namespace fc::testing {
namespace {

using GlFrameTest = GlDeviceTest;

// The last background has zero alpha. The points read are the four corners and the middle of a 40
// x 24 picture, so the furthest is 39, 23.
TEST_F(GlFrameTest, ClearColourFillsThePictureOfTheFramesSize) {
  const Rgba backgrounds[] = {{0.2f, 0.4f, 0.6f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}};
  for (const Rgba& background : backgrounds) {
    SCOPED_TRACE(Describe(background));
    const PixelImage picture = DrawFrame(View(40, 24, background), [](RenderDevice&) {});
    ASSERT_EQ(picture.width, 40);
    ASSERT_EQ(picture.height, 24);
    for (const auto& [x, y] : {std::pair{0, 0}, {39, 0}, {0, 23}, {39, 23}, {20, 12}}) {
      EXPECT_TRUE(ColorNear(picture.At(x, y), background)) << "at " << x << ", " << y;
    }
  }
}

TEST_F(GlFrameTest, AFrameOfANewSizeGivesAPictureOfThatSize) {
  DrawFrame(View(32, 32), [](RenderDevice&) {});
  const PixelImage picture = DrawFrame(View(80, 20, Rgba{0, 1, 0, 1}), [](RenderDevice&) {});
  EXPECT_EQ(picture.width, 80);
  EXPECT_EQ(picture.height, 20);
  // Pixel 79, 19 lies outside the earlier 32 x 32 picture in x, so a device that kept the old
  // storage could not give the right colour here.
  EXPECT_TRUE(ColorNear(picture.At(79, 19), Rgba{0, 1, 0, 1}));
}

// The first box is at depth 1.5 and the second at 5, both on the view axis. If the first frame's
// depth survived, the far box would fail the depth test and the centre would not be blue. The near
// box may be lit, since its colour is not checked.
TEST_F(GlFrameTest, ClearingAlsoClearsDepthSoAFrameDoesNotHideTheNext) {
  MeshBatch nearBox{.mesh = box, .instances = {}};
  nearBox.instances.push_back(Placed({0, 0, 1.5f}, Rgba{1, 0, 0, 1}));
  MeshBatch farBox{.mesh = box, .lit = false, .instances = {}};
  farBox.instances.push_back(Placed({0, 0, 5}, Rgba{0, 0, 1, 1}));
  DrawFrame([&](RenderDevice& d) { d.DrawMeshes(nearBox); });
  const PixelImage picture = DrawFrame([&](RenderDevice& d) { d.DrawMeshes(farBox); });
  EXPECT_TRUE(ColorNear(picture.At(32, 32), Rgba{0, 0, 1, 1}));
}

TEST_F(GlFrameTest, FiguresMatchTheRecordingDeviceForTheSameFrame) {
  NullRenderDevice recorder;
  // The batches below name meshes by id and go to both devices, so the recorder must give the unit
  // box the id that the fixture's device gave it.
  ASSERT_EQ(recorder.CreateMesh(UnitBox()), box);

  MeshBatch boxes{.mesh = box, .instances = {}};
  boxes.instances = {Placed({-1, 0, 4}, Rgba{1, 0, 0, 1}), Placed({1, 0, 4}, Rgba{0, 1, 0, 1})};
  const MeshBatch noBoxes{.mesh = box, .instances = {}};
  MeshBatch unknownMesh{.mesh = box + 100, .instances = {}};
  unknownMesh.instances = {Placed({0, 0, 4}, Rgba{1, 1, 1, 1})};
  ParticleBatch sparks;
  sparks.particles.resize(5);
  const ParticleBatch noSparks;
  LineBatch ribbon;
  ribbon.triangles.resize(6);
  LineBatch tooShort;
  tooShort.triangles.resize(2);
  UiBatch ui;
  ui.quads.resize(4);
  // Consecutive quads with the same texture share a draw. Only quad 2 has a texture of its own, so
  // the runs are quads 0 and 1, quad 2, and quad 3: three draws.
  ui.quads[2].texture = device().colorTexture(device().CreateRenderTarget(4, 4));
  // The recorder makes the same target, to keep its resources in step with those of the GL device.
  recorder.CreateRenderTarget(4, 4);

  // Both devices get the same calls through the base interface. The empty batches, the unknown
  // mesh and the line batch of two vertices must add nothing to the figures.
  for (RenderDevice* d : {static_cast<RenderDevice*>(&recorder), static_cast<RenderDevice*>(&device())}) {
    d->BeginFrame(View(), 0);
    d->DrawMeshes(boxes);
    d->DrawMeshes(noBoxes);
    d->DrawMeshes(unknownMesh);
    d->DrawParticles(sparks);
    d->DrawParticles(noSparks);
    d->DrawLines(ribbon);
    d->DrawLines(tooShort);
    d->DrawUi(ui);
    d->EndFrame();
  }
  const FrameStats& expected = recorder.stats();
  const FrameStats& actual = device().stats();
  // 1 mesh + 1 particle + 1 line draw + 3 UI runs.
  EXPECT_EQ(expected.drawCalls, 6);
  EXPECT_EQ(actual.drawCalls, expected.drawCalls);
  // The two boxes only: the instance of the unknown mesh is not counted.
  EXPECT_EQ(actual.meshInstances, 2);
  EXPECT_EQ(actual.particles, 5);
  EXPECT_EQ(actual.uiQuads, 4);
}

// Two draws of three instances give 2 and 6. The next frame draws once and must show 1 and 3;
// figures that ran on would show 3 and 9.
TEST_F(GlFrameTest, FiguresStartAgainWithEachFrame) {
  MeshBatch boxes{.mesh = box, .instances = {}};
  boxes.instances.resize(3);
  DrawFrame([&](RenderDevice& d) {
    d.DrawMeshes(boxes);
    d.DrawMeshes(boxes);
  });
  EXPECT_EQ(device().stats().drawCalls, 2);
  EXPECT_EQ(device().stats().meshInstances, 6);
  DrawFrame([&](RenderDevice& d) { d.DrawMeshes(boxes); });
  EXPECT_EQ(device().stats().drawCalls, 1);
  EXPECT_EQ(device().stats().meshInstances, 3);
}

}  // namespace
}  // namespace fc::testing
