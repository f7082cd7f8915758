// Play, pause and stop, the end of a cycle, lifetimes, and what IsAlive and
// the state queries say along the way.

#include <gtest/gtest.h>

#include <vector>

#include "platform/particles/particle_fixture.h"

namespace fc {
namespace {

using fc::testing::kParticleFrame;
using fc::testing::ParticleScene;
using fc::testing::Quiet;

// Emitters are driven through Play, Pause, Stop, Clear and Simulate, with frames run in between,
// and then asked for their state, time and count. Snapshot and the Take function below copy
// positions and ages out of the list, so that a later state can be compared with an earlier one.
// Many checks depend on the sum of the Run calls before them, because each starts where the last
// one ended; changing one duration shifts all that follow.
struct Snapshot {
  std::vector<Vec3> positions;
  std::vector<float> ages;
  // Exact, element by element and in list order, so even a tiny movement or a reordering counts as
  // a change.
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const ParticleSystem& ps) {
  Snapshot out;
  for (const Particle& p : ps.particles()) {
    out.positions.push_back(p.position);
    out.ages.push_back(p.age);
  }
  return out;
}

TEST(ParticlePlayback, ParticlesDieWhenTheirLifetimeEnds) {
  ParticleScene s;
  auto& ps = s.AddEmitter([](ParticleSystem& e) {
    Quiet(e);
    e.main().startLifetime = MinMaxCurve::Range(0.5f, 1.0f);
    e.emission().bursts = {{0.0f, 40}};
  });
  // Just under the shortest lifetime of 0.5 s. The next two runs reach 0.75 s, between the limits,
  // and 1.05 s, past the longest.
  s.Run(0.45f);
  EXPECT_EQ(ps.particleCount(), 40);
  s.Run(0.3f);
  const int midway = ps.particleCount();
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 40);
  // Strictly less: a particle that has reached its lifetime is no longer in the list.
  for (const Particle& p : ps.particles()) EXPECT_LT(p.age, p.lifetime);
  s.Run(0.3f);
  EXPECT_EQ(ps.particleCount(), 0);
  // The looping emitter itself goes on.
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_TRUE(ps.IsAlive());
}

TEST(ParticlePlayback, ANonLoopingEmitterStopsEmittingAtItsDurationAndDiesWithItsLastParticle) {
  ParticleScene s;
  auto& ps = s.AddEmitter([](ParticleSystem& e) {
    Quiet(e);
    e.main().duration = 1.0f;
    e.main().loop = false;
    e.main().startLifetime = MinMaxCurve::Constant(0.5f);
    e.emission().rateOverTime = 20.0f;
  });
  s.Run(0.9f);
  EXPECT_TRUE(ps.isEmitting());
  EXPECT_TRUE(ps.IsAlive());
  EXPECT_NEAR(ps.time(), 0.9f, 1e-3f);

  s.Run(0.2f);  // 1.1 s: past the duration
  EXPECT_FALSE(ps.isEmitting());
  // Playing and emitting differ here: the emitter counts as playing until its last particle is
  // gone.
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_TRUE(ps.IsAlive());
  // Exactly the duration, not 1.1: time stops at the end of a cycle that does not loop.
  EXPECT_EQ(ps.time(), 1.0f);
  const int left = ps.particleCount();
  EXPECT_GT(left, 0);
  s.Run(0.1f);
  // With lifetimes of 0.5 s, the particles born between about 0.6 and 0.7 s have died and no new
  // ones replaced them.
  EXPECT_LT(ps.particleCount(), left);

  s.Run(0.35f);  // 1.55 s: the last particle, born at 1.0 s, is gone
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.IsAlive());
  EXPECT_TRUE(ps.isStopped());
  EXPECT_FALSE(ps.isPlaying());

  // Play starts a new cycle.
  ps.Play();
  s.Run(0.5f);
  EXPECT_TRUE(ps.isEmitting());
  EXPECT_NEAR(ps.particleCount(), 10, 1);
}

