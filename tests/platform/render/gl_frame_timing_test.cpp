// The GL device's timings behind the fill figures: the full-screen quad
// that is their unit, and frames timed once it has been measured, by the
// GPU's timer where it times the work or by glFinish and a clock. Values
// depend on the machine; what is checked is that they are there, positive
// and consistent, and that measuring disturbs no frame.

#include <gtest/gtest.h>

#include "platform/render/gl_test_bed.h"

namespace fc::testing {
namespace {

using GlFrameTimingTest = GlDeviceTest;

TEST_F(GlFrameTimingTest, FramesAreTimedOnceTheFullScreenQuadHasBeenMeasured) {
  const double quadMs = device().FullScreenBlendMs(kFrameSize, kFrameSize);
  EXPECT_GT(quadMs, 0.0);
  MeshBatch batch{.mesh = box, .lit = false, .instances = {}};
  batch.instances.push_back(Placed({0, 0, 3}, Rgba{0, 1, 0, 1}));
  DrawFrame([&](RenderDevice& d) { d.DrawMeshes(batch); });
  device().Finish();
  const std::optional<double> frameMs = device().LastFrameGpuMs();
  ASSERT_TRUE(frameMs.has_value()) << (device().timesWithTimerQueries() ? "timer query" : "finish");
  EXPECT_GT(*frameMs, 0.0);
}

TEST_F(GlFrameTimingTest, MeasuringBetweenFramesLeavesTheNextFrameWhole) {
  device().FullScreenBlendMs(kFrameSize, kFrameSize);
  MeshBatch batch{.mesh = box, .lit = false, .instances = {}};
  batch.instances.push_back(Placed({0, 0, 3}, Rgba{0, 1, 0, 1}));
  const PixelImage picture =
      DrawFrame(View(kFrameSize, kFrameSize, Rgba{0, 0, 1, 1}), [&](RenderDevice& d) { d.DrawMeshes(batch); });
  EXPECT_TRUE(ColorNear(picture.At(32, 32), Rgba{0, 1, 0, 1})) << "the box";
  EXPECT_TRUE(ColorNear(picture.At(1, 1), Rgba{0, 0, 1, 1})) << "the background, with no quad left over";
}

TEST_F(GlFrameTimingTest, TheQuadIsNotMeasuredInsideAFrame) {
  MeshBatch batch{.mesh = box, .lit = false, .instances = {}};
  batch.instances.push_back(Placed({0, 0, 3}, Rgba{0, 1, 0, 1}));
  device().BeginFrame(View(), 0);
  EXPECT_EQ(device().FullScreenBlendMs(kFrameSize, kFrameSize), 0.0);
  device().DrawMeshes(batch);
  device().EndFrame();
  EXPECT_TRUE(ColorNear(device().ReadPixels(0).At(32, 32), Rgba{0, 1, 0, 1}));
  EXPECT_EQ(device().stats().drawCalls, 1);
}

}  // namespace
}  // namespace fc::testing
