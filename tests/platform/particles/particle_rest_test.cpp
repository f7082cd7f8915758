// Particles that do not move (no speed, no gravity) only age; the moment
// something would move them (gravity turned on, a particle emitted with a
// speed) every particle moves again as it should, also after the emitter
// was cleared, stopped or taken back into use.

#include <gtest/gtest.h>

#include <functional>

#include "platform/particles/particle_fixture.h"

namespace fc {
namespace {

using fc::testing::ParticleScene;
using fc::testing::Quiet;

// A quiet emitter that emits 20 particles a second, at rest.
ParticleSystem& AddRestingEmitter(ParticleScene& s) {
  return s.AddEmitter([](ParticleSystem& e) {
    Quiet(e);
    e.emission().rateOverTime = 20.0f;
  });
}

float LowestHeight(const ParticleSystem& e) {
  float lowest = 0.0f;
  for (const Particle& p : e.particles()) lowest = std::min(lowest, p.position.y);
  return lowest;
}

TEST(ParticleRest, ParticlesAtRestMoveOnceSomethingMovesThem) {
  const struct {
    const char* name;
    // Runs the resting emitter into some state and makes it move things.
    std::function<void(ParticleScene&, ParticleSystem&)> start;
    // Whether the particles born at rest fall too (with gravity they do).
    bool oldParticlesFall;
  } cases[] = {
      {"gravity turned on", [](ParticleScene&, ParticleSystem& e) { e.main().gravityModifier = 1.0f; }, true},
      {"a speed for new particles",
       [](ParticleScene&, ParticleSystem& e) {
         e.main().startSpeed = MinMaxCurve::Constant(-3.0f);  // straight down the local y axis
       },
       false},
      {"after a clear",
       [](ParticleScene&, ParticleSystem& e) {
         e.Clear();
         e.main().gravityModifier = 1.0f;
       },
       false},
      {"after moving particles all died",
       [](ParticleScene& s, ParticleSystem& e) {
         e.Clear();
         e.main().gravityModifier = 1.0f;
         e.main().startLifetime = MinMaxCurve::Constant(0.2f);
         s.Run(0.5f);
         e.main().gravityModifier = 0.0f;
         e.emission().rateOverTime = 0.0f;
         s.Run(0.5f);
         EXPECT_EQ(e.particleCount(), 0);
         e.main().startLifetime = MinMaxCurve::Constant(100.0f);
         e.emission().rateOverTime = 20.0f;
         s.Run(0.5f);
         EXPECT_EQ(LowestHeight(e), 0.0f) << "at rest again";
         e.main().gravityModifier = 1.0f;
       },
       true},
      {"while paused, then played",
       [](ParticleScene& s, ParticleSystem& e) {
         e.Pause();
         e.main().gravityModifier = 1.0f;
         s.Run(0.5f);
         EXPECT_EQ(LowestHeight(e), 0.0f) << "paused: nothing moves";
         e.Play();
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleScene s;
    ParticleSystem& e = AddRestingEmitter(s);
    s.Run(0.5f);
    ASSERT_GT(e.particleCount(), 0);
    ASSERT_EQ(LowestHeight(e), 0.0f);
    c.start(s, e);
    const int before = e.particleCount();
    s.Run(0.5f);
    ASSERT_GT(e.particleCount(), 0);
    EXPECT_LT(LowestHeight(e), -0.1f) << "new particles move";
    if (c.oldParticlesFall) {
      int fallen = 0;
      for (const Particle& p : e.particles()) fallen += p.position.y < -0.5f ? 1 : 0;
      // The particles born before the change have had half a second of
      // gravity: 1.2 m of fall.
      EXPECT_GE(fallen, before) << "the particles that were at rest fall too";
    }
  }
}

// Particles born at rest that gravity got moving go on at the speed it
// gave them after it stops, whether or not anything was emitted meanwhile.
TEST(ParticleRest, ParticlesKeepTheSpeedGravityGaveThemWhenItStops) {
  for (const bool emitWhileFalling : {false, true}) {
    SCOPED_TRACE(emitWhileFalling ? "emitting while falling" : "nothing emitted while falling");
    ParticleScene s;
    ParticleSystem& e = AddRestingEmitter(s);
    s.Run(0.5f);
    if (!emitWhileFalling) e.emission().rateOverTime = 0.0f;
    e.main().gravityModifier = 1.0f;
    s.Run(0.5f);
    const float fallen = LowestHeight(e);
    ASSERT_LT(fallen, -0.1f);
    e.main().gravityModifier = 0.0f;
    e.emission().rateOverTime = 0.0f;
    s.Run(0.5f);
    EXPECT_LT(LowestHeight(e), fallen - 1.0f) << "still falling at about 4.9 m/s";
  }
}

// A pooled emitter, switched off and on again for each use, moves its
// particles in every use that moves them, whatever the use before it did.
TEST(ParticleRest, APooledEmitterMovesItsParticlesInEveryUseThatMovesThem) {
  ParticleScene s;
  ParticleSystem& e = AddRestingEmitter(s);
  e.gameObject().SetActive(false);
  for (const float gravity : {0.0f, 1.0f, 0.0f, 1.0f}) {
    SCOPED_TRACE(gravity);
    e.main().gravityModifier = gravity;
    e.gameObject().SetActive(true);
    s.Run(0.5f);
    ASSERT_GT(e.particleCount(), 0);
    if (gravity > 0.0f) {
      EXPECT_LT(LowestHeight(e), -0.1f);
    } else {
      EXPECT_EQ(LowestHeight(e), 0.0f);
    }
    e.gameObject().SetActive(false);
  }
}

}  // namespace
}  // namespace fc
