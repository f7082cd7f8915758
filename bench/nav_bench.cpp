// Navigation costs: building the game-sized floor, and one crowd update.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_system.h"

namespace {

using fc::NavMeshAgent;
using fc::NavMeshSettings;
using fc::NavMeshSystem;
using fc::Vec3;

// The mesh of a 400 m × 400 m floor, built from scratch with the default
// settings.
void BM_NavMeshBuildFloor400(benchmark::State& state) {
  NavMeshSettings settings;
  settings.size = {400.0f, 400.0f};
  for (auto _ : state) {
    NavMeshSystem nav;
    const bool built = nav.Build(settings);
    benchmark::DoNotOptimize(built);
    if (!built) state.SkipWithError("the build failed");
  }
}
BENCHMARK(BM_NavMeshBuildFloor400)->Unit(benchmark::kMillisecond);

// One frame of the crowd (steering, avoidance, moves and the write-back to
// the transforms) with agents criss-crossing a floor; an agent that arrives
// is sent on at once.
void BM_NavCrowdUpdate(benchmark::State& state) {
  const int agentCount = static_cast<int>(state.range(0));
  constexpr float kHalf = 25.0f;
  fc::Scene scene(7);
  auto& nav = scene.AddSystem<NavMeshSystem>();
  NavMeshSettings settings;
  settings.size = {2.0f * kHalf, 2.0f * kHalf};
  if (!nav.Build(settings)) {
    state.SkipWithError("the build failed");
    return;
  }
  fc::Random& random = scene.random();
  auto randomPoint = [&] {
    return Vec3{random.Range(-kHalf + 2, kHalf - 2), 0.0f, random.Range(-kHalf + 2, kHalf - 2)};
  };
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < agentCount; ++i) {
    fc::GameObject& object = scene.CreateObject("agent");
    object.transform().setPosition(randomPoint());
    agents.push_back(&object.AddComponent<NavMeshAgent>());
    agents.back()->SetDestination(randomPoint());
  }
  constexpr float kFrame = 1.0f / 60.0f;
  auto sendOnArrived = [&] {
    for (NavMeshAgent* agent : agents) {
      if (!agent->hasPath()) agent->SetDestination(randomPoint());
    }
  };
  for (int i = 0; i < 120; ++i) {
    nav.Frame(scene, kFrame);
    sendOnArrived();
  }
  for (auto _ : state) {
    nav.Frame(scene, kFrame);
    sendOnArrived();
  }
  state.counters["agents"] = static_cast<double>(nav.agentCount());
}
BENCHMARK(BM_NavCrowdUpdate)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