TEST(ParticlePlayback, TurningLoopOffEndsEmissionAtTheEndOfTheCurrentCycle) {
  ParticleScene s;
  auto& ps = s.AddEmitter([](ParticleSystem& e) {
    Quiet(e);
    e.main().duration = 1.0f;
    e.main().startLifetime = MinMaxCurve::Constant(0.2f);
    e.emission().rateOverTime = 20.0f;
  });
  // Twelve whole cycles and a half, so time() reads 0.5 and the current cycle ends at 13 s.
  s.Run(12.5f);
  EXPECT_TRUE(ps.IsAlive());
  EXPECT_TRUE(ps.isEmitting());
  EXPECT_NEAR(ps.time(), 0.5f, 1e-3f);
  ps.main().loop = false;
  // To 12.9 s, still inside the cycle in which loop was turned off.
  s.Run(0.4f);
  EXPECT_TRUE(ps.isEmitting());
  // To 13.3 s: emission ended at 13 s and the last particles, living 0.2 s, were gone by about
  // 13.2 s.
  s.Run(0.4f);
  EXPECT_FALSE(ps.IsAlive());
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST(ParticlePlayback, PauseFreezesEverythingAndPlayResumes) {
  const struct {
    const char* name;
    float pauseAt;
  } cases[] = {
      {"with particles", 1.0f},
      // Nothing emitted yet, but the burst is still to come.
      {"before the first burst", 0.2f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleScene s;
    auto& ps = s.AddEmitter([](ParticleSystem& e) {
      Quiet(e);
      e.main().startSpeed = MinMaxCurve::Constant(1.0f);
      // With speed and gravity both acting, any step taken while paused would show in the
      // positions.
      e.main().gravityModifier = 1.0f;
      e.emission().bursts = {{0.5f, 10}};
    });
    s.Run(c.pauseAt);
    ps.Pause();
    const Snapshot before = Take(ps);
    const float timeBefore = ps.time();
    s.Run(1.0f);
    EXPECT_EQ(Take(ps), before);
    EXPECT_EQ(ps.time(), timeBefore);
    EXPECT_TRUE(ps.isPaused());
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.isStopped());
    // Holds in the second case as well, where there is not a single particle yet.
    EXPECT_TRUE(ps.IsAlive());

    ps.Play();
    s.Run(0.5f);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_NEAR(ps.time(), timeBefore + 0.5f, 1e-3f);
    // Paused at 1 s, the burst has already fired; paused at 0.2 s, the emitter goes on to 0.7 s
    // and passes it. A restart by Play would fire it a second time in the first case.
    EXPECT_EQ(ps.particleCount(), 10);
    for (const Particle& p : ps.particles()) EXPECT_GT(p.age, 0.0f);
    EXPECT_NE(Take(ps), before);
  }
}

TEST(ParticlePlayback, StopEndsEmissionAndEitherLetsParticlesDieOrClearsThem) {
  const struct {
    StopBehavior behavior;
    int countRightAfter;  // -1: as many as before
    bool aliveRightAfter;
  } cases[] = {
      {StopBehavior::StopEmitting, -1, true},
      {StopBehavior::StopEmittingAndClear, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behavior == StopBehavior::StopEmitting ? "StopEmitting" : "StopEmittingAndClear");
    ParticleScene s;
    auto& ps = s.AddEmitter([](ParticleSystem& e) {
      Quiet(e);
      e.main().startLifetime = MinMaxCurve::Constant(0.5f);
      e.emission().rateOverTime = 40.0f;
    });
    s.Run(1.0f);
    const int before = ps.particleCount();
    // About 20 are alive, 40 per second times 0.5 s; enough for the halving below to mean
    // something.
    ASSERT_GT(before, 10);
    ps.Stop(true, c.behavior);
    EXPECT_TRUE(ps.isStopped());
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_EQ(ps.time(), 0.0f);
    EXPECT_EQ(ps.particleCount(), c.countRightAfter < 0 ? before : c.countRightAfter);
    EXPECT_EQ(ps.IsAlive(), c.aliveRightAfter);

    s.Run(0.25f);
    // Half a lifetime later about half of the particles are left, so they keep ageing though the
    // emitter is stopped. The extra one allows for a birth on the edge.
    EXPECT_LE(ps.particleCount(), c.countRightAfter < 0 ? before / 2 + 1 : 0);
    s.Run(0.3f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
  }
}

TEST(ParticlePlayback, PlayAfterStopStartsANewCycleAndKeepsWhatIsLeft) {
  ParticleScene s;
  auto& ps = s.AddEmitter([](ParticleSystem& e) {
    Quiet(e);
    e.main().duration = 2.0f;
    e.emission().bursts = {{0.0f, 3}};
  });
  s.Run(1.0f);
  ps.Stop();
  s.Run(0.5f);
  ps.Play();
  EXPECT_EQ(ps.time(), 0.0f);
  s.Run(kParticleFrame);
  // Three left from before the stop, which live 100 s, and three from the burst of the new cycle.
  EXPECT_EQ(ps.particleCount(), 6);

  // Play while playing changes nothing.
  s.Run(0.5f);
  const float playing = ps.time();
  ps.Play();
  // A restart would have set the time back to 0.
  EXPECT_EQ(ps.time(), playing);
  EXPECT_EQ(ps.particleCount(), 6);
}

TEST(ParticlePlayback, ClearRemovesParticlesAndKeepsPlaying) {
  ParticleScene s;
  auto& ps = s.AddEmitter([](ParticleSystem& e) {
    Quiet(e);
    e.emission().rateOverTime = 30.0f;
  });
  s.Run(1.0f);
  ps.Clear();
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isPlaying());
  s.Run(1.0f);
  // Only what was emitted since the clear; without it there would be about 60.
  EXPECT_NEAR(ps.particleCount(), 30, 1);
}

TEST(ParticlePlayback, SimulateRunsAheadAndLeavesTheEmitterPaused) {
  ParticleScene s;
  auto& ps = s.AddEmitter([](ParticleSystem& e) {
    Quiet(e);
    e.main().playOnAwake = false;
    e.emission().rateOverTime = 10.0f;
  });
  ps.Simulate(2.0f);
  EXPECT_TRUE(ps.isPaused());
  EXPECT_NEAR(ps.time(), 2.0f, 1e-3f);
  EXPECT_NEAR(ps.particleCount(), 20, 1);

  // Going on from there, then starting over.
  ps.Simulate(1.0f, true, false);
  EXPECT_NEAR(ps.time(), 3.0f, 1e-3f);
  EXPECT_NEAR(ps.particleCount(), 30, 1);
  ps.Simulate(0.5f);
  EXPECT_NEAR(ps.time(), 0.5f, 1e-3f);
  EXPECT_NEAR(ps.particleCount(), 5, 1);

  // It stays paused through frames until played.
  s.Run(1.0f);
  EXPECT_NEAR(ps.time(), 0.5f, 1e-3f);
  ps.Play();
  s.Run(1.0f);
  // Play goes on from the simulated 0.5 s, so a further second gives 1.5 rather than 1.
  EXPECT_NEAR(ps.time(), 1.5f, 1e-3f);
}

}  // namespace
}  // namespace fc
