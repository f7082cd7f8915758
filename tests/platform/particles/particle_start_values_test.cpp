// What a particle is given at birth: start size, lifetime, speed, rotation
// and colour, and the seed that makes an emitter repeatable.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/particles/particle_fixture.h"

namespace fc {
namespace {

using fc::testing::kParticleFrame;
using fc::testing::ParticleScene;
using fc::testing::Quiet;

// Many particles at once: a burst at the start of the cycle.
void ManyAtOnce(ParticleSystem& e, int count) {
  Quiet(e);
  // Matches the cap to the burst, so that none of the count is held back.
  e.main().maxParticles = count;
  e.emission().bursts = {{0.0f, count}};
}

TEST(ParticleStartValues, ConstantStartSizeGivesEveryParticleThatSize) {
  ParticleScene s;
  auto& ps = s.AddEmitter([](ParticleSystem& e) {
    ManyAtOnce(e, 50);
    e.main().startSize = MinMaxCurve::Constant(2.5f);
  });
  s.Run(kParticleFrame);
  ASSERT_EQ(ps.particleCount(), 50);
  for (const Particle& p : ps.particles()) {
    EXPECT_EQ(p.startSize, 2.5f);
    // The size at birth and the current size agree because nothing in this setup changes size over
    // the lifetime.
    EXPECT_EQ(p.size, 2.5f);
  }
}

TEST(ParticleStartValues, RangedStartSizeStaysInsideTheRangeAndReachesBothEnds) {
  // The ends may come in either order, so Range(6, 4) must cover the same span as Range(4, 6). The
  // last row shows that negative sizes are kept and not clamped to 0.
  const struct {
    float a;
    float b;
  } cases[] = {{4.0f, 6.0f}, {6.0f, 4.0f}, {-1.0f, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Range(" << c.a << ", " << c.b << ")");
    ParticleScene s;
    auto& ps = s.AddEmitter([&](ParticleSystem& e) {
      ManyAtOnce(e, 4000);
      e.main().startSize = MinMaxCurve::Range(c.a, c.b);
    });
    s.Run(kParticleFrame);
    ASSERT_EQ(ps.particleCount(), 4000);
    const float lo = std::min(c.a, c.b);
    const float hi = std::max(c.a, c.b);
    // Each starts at the opposite end, so the particles have to pull it all the way across the
    // range.
    float smallest = hi;
    float largest = lo;
    for (const Particle& p : ps.particles()) {
      EXPECT_GE(p.size, lo);
      EXPECT_LE(p.size, hi);
      smallest = std::min(smallest, p.size);
      largest = std::max(largest, p.size);
    }
    // Half a percent of the span. For 4 to 6 that is 0.01, so one size must fall below 4.01 and
    // another above 5.99. If the draws are even, about 20 of the 4000 land in each of these
    // strips.
    const float nearEnd = (hi - lo) * 0.005f;
    EXPECT_LT(smallest, lo + nearEnd);
    EXPECT_GT(largest, hi - nearEnd);
  }
}

TEST(ParticleStartValues, ChangingStartSizeLeavesParticlesAlreadyEmitted) {
  ParticleScene s;
  auto& ps = s.AddEmitter([](ParticleSystem& e) {
    Quiet(e);
    e.emission().bursts = {{0.0f, 5}, {0.5f, 5}};
    e.main().startSize = MinMaxCurve::Range(4.0f, 6.0f);
  });
  s.Run(0.25f);
  // Changed at 0.25 seconds, between the bursts at 0 and 0.5. The new range does not overlap the
  // old one, so a particle's size tells which burst it came from.
  ps.main().startSize = MinMaxCurve::Range(-2.0f, -1.0f);
  // Brings the time to 0.75 seconds, past the second burst.
  s.Run(0.5f);
  ASSERT_EQ(ps.particleCount(), 10);
  int large = 0;
  int negative = 0;
  for (const Particle& p : ps.particles()) {
    if (p.size >= 4.0f && p.size <= 6.0f) ++large;
    if (p.size >= -2.0f && p.size <= -1.0f) ++negative;
  }
  EXPECT_EQ(large, 5);
  EXPECT_EQ(negative, 5);
}

TEST(ParticleStartValues, LifetimeSpeedRotationAndColourComeFromTheMainModule) {
  ParticleScene s;
  const Rgba tint{0.9f, 0.5f, 0.2f, 0.7f};
  auto& ps = s.AddEmitter([&](ParticleSystem& e) {
    ManyAtOnce(e, 200);
    e.main().startLifetime = MinMaxCurve::Range(1.0f, 2.0f);
    e.main().startSpeed = MinMaxCurve::Constant(3.0f);
    e.main().startRotation = MinMaxCurve::Range(-30.0f, 30.0f);
    e.main().startColor = tint;
  });
  s.Run(kParticleFrame);
  ASSERT_EQ(ps.particleCount(), 200);
  for (const Particle& p : ps.particles()) {
    EXPECT_GE(p.lifetime, 1.0f);
    EXPECT_LE(p.lifetime, 2.0f);
    EXPECT_LT(p.age, p.lifetime);
    // With the shape off particles fly up the emitter's +y.
    EXPECT_NEAR(p.velocity.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.velocity.y, 3.0f, 1e-6f);
    EXPECT_NEAR(p.velocity.z, 0.0f, 1e-6f);
    EXPECT_GE(p.rotation, -30.0f);
    EXPECT_LE(p.rotation, 30.0f);
    EXPECT_EQ(p.color, tint);
  }
}

// The list of sizes acts as a fingerprint of the random draws. Two runs compare equal only if they
// hold the same number of particles with the same sizes in the same order.
std::vector<float> SizesAfterOneSecond(std::uint32_t sceneSeed, bool autoSeed, std::uint32_t emitterSeed) {
  ParticleScene s(sceneSeed);
  auto& ps = s.AddEmitter([&](ParticleSystem& e) {
    Quiet(e);
    e.emission().rateOverTime = 30.0f;
    e.main().startSize = MinMaxCurve::Range(0.0f, 1.0f);
    e.main().useAutoRandomSeed = autoSeed;
    e.main().randomSeed = emitterSeed;
  });
  s.Run(1.0f);
  std::vector<float> sizes;
  for (const Particle& p : ps.particles()) sizes.push_back(p.size);
  return sizes;
}

TEST(ParticleStartValues, SeedsMakeRunsRepeatable) {
  // Each row compares two runs. In the first the scene seeds differ but the fixed emitter seed
  // decides. In the third the emitter seeds are 0 and 99, yet the automatic seed goes by the
  // scene's 7 in both runs, so the sizes must match.
  const struct {
    const char* name;
    bool autoSeed;
    std::uint32_t sceneSeedA, emitterSeedA;
    std::uint32_t sceneSeedB, emitterSeedB;
    bool same;
  } cases[] = {
      {"a fixed seed ignores the scene's seed", false, 1, 42, 2, 42, true},
      {"different fixed seeds differ", false, 1, 42, 1, 43, false},
      {"an automatic seed follows the scene's seed", true, 7, 0, 7, 99, true},
      {"an automatic seed differs between scene seeds", true, 7, 0, 8, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> a = SizesAfterOneSecond(c.sceneSeedA, c.autoSeed, c.emitterSeedA);
    const std::vector<float> b = SizesAfterOneSecond(c.sceneSeedB, c.autoSeed, c.emitterSeedB);
    // About 30 particles are due in one second. Without this check two empty lists would compare
    // equal and pass the rows that expect the same result.
    ASSERT_GE(a.size(), 25u);
    EXPECT_EQ(a == b, c.same);
  }
}

TEST(ParticleStartValues, AFixedSeedReplaysTheSameParticlesOnEveryPlay) {
  ParticleScene s;
  auto& ps = s.AddEmitter([](ParticleSystem& e) {
    ManyAtOnce(e, 20);
    e.main().startSize = MinMaxCurve::Range(0.0f, 1.0f);
    e.main().useAutoRandomSeed = false;
    e.main().randomSeed = 5;
  });
  // Copies the sizes of the particles alive at the moment of the call, so the first play has to be
  // read before it is cleared.
  auto sizes = [&] {
    std::vector<float> out;
    for (const Particle& p : ps.particles()) out.push_back(p.size);
    return out;
  };
  s.Run(kParticleFrame);
  const std::vector<float> first = sizes();
  // Clearing matters as well as stopping. Particles left from the first play would mix with the
  // replayed ones and, with the cap at 20, take up the room the new burst needs.
  ps.Stop(true, StopBehavior::StopEmittingAndClear);
  ps.Play();
  s.Run(kParticleFrame);
  EXPECT_EQ(sizes(), first);

  // With the automatic seed a new play draws new particles.
  ps.main().useAutoRandomSeed = true;
  ps.Stop(true, StopBehavior::StopEmittingAndClear);
  ps.Play();
  s.Run(kParticleFrame);
  // Twenty fresh draws between 0 and 1 are all but certain to differ from the first list
  // somewhere.
  EXPECT_NE(sizes(), first);
}

}  // namespace
}  // namespace fc
