// The vacuum scene's ghosts and dust on the GPU that draws the frames and
// on the CPU twins of their kernels: the same seed and input give the same
// game state on both, since nothing the device sends back is part of it,
// and both see the dust go in through their read-backs. The scene's
// resources are all released on the GL device when the session ends,
// even with a read-back in flight.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/data/vacuum_scene_data.h"
#include "app/shipped_vacuum_data.h"
#include "app/vacuum_session.h"
#include "app/view/headless_view.h"
#include "platform/render/font_atlas.h"

namespace fc {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Sweeps the floor in dust mode, then raises the nozzle for a while.
std::vector<InputEvent> Sweep() {
  return ParseInputScript("0.2 axis 1 0\n3 axis 0 1\n5 axis 0 0\n5.5 key space down\n8 key space up\n9 axis -1 0\n",
                          "sweep");
}

class VacuumComputeDevicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    view = HeadlessView::Create(64, 64, DefaultFontPath(), &error);
    if (!view) GTEST_SKIP() << "no EGL device: " << error;
  }
  std::unique_ptr<HeadlessView> view;
};

nlohmann::json Play(VacuumSession& session, int frames) {
  for (int i = 0; i < frames; ++i) session.Step(kFrame);
  RunFacts facts;
  facts.scene = "vacuum";
  return session.Summary(facts);
}

TEST_F(VacuumComputeDevicesTest, TheGpuAndTheCpuTwinsGiveTheSameState) {
  const VacuumSceneData data = testing::ShippedVacuumData();
  VacuumSession onCpu(data, 9, Sweep());
  VacuumSession onGpu(data, 9, Sweep(), {}, nullptr, {}, &view->device());
  ASSERT_EQ(onCpu.computeDevice().name(), "cpu");
  ASSERT_EQ(onGpu.computeDevice().name(), "gl");
  const nlohmann::json cpu = Play(onCpu, 60 * 11);
  const nlohmann::json gpu = Play(onGpu, 60 * 11);
  EXPECT_EQ(gpu["stateHash"], cpu["stateHash"]);
  EXPECT_GE(cpu["ghostsSpawned"].get<int>(), 2);
  EXPECT_EQ(gpu["ghostsSpawned"], cpu["ghostsSpawned"]);
  EXPECT_EQ(gpu["hits"], cpu["hits"]);
  for (const nlohmann::json* run : {&cpu, &gpu}) {
    EXPECT_GT((*run)["dustConsumed"].get<int>(), 0);
    EXPECT_GT((*run)["readbacks"].get<int>(), 100);
  }
  // The device's count: the same grains go in on both, give or take the
  // few a frame's rounding decides.
  EXPECT_NEAR(gpu["dustConsumed"].get<double>(), cpu["dustConsumed"].get<double>(),
              0.05 * cpu["dustConsumed"].get<double>() + 5.0);
}

TEST_F(VacuumComputeDevicesTest, AnEndedSessionLeavesNothingOnTheGlDevice) {
  ComputeDevice& gl = view->device().compute();
  const int programs = gl.liveProgramCount();
  const int buffers = gl.liveBufferCount();
  const int images = gl.liveImageCount();
  for (const int frames : {1, 200}) {
    SCOPED_TRACE(frames);
    {
      VacuumSession session(testing::ShippedVacuumData(), 2, {}, {}, nullptr, {}, &view->device());
      for (int i = 0; i < frames; ++i) session.Step(kFrame);
      EXPECT_GT(gl.liveBufferCount(), buffers);
      EXPECT_EQ(gl.pendingReadbacks(), 1) << "the read-back in flight as the session ends";
    }
    EXPECT_EQ(gl.liveProgramCount(), programs);
    EXPECT_EQ(gl.liveBufferCount(), buffers);
    EXPECT_EQ(gl.liveImageCount(), images);
    EXPECT_EQ(gl.liveReadbackCount(), 0);
    for (int i = 0; i < 4; ++i) gl.EndFrame();
  }
}

}  // namespace
}  // namespace fc
