// A warm frame of the shipped vacuum scene with ten ghosts about and the
// dust field on, drawing nothing: the spawner makes a ghost every 0.3 s
// from the start and holds at ten (as scripts/measure-vacuum-frame.sh
// does), the scene settles 4 s, then each iteration is one game frame with
// the end of the compute device's frame. On the CPU device (what `sim`,
// the logic tests and the browser run) the ghosts' and the dust's kernels
// are their C++ twins; on the GL device (headless EGL, when there is one)
// they are queued on the GPU and not waited for. Reports the allocations of
// a warm frame (allocs/frame; the goal is 0), the ghosts about and the
// dispatches of the last frame. The scene plays the shipped sounds into
// no device, as `sim` does.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "app/data/sound_data.h"
#include "app/data/vacuum_scene_data.h"
#include "app/vacuum_session.h"
#include "platform/render/gl/gl_render_device.h"
#include "platform/window/headless_gl_context.h"
#include "vacuum/ghost_spawner.h"
#include "vacuum/vacuum_sound_names.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSettleFrames = 240;

fc::VacuumSceneData TenGhostData() {
  const std::filesystem::path file = std::filesystem::path(FIRECREW_SOURCE_ASSETS) / "scenes/vacuum.json";
  fc::VacuumSceneData data = fc::LoadVacuumSceneData(file, file.string());
  data.ghostSpawner.initialDelay = 0.0f;
  data.ghostSpawner.delayBetweenSpawnsStart = 0.3f;
  data.ghostSpawner.delayBetweenSpawnsEnd = 0.3f;
  data.ghostSpawner.maxGhostsAlive = 10;
  return data;
}

// The shipped sounds, heard by no device: the frame pays for the voices
// as play does.
std::shared_ptr<const fc::SoundBank> ShippedSounds() {
  const std::filesystem::path file = std::filesystem::path(FIRECREW_SOURCE_ASSETS) / "sounds.json";
  return fc::LoadSoundBank(file, file.string(), fc::VacuumSounds());
}

int GhostsAbout(fc::VacuumSession& session) {
  const fc::GhostSpawner* spawner = session.scene().FindFirst<fc::GhostSpawner>();
  return spawner != nullptr ? static_cast<int>(spawner->LiveGhosts().size()) : 0;
}

void MeasureFrames(benchmark::State& state, fc::VacuumSession& session) {
  for (int i = 0; i < kSettleFrames; ++i) session.Step(kFrame);
  long long allocations = 0;
  long long frames = 0;
  for (auto _ : state) {
    const long long before = fc::bench::AllocationCount();
    session.Step(kFrame);
    allocations += fc::bench::AllocationCount() - before;
    ++frames;
  }
  state.counters["allocs/frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  state.counters["ghosts"] = GhostsAbout(session);
  state.counters["dispatches"] = session.computeDevice().stats().dispatches;
}

void BM_VacuumFrameCpuCompute(benchmark::State& state) {
  fc::VacuumSession session(TenGhostData(), 7, {}, {}, ShippedSounds());
  MeasureFrames(state, session);
}
BENCHMARK(BM_VacuumFrameCpuCompute)->Unit(benchmark::kMicrosecond);

void BM_VacuumFrameGlCompute(benchmark::State& state) {
  std::string error;
  const std::unique_ptr<fc::HeadlessGlContext> context = fc::HeadlessGlContext::Create(&error);
  std::unique_ptr<fc::GlRenderDevice> render = context ? fc::GlRenderDevice::Create(&error) : nullptr;
  if (!render) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    fc::VacuumSession session(TenGhostData(), 7, {}, {}, ShippedSounds(), {}, render.get());
    MeasureFrames(state, session);
  }
  render.reset();
}
BENCHMARK(BM_VacuumFrameGlCompute)->Unit(benchmark::kMicrosecond);

}  // namespace
