// Particle simulation cost: whole scene frames of emitters set up like the
// game's flames (a looping cone, about 30 live particles each, start size
// between two constants, colour between two gradients, size over life).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "allocation_counter.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/particles/particle_system.h"

namespace {

using fc::ColorGradient;
using fc::MinMaxCurve;
using fc::MinMaxGradient;
using fc::ParticleSystem;
using fc::Rgba;

// Times whole scene steps over a grid of flame emitters and reports how many particles were alive
// and how many allocations a frame made. RunFlames does the work for both benchmarks, which differ
// in simulation space and emitter counts. It builds the scene, steps it until the counts settle,
// and only then takes the allocation baseline and starts timing.
constexpr float kFrame = 1.0f / 60.0f;

ColorGradient FlameGradient(Rgba core, Rgba tip) {
  // The middle colour is halfway between the ends: (1, 0.9, 0.3) and (0.8, 0.1, 0) give (0.9, 0.5,
  // 0.15) at 0.4 of the life. The second key list starts and ends at 0, with its peak at 0.15.
  return ColorGradient({{core, 0.0f}, {Rgba::Lerp(core, tip, 0.5f), 0.4f}, {tip, 1.0f}},
                       {{0.0f, 0.0f}, {1.0f, 0.15f}, {0.8f, 0.7f}, {0.0f, 1.0f}});
}

void SetUpFlame(ParticleSystem& flame, fc::SimulationSpace space) {
  auto& main = flame.main();
  main.startLifetime = MinMaxCurve::Range(2.5f, 3.5f);
  main.startSpeed = MinMaxCurve::Range(0.8f, 1.4f);
  main.startSize = MinMaxCurve::Range(4.0f, 6.0f);
  main.startRotation = MinMaxCurve::Range(0.0f, 360.0f);
  main.gravityModifier = -0.05f;
  // Leaves headroom: 10 particles a second living at most 3.5 s make about 35, so the cap doesn't
  // hold emission back.
  main.maxParticles = 100;
  main.simulationSpace = space;
  flame.emission().rateOverTime = 10.0f;
  flame.shape().shapeType = fc::ShapeType::Cone;
  flame.shape().angle = 15.0f;
  flame.shape().radius = 0.5f;
  flame.colorOverLifetime().enabled = true;
  flame.colorOverLifetime().color = MinMaxGradient(FlameGradient({1.0f, 0.9f, 0.3f}, {0.8f, 0.1f, 0.0f}),
                                                   FlameGradient({1.0f, 0.6f, 0.1f}, {0.3f, 0.0f, 0.0f}));
  flame.sizeOverLifetime().enabled = true;
  flame.sizeOverLifetime().startMultiplier = 1.0f;
  flame.sizeOverLifetime().endMultiplier = 0.3f;
}

// One scene frame with state.range(0) flames, each on its own object under
// a fire root, after 5 s of warm-up so every emitter is at its steady count.
// In World space the fires drift, so emission follows a moving emitter.
void RunFlames(benchmark::State& state, fc::SimulationSpace space) {
  const int count = static_cast<int>(state.range(0));
  fc::Scene scene(3);
  std::vector<ParticleSystem*> flames;
  std::vector<fc::Transform*> fires;
  {
    fc::Scene::BuildScope build(scene);
    for (int i = 0; i < count; ++i) {
      fc::GameObject& fire = scene.CreateObject("fire");
      // Rows of 40 fires, 3 units apart: i = 85 is column 5, row 2, placed at (15, 0, 6).
      const int column = i % 40;
      const int row = i / 40;
      fire.transform().setPosition({static_cast<float>(column) * 3.0f, 0.0f, static_cast<float>(row) * 3.0f});
      // Parented to the fire, so moving the fire's transform carries the emitter along.
      fc::GameObject& flameObject = scene.CreateObject("flame", &fire.transform());
      auto& flame = flameObject.AddComponent<ParticleSystem>();
      SetUpFlame(flame, space);
      flames.push_back(&flame);
      fires.push_back(&fire.transform());
    }
  }
  const bool drift = space != fc::SimulationSpace::Local;
  auto frame = [&] {
    if (drift) {
      for (fc::Transform* fire : fires) fire->Translate({0.01f, 0.0f, 0.0f});
    }
    scene.Step(kFrame);
  };
  // 300 frames at 1/60 s are 5 s, longer than the longest lifetime of 3.5 s, so by then old
  // particles are dying as new ones appear.
  for (int i = 0; i < 300; ++i) frame();
  const long long allocationsBefore = fc::bench::AllocationCount();
  for (auto _ : state) frame();
  // Read before the counters below are filled in, as adding those can allocate.
  const long long allocated = fc::bench::AllocationCount() - allocationsBefore;

  long long live = 0;
  for (const ParticleSystem* flame : flames) live += flame->particleCount();
  state.counters["emitters"] = static_cast<double>(count);
  state.counters["particles"] = static_cast<double>(live);
  // The library multiplies this by the iterations and divides by the elapsed time. With 18,000
  // live particles, 100 frames in one second would show 1.8 million updates a second.
  state.counters["particle_updates"] =
      benchmark::Counter(static_cast<double>(live), benchmark::Counter::kIsIterationInvariantRate);
  // The lower bound of 1 keeps the division valid when no iteration ran.
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocated) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void BM_ParticleFlamesLocal(benchmark::State& state) { RunFlames(state, fc::SimulationSpace::Local); }
BENCHMARK(BM_ParticleFlamesLocal)->Arg(600)->Arg(1800)->Unit(benchmark::kMillisecond);

void BM_ParticleFlamesWorldMoving(benchmark::State& state) { RunFlames(state, fc::SimulationSpace::World); }
BENCHMARK(BM_ParticleFlamesWorldMoving)->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace
