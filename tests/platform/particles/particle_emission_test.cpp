// How many particles an emitter makes and when: the rate over time, bursts
// within the cycle, the particle cap, and births spread over a frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/particles/particle_fixture.h"

namespace fc {
namespace {

using fc::testing::kParticleFrame;
using fc::testing::ParticleScene;
using fc::testing::Quiet;

// Emission is measured by counting particles after a known stretch of simulated time. Quiet gives
// them lifetimes of 100 s, so unless a test shortens that, the live count equals the number ever
// emitted. Most tests advance in 1/60 s frames through Run, but those about a single frame call
// Step themselves to choose its length. The last tests look into the particle list itself, at
// ages, positions and storage.
TEST(ParticleEmission, RateOverTimeGivesRateTimesSeconds) {
  const struct {
    float rate;
    float seconds;
  } cases[] = {{10.0f, 1.0f}, {25.0f, 2.0f}, {7.5f, 4.0f}, {200.0f, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rate << "/s for " << c.seconds << " s");
    ParticleScene s;
    auto& ps = s.AddEmitter([&](ParticleSystem& e) {
      Quiet(e);
      e.emission().rateOverTime = c.rate;
    });
    s.Run(c.seconds);
    // One particle of slack covers a birth that falls on the edge of the last frame, as with 7.5
    // per second for 4 s, which should give 30.
    EXPECT_NEAR(ps.particleCount(), c.rate * c.seconds, 1.0);
  }
}

TEST(ParticleEmission, ADisabledEmissionModuleEmitsNothing) {
  ParticleScene s;
  auto& ps = s.AddEmitter([](ParticleSystem& e) {
    Quiet(e);
    e.emission().rateOverTime = 50.0f;
    // A burst as well as a rate, so that both ways of emitting are shown to be switched off.
    e.emission().bursts = {{0.0f, 10}};
    e.emission().enabled = false;
  });
  s.Run(1.0f);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isPlaying());
}

TEST(ParticleEmission, BurstsFireOncePerCycle) {
  const struct {
    const char* name;
    bool loop;
    float at;
    // A total over all cycles so far: each gives 5 at its start and 3 halfway. At 2.25 s that is 8
    // + 8 + 5 = 21.
    int expected;
  } cases[] = {
      {"the burst at 0 fires in the first frame", true, kParticleFrame, 5},
      {"the later burst joins at its time", true, 0.75f, 8},
      {"a new cycle fires them again", true, 1.25f, 13},
      {"into the third cycle", true, 2.25f, 21},
      {"a non-looping cycle fires them once", false, 2.5f, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleScene s;
    auto& ps = s.AddEmitter([&](ParticleSystem& e) {
      Quiet(e);
      e.main().duration = 1.0f;
      e.main().loop = c.loop;
      // The last burst lies beyond the duration and never fires.
      e.emission().bursts = {{0.0f, 5}, {0.5f, 3}, {1.5f, 100}};
    });
    s.Run(c.at);
    EXPECT_EQ(ps.particleCount(), c.expected);
  }
}

// Run would cut the time into 1/60 s frames, each shorter than the 0.05 s cycle, so the test takes
// one long Step instead.
TEST(ParticleEmission, AFrameLongerThanACycleFiresEveryCycleItCrosses) {
  ParticleScene s;
  auto& ps = s.AddEmitter([](ParticleSystem& e) {
    Quiet(e);
    e.main().duration = 0.05f;
    e.emission().bursts = {{0.0f, 1}};
  });
  // Cycles start at 0, 0.05, 0.1 and 0.15 s.
  s.scene.Step(0.175f);
  EXPECT_EQ(ps.particleCount(), 4);
  // Three whole cycles are taken off: 0.175 - 3 * 0.05 = 0.025 s into the fourth.
  EXPECT_NEAR(ps.time(), 0.025f, 1e-4f);
}

TEST(ParticleEmission, MaxParticlesCapsTheLiveCount) {
  const struct { int cap; } cases[] = {{0}, {1}, {50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "maxParticles " << c.cap);
    ParticleScene s;
    auto& ps = s.AddEmitter([&](ParticleSystem& e) {
      Quiet(e);
      e.main().maxParticles = c.cap;
      e.main().startLifetime = MinMaxCurve::Constant(0.5f);
      e.emission().rateOverTime = 1000.0f;
      // Burst and rate each ask for far more than the largest cap, so the cap alone decides the
      // count.
      e.emission().bursts = {{0.0f, 500}};
    });
    int most = 0;
    // 90 frames are 1.5 s, three lifetimes, so places are freed and filled again during the run.
    for (int frame = 0; frame < 90; ++frame) {
      s.scene.Step(kParticleFrame);
      // Taken after every frame, so going over the cap for a single frame would show too.
      most = std::max(most, ps.particleCount());
    }
    EXPECT_EQ(most, c.cap);
    // Dead particles make room again: the emitter stays full.
    EXPECT_EQ(ps.particleCount(), c.cap);
  }
}

TEST(ParticleEmission, ParticlesBornWithinAFrameAreAgedByTheRestOfIt) {
  ParticleScene s;
  auto& ps = s.AddEmitter([](ParticleSystem& e) {
    Quiet(e);
    e.main().startSpeed = MinMaxCurve::Constant(2.0f);
    e.emission().rateOverTime = 600.0f;  // 10 in a frame of 1/60 s
  });
  s.scene.Step(kParticleFrame);
  ASSERT_EQ(ps.particleCount(), 10);
  std::vector<float> ages;
  for (const Particle& p : ps.particles()) {
    ages.push_back(p.age);
    EXPECT_GE(p.age, 0.0f);
    EXPECT_LT(p.age, kParticleFrame);
    // It has flown for exactly its age.
    EXPECT_NEAR(p.position.y, 2.0f * p.age, 1e-6f);
  }
  // Sorted so that the spacing check does not rely on the order of the list.
  std::sort(ages.begin(), ages.end());
  // Births at 600 per second lie 1/600 s apart; if they all happened at the start or end of the
  // frame, the differences would be zero.
  for (size_t i = 1; i < ages.size(); ++i) EXPECT_NEAR(ages[i] - ages[i - 1], 1.0f / 600.0f, 1e-5f);
}

TEST(ParticleEmission, TheParticleListIsReservedWhenPlayStartsAndNeverMoves) {
  ParticleScene s;
  auto& ps = s.AddEmitter([](ParticleSystem& e) {
    Quiet(e);
    e.main().maxParticles = 120;
    // Mixed lifetimes averaging 0.6 s at 150 per second keep about 90 alive, with deaths and
    // births going on all the time but mostly below the cap.
    e.main().startLifetime = MinMaxCurve::Range(0.2f, 1.0f);
    e.emission().rateOverTime = 150.0f;
  });
  // Read before the first frame: the room must be there as soon as play starts.
  EXPECT_GE(ps.particles().capacity(), 120u);
  s.scene.Step(kParticleFrame);
  const Particle* storage = ps.particles().data();
  for (int frame = 0; frame < 300; ++frame) {
    s.scene.Step(kParticleFrame);
    // The same address after 300 frames (5 s) means that neither births nor removals reallocated
    // the list.
    ASSERT_EQ(ps.particles().data(), storage) << "frame " << frame;
  }
  EXPECT_GT(ps.particleCount(), 50);
}

}  // namespace
}  // namespace fc
