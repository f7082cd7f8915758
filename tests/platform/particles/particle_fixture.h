#pragma once
// A scene to run emitters in, frame by frame:
//   ParticleScene s;
//   auto& ps = s.AddEmitter([](ParticleSystem& e) { e.emission().rateOverTime = 20; });
//   s.Run(1.0f);
// The configuration runs inside a build, so it is in place before the
// emitter's OnEnable (and its playOnAwake) runs.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/particles/particle_system.h"

namespace fc::testing {

inline constexpr float kParticleFrame = 1.0f / 60.0f;

using EmitterSetup = std::function<void(ParticleSystem&)>;

// Particles that stay where they are born (no speed, no shape, no gravity)
// and live long, from an emitter that emits nothing by itself: tests add
// the emission they need.
inline void Quiet(ParticleSystem& e) {
  e.main().startSpeed = MinMaxCurve::Constant(0.0f);
  e.main().startLifetime = MinMaxCurve::Constant(100.0f);
  e.shape().enabled = false;
  e.emission().rateOverTime = 0.0f;
}

class ParticleScene {
 public:
  explicit ParticleScene(std::uint32_t seed = 1) : scene(seed) {}

  ParticleSystem& AddEmitter(const EmitterSetup& setup = {}, Transform* parent = nullptr,
                             const std::string& name = "emitter") {
    Scene::BuildScope build(scene);
    GameObject& object = scene.CreateObject(name, parent);
    auto& emitter = object.AddComponent<ParticleSystem>();
    if (setup) setup(emitter);
    return emitter;
  }

  // Whole frames of kParticleFrame covering seconds.
  void Run(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kParticleFrame));
    for (int i = 0; i < frames; ++i) scene.Step(kParticleFrame);
  }

  Scene scene;
};

inline Rgba Modulated(Rgba a, Rgba b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

inline ::testing::AssertionResult NearColor(Rgba actual, Rgba expected, float tolerance = 1e-4f) {
  if (std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
      std::fabs(actual.b - expected.b) <= tolerance && std::fabs(actual.a - expected.a) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
                                       << ") is not near (" << expected.r << ", " << expected.g << ", " << expected.b
                                       << ", " << expected.a << ")";
}

// A gradient that goes linearly from one opaque colour to another.
inline ColorGradient TwoKeyGradient(Rgba from, Rgba to) {
  return ColorGradient({{from, 0.0f}, {to, 1.0f}}, {{from.a, 0.0f}, {to.a, 1.0f}});
}

// Where a particle started: its position wound back along its velocity
// (valid without gravity).
inline Vec3 StartOf(const Particle& p) { return p.position - p.velocity * p.age; }

}  // namespace fc::testing
