// One physics step of a busy floor: 300 static trigger boxes and 30
// kinematic spheres moved by code along circles through them, with a
// listener counting the trigger events.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace {

using fc::Vec3;

// Counts trigger enters and exits together while kinematic spheres circle through a grid of
// trigger boxes. The benchmark below attaches one counter, to the first sphere. It places the
// spheres and steps the scene once before timing, then moves them and steps again in each
// iteration, and finally divides the count by the number of timed steps.
class EventCounter : public fc::Component {
 public:
  void OnTriggerEnter(fc::Collider& /*other*/) override { ++events; }
  void OnTriggerExit(fc::Collider& /*other*/) override { ++events; }
  long long events = 0;
};

void BM_PhysicsStepTriggersAndKinematicSpheres(benchmark::State& state) {
  constexpr int kColumns = 20;
  constexpr int kRows = 15;  // 300 triggers
  constexpr int kSpheres = 30;
  constexpr float kSpacing = 2.0f;
  constexpr float kStep = 0.02f;
  constexpr float kOrbit = 4.0f;

  fc::Scene scene(1);
  scene.AddSystem<fc::PhysicsWorld>();
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      fc::GameObject& cell = scene.CreateObject("trigger");
      cell.transform().setPosition({kSpacing * static_cast<float>(column), 0.0f, kSpacing * static_cast<float>(row)});
      auto& box = cell.AddComponent<fc::BoxCollider>();
      box.isTrigger = true;
    }
  }
  std::vector<fc::Transform*> spheres;
  EventCounter* counter = nullptr;
  for (int i = 0; i < kSpheres; ++i) {
    fc::GameObject& ball = scene.CreateObject("sphere");
    ball.AddComponent<fc::SphereCollider>().radius = 0.5f;
    ball.AddComponent<fc::Rigidbody>().isKinematic = true;
    if (i == 0) counter = &ball.AddComponent<EventCounter>();
    spheres.push_back(&ball.transform());
  }
  auto place = [&](int frame) {
    for (int i = 0; i < kSpheres; ++i) {
      // Each frame turns a sphere by 0.05 rad, about 0.2 units along its circle of radius 4, so a
      // full turn takes about 126 frames. The 0.7 rad offset per sphere keeps them out of phase.
      const float angle = 0.05f * static_cast<float>(frame) + 0.7f * static_cast<float>(i);
      // Six circles to a row: i = 8 gives column 9 and row 5 of the grid, a centre at (18, 0, 10).
      const Vec3 orbitCentre{kSpacing * static_cast<float>(3 + (i % 6) * 3), 0.0f,
                             kSpacing * static_cast<float>(3 + (i / 6) * 2)};
      spheres[static_cast<size_t>(i)]->setPosition(orbitCentre +
                                                   Vec3{std::cos(angle) * kOrbit, 0.0f, std::sin(angle) * kOrbit});
    }
  };
  int frame = 0;
  place(frame);
  scene.Step(kStep);  // the Bullet objects are built in the first step

  for (auto _ : state) {
    place(++frame);
    scene.Step(kStep);
  }
  // Frame 0 was placed before the loop, so frame now equals the number of timed steps.
  state.counters["events/step"] = benchmark::Counter(static_cast<double>(counter->events) / static_cast<double>(frame));
}
BENCHMARK(BM_PhysicsStepTriggersAndKinematicSpheres)->Unit(benchmark::kMicrosecond);

}  // namespace
