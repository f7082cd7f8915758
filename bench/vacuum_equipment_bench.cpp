// The vacuum's hose and wire on the shipped scene values, frame by frame:
// the hose's solve with its tube rebuilt while the nozzle swings between
// its two poses, the wire's physics step and tube while the character walks
// a circle, both together (one frame of the two), the whole scene's frame
// for reference, and the query the raised nozzle makes for the bodies it
// pulls. Each reports the allocations of a warm frame (allocs/frame; the
// goal is 0).

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "allocation_counter.h"
#include "app/data/sound_data.h"
#include "app/data/vacuum_scene_data.h"
#include "app/vacuum_session.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/key_codes.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "vacuum/player_controller.h"
#include "vacuum/vacuum.h"
#include "vacuum/vacuum_head.h"
#include "vacuum/vacuum_sound_names.h"
#include "vacuum/vacuum_wire.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSwingFrames = 60;

fc::VacuumSceneData ShippedData() {
  const std::filesystem::path file = std::filesystem::path(FIRECREW_SOURCE_ASSETS) / "scenes/vacuum.json";
  return fc::LoadVacuumSceneData(file, file.string());
}

// The shipped sounds, heard by no device: the frame pays for the hum and
// the streaks' voices as play does.
std::shared_ptr<const fc::SoundBank> ShippedSounds() {
  const std::filesystem::path file = std::filesystem::path(FIRECREW_SOURCE_ASSETS) / "sounds.json";
  return fc::LoadSoundBank(file, file.string(), fc::VacuumSounds());
}

// The shipped scene after a second of play, so that every pool, mesh and
// path exists and has its size.
struct Equipment {
  Equipment()
      : session(std::make_unique<fc::VacuumSession>(ShippedData(), 7, std::vector<fc::InputEvent>{},
                                                    fc::VacuumEffects{}, ShippedSounds())) {
    for (int i = 0; i < 60; ++i) session->Step(kFrame);
    nozzle = session->objects().nozzle;
    hose = session->objects().vacuum;
    wire = session->objects().wire;
    player = &session->objects().player->gameObject();
    restPosition = nozzle->normalModeLocalPos;
    ghostPosition = session->objects().ghostModeHandle->transform().localPosition();
  }

  // The nozzle's place on frame n of a swing up and down again.
  void SwingNozzle(int frame) {
    const float phase = static_cast<float>(frame % kSwingFrames) / kSwingFrames;
    const float up = 0.5f - 0.5f * std::cos(phase * 6.2831853f);
    nozzle->transform().setLocalPosition(fc::Vec3::Lerp(restPosition, ghostPosition, up));
  }

  // The character's place on frame n of a walk round a circle of radius 5.
  void WalkCharacter(int frame) {
    const float angle = static_cast<float>(frame) * 0.01f;
    player->transform().setPosition({5.0f * std::sin(angle), 0.9f, 5.0f * std::cos(angle)});
  }

  std::unique_ptr<fc::VacuumSession> session;
  fc::VacuumHead* nozzle = nullptr;
  fc::Vacuum* hose = nullptr;
  fc::VacuumWire* wire = nullptr;
  fc::GameObject* player = nullptr;
  fc::Vec3 restPosition;
  fc::Vec3 ghostPosition;
};

// Runs frame(n) for each iteration after a warm swing, counting the
// allocations of the timed frames.
template <typename Frame>
void MeasureFrames(benchmark::State& state, Frame&& frame) {
  int n = 0;
  for (; n < 2 * kSwingFrames; ++n) frame(n);
  long long allocations = 0;
  long long frames = 0;
  for (auto _ : state) {
    const long long before = fc::bench::AllocationCount();
    frame(n++);
    allocations += fc::bench::AllocationCount() - before;
    ++frames;
  }
  state.counters["allocs/frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}

void BM_HoseSolveAndTube(benchmark::State& state) {
  Equipment e;
  long long passes = 0;
  long long frames = 0;
  MeasureFrames(state, [&](int n) {
    e.SwingNozzle(n);
    e.hose->LateUpdate();
    passes += e.hose->lastSolvePasses();
    ++frames;
  });
  state.counters["passes/frame"] = static_cast<double>(passes) / static_cast<double>(frames);
}
BENCHMARK(BM_HoseSolveAndTube)->Unit(benchmark::kMicrosecond);

void BM_WireStepAndTube(benchmark::State& state) {
  Equipment e;
  MeasureFrames(state, [&](int n) {
    e.WalkCharacter(n);
    e.wire->FixedUpdate();
    e.wire->LateUpdate();
  });
  state.counters["points"] = static_cast<double>(e.wire->numPoints);
}
BENCHMARK(BM_WireStepAndTube)->Unit(benchmark::kMicrosecond);

// One frame of both: the hose solved and drawn, the wire stepped once and
// drawn.
void BM_HoseAndWireFrame(benchmark::State& state) {
  Equipment e;
  MeasureFrames(state, [&](int n) {
    e.SwingNozzle(n);
    e.WalkCharacter(n);
    e.hose->LateUpdate();
    e.wire->FixedUpdate();
    e.wire->LateUpdate();
  });
}
BENCHMARK(BM_HoseAndWireFrame)->Unit(benchmark::kMicrosecond);

// The whole scene's frame (physics, cape, nozzle, streaks, hose, wire)
// while the character walks: with the nozzle down (0), held up (1), and
// the space bar held and released every second (2).
void BM_VacuumSceneFrame(benchmark::State& state) {
  Equipment e;
  fc::Input& input = e.session->input();
  input.SetAxis("Horizontal", 0.6f);
  input.SetAxis("Vertical", 0.8f);
  const auto mode = state.range(0);
  MeasureFrames(state, [&](int n) {
    input.SetKey(fc::key::kSpace, mode == 1 || (mode == 2 && (n / 60) % 2 == 0));
    if (n % 240 == 0) input.SetAxis("Horizontal", -input.GetAxisRaw("Horizontal"));
    e.session->Step(kFrame);
  });
  state.counters["streaks"] = static_cast<double>(e.nozzle->streaksActive());
}
BENCHMARK(BM_VacuumSceneFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The query the raised nozzle makes each frame to find the loose bodies
// it pulls: colliders in a sphere of radius 5 ahead of its mouth.
void BM_NozzlePullQuery(benchmark::State& state) {
  Equipment e;
  fc::PhysicsWorld& physics = *e.session->scene().system<fc::PhysicsWorld>();
  const fc::Vec3 centre = e.session->objects().mouth->transform().position();
  size_t found = 0;
  MeasureFrames(state, [&](int) { found = physics.OverlapSphere(centre, 5.0f).size(); });
  state.counters["colliders"] = static_cast<double>(found);
}
BENCHMARK(BM_NozzlePullQuery)->Unit(benchmark::kMicrosecond);

}  // namespace
