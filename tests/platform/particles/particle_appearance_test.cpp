// Colour and size over a particle's life: one gradient, a blend between two
// gradients drawn per particle, gradients rewritten at run time, and the
// size multiplier.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/particles/particle_fixture.h"

namespace fc {
namespace {

using fc::testing::kParticleFrame;
using fc::testing::Modulated;
using fc::testing::NearColor;
using fc::testing::ParticleScene;
using fc::testing::Quiet;
using fc::testing::TwoKeyGradient;

// Emits one burst of particles with a known lifetime and start colour, runs to a known age, and
// compares colour and size with values computed by hand or from the particle's own age. Colour is
// the gradient at age / lifetime multiplied by the start colour; with two gradients, a blend
// stored in the particle chooses the point between them. Burst prepares the emitter for the tests,
// which then add their gradients or size multipliers. Runs stay below the 2 s lifetime, so the
// count must still equal the burst.
constexpr Rgba kRed{1, 0, 0, 1};
constexpr Rgba kBlue{0, 0, 1, 1};
constexpr Rgba kYellow{1, 1, 0, 1};
constexpr Rgba kBlack{0, 0, 0, 1};
// Green, blue and alpha differ from 1, so leaving out the multiplication by the start colour
// changes the result.
constexpr Rgba kTint{1.0f, 0.5f, 0.5f, 0.8f};

// Particles live 2 s; a burst at the start of each 10 s cycle.
void Burst(ParticleSystem& e, int count) {
  Quiet(e);
  e.main().startLifetime = MinMaxCurve::Constant(2.0f);
  e.main().duration = 10.0f;
  e.main().startColor = kTint;
  // Room for exactly one burst.
  e.main().maxParticles = count;
  // The burst comes at time 0 and the next only after 10 s, long after these runs end, so the
  // particles in a test share one age.
  e.emission().bursts = {{0.0f, count}};
  e.colorOverLifetime().enabled = true;
}

TEST(ParticleAppearance, OneGradientColoursByLifeFractionTimesTheStartColour) {
  ParticleScene s;
  auto& ps = s.AddEmitter([](ParticleSystem& e) {
    Burst(e, 5);
    e.colorOverLifetime().color = MinMaxGradient(TwoKeyGradient(kRed, kBlue));
  });
  s.Run(kParticleFrame);
  // One frame is at most 1/120 of the life, which moves a channel by less than 0.01, so the colour
  // still counts as pure red times the tint.
  for (const Particle& p : ps.particles()) EXPECT_TRUE(NearColor(p.color, {1.0f, 0.0f, 0.0f, 0.8f}, 0.01f));
  s.Run(1.0f - kParticleFrame);  // half their life
  ASSERT_EQ(ps.particleCount(), 5);
  for (const Particle& p : ps.particles()) {
    // Halfway from red to blue is (0.5, 0, 0.5, 1); times the tint that gives (0.5, 0, 0.25, 0.8).
    EXPECT_TRUE(NearColor(p.color, {0.5f, 0.0f, 0.25f, 0.8f}, 0.01f));
    const float life = p.age / p.lifetime;
    // The same check against the particle's exact age, which needs no allowance for the frame it
    // was born in.
    EXPECT_TRUE(NearColor(p.color, Modulated(kTint, Rgba::Lerp(kRed, kBlue, life))));
  }
}

TEST(ParticleAppearance, WithColourOverLifetimeOffParticlesKeepTheStartColour) {
  ParticleScene s;
  auto& ps = s.AddEmitter([](ParticleSystem& e) {
    Burst(e, 3);
    // The gradient is set although the module is off, so the flag alone must decide.
    e.colorOverLifetime().color = MinMaxGradient(TwoKeyGradient(kRed, kBlue));
    e.colorOverLifetime().enabled = false;
  });
  s.Run(1.0f);
  ASSERT_EQ(ps.particleCount(), 3);
  for (const Particle& p : ps.particles()) EXPECT_EQ(p.color, kTint);
}

// Between gradientMin (red to black) and gradientMax (yellow to blue), a
// particle's green channel is its blend times the life-dependent green of
// gradientMax: it recovers the blend.
float ImpliedBlend(const Particle& p) {
  const float life = p.age / p.lifetime;
  // The green of yellow to blue is 1 - life and the red-to-black gradient has none. At life 0.25
  // the most possible is 0.5 * 0.75 = 0.375, so a green of 0.15 means a blend of 0.4. Life must be
  // below 1, or this is zero and the division fails.
  const float maxGreen = kTint.g * (1.0f - life);
  return p.color.g / maxGreen;
}

TEST(ParticleAppearance, TwoGradientsGiveEachParticleItsOwnBlendForLife) {
  ParticleScene s;
  auto& ps = s.AddEmitter([](ParticleSystem& e) {
    // Enough particles for the spread check: if blends are drawn evenly, the chance that none of
    // 400 falls below 0.05 is about one in a billion.
    Burst(e, 400);
    e.colorOverLifetime().color = MinMaxGradient(TwoKeyGradient(kRed, kBlack), TwoKeyGradient(kYellow, kBlue));
  });
  s.Run(0.5f);
  ASSERT_EQ(ps.particleCount(), 400);
  std::vector<float> firstBlends;
  for (const Particle& p : ps.particles()) {
    const float life = p.age / p.lifetime;
    const Rgba low = Modulated(kTint, Rgba::Lerp(kRed, kBlack, life));
    const Rgba high = Modulated(kTint, Rgba::Lerp(kYellow, kBlue, life));
    // Red fades alike in both gradients, so its bounds coincide and the slack only covers
    // rounding. Green and blue differ between the gradients and leave a real range.
    EXPECT_GE(p.color.r, std::min(low.r, high.r) - 1e-5f);
    EXPECT_LE(p.color.r, std::max(low.r, high.r) + 1e-5f);
    EXPECT_GE(p.color.g, std::min(low.g, high.g) - 1e-5f);
    EXPECT_LE(p.color.g, std::max(low.g, high.g) + 1e-5f);
    EXPECT_GE(p.color.b, std::min(low.b, high.b) - 1e-5f);
    EXPECT_LE(p.color.b, std::max(low.b, high.b) + 1e-5f);
    EXPECT_NEAR(ImpliedBlend(p), p.colorBlend, 1e-4f);
    firstBlends.push_back(p.colorBlend);
  }
  // The blends spread over the whole way between the two gradients.
  EXPECT_LT(*std::min_element(firstBlends.begin(), firstBlends.end()), 0.05f);
  EXPECT_GT(*std::max_element(firstBlends.begin(), firstBlends.end()), 0.95f);

  // Each particle keeps its blend as it ages.
  s.Run(1.0f);
  ASSERT_EQ(ps.particleCount(), 400);
  // Wider tolerance than before: at life 0.75 the divisor is 0.125 where it was 0.375, so rounding
  // weighs three times as much.
  for (const Particle& p : ps.particles()) EXPECT_NEAR(ImpliedBlend(p), p.colorBlend, 1e-3f);
}

TEST(ParticleAppearance, RewritingTheGradientsRecoloursLiveParticles) {
  const struct {
    const char* name;
    bool paused;
  } cases[] = {{"while playing", false}, {"while paused", true}};
  // The paused case shows that colours are worked out again from the gradients on each step, even
  // when the particles do not age.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleScene s;
    auto& ps = s.AddEmitter([](ParticleSystem& e) {
      Burst(e, 20);
      e.colorOverLifetime().color = MinMaxGradient(TwoKeyGradient(kRed, kBlack), TwoKeyGradient(kYellow, kBlue));
    });
    s.Run(0.5f);
    if (c.paused) ps.Pause();
    // A copy, because the emitter's own list goes on changing.
    const std::vector<Particle> before = ps.particles();

    // A flash: both gradients white at half opacity, the way a fire takes a hit.
    const ColorGradient flash({{Rgba::White(), 0.0f}, {Rgba::White(), 1.0f}}, {{0.5f, 0.0f}, {0.5f, 1.0f}});
    // With both ends equal the particle's blend no longer matters, so one expected colour fits the
    // whole burst.
    ps.colorOverLifetime().color.gradientMin = flash;
    ps.colorOverLifetime().color.gradientMax = flash;
    s.Run(kParticleFrame);
    ASSERT_EQ(ps.particleCount(), 20);
    // White times the tint keeps its colour, and the alpha becomes 0.5 * 0.8 = 0.4.
    for (const Particle& p : ps.particles()) EXPECT_TRUE(NearColor(p.color, {1.0f, 0.5f, 0.5f, 0.4f}));

    // Then one step darker.
    ps.colorOverLifetime().color.gradientMin = TwoKeyGradient({0.5f, 0, 0, 1}, {0.5f, 0, 0, 1});
    ps.colorOverLifetime().color.gradientMax = TwoKeyGradient({0.5f, 0, 0, 1}, {0.5f, 0, 0, 1});
    s.Run(kParticleFrame);
    for (const Particle& p : ps.particles()) EXPECT_TRUE(NearColor(p.color, {0.5f, 0.0f, 0.0f, 0.8f}));

    if (c.paused) {
      // Compared by index, which relies on a paused emitter keeping its particles in order. Exact
      // equality: recolouring must not move or age them.
      for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(ps.particles()[i].position, before[i].position);
        EXPECT_EQ(ps.particles()[i].age, before[i].age);
      }
    }
  }
}

TEST(ParticleAppearance, SizeOverLifetimeScalesTheStartSizeLinearly) {
  const struct {
    bool enabled;
    float startMultiplier, endMultiplier;
    float expectedAtHalfLife;
  } cases[] = {
      {true, 1.0f, 0.0f, 1.5f},
      {true, 0.5f, 2.5f, 4.5f},
      {false, 1.0f, 0.0f, 3.0f},
  };
  // 1 s is half the life, so the multiplier is the mean of start and end: (0.5 + 2.5) / 2 = 1.5,
  // times the size of 3 gives 4.5. The disabled row ignores its multipliers and stays at 3.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.enabled << " " << c.startMultiplier << " -> " << c.endMultiplier);
    ParticleScene s;
    auto& ps = s.AddEmitter([&](ParticleSystem& e) {
      Burst(e, 4);
      e.main().startSize = MinMaxCurve::Constant(3.0f);
      e.sizeOverLifetime().enabled = c.enabled;
      e.sizeOverLifetime().startMultiplier = c.startMultiplier;
      e.sizeOverLifetime().endMultiplier = c.endMultiplier;
    });
    s.Run(1.0f);
    ASSERT_EQ(ps.particleCount(), 4);
    for (const Particle& p : ps.particles()) {
      EXPECT_NEAR(p.size, c.expectedAtHalfLife, 0.03f);
      // The start size must stay as drawn; scaling it in place would compound from frame to frame.
      EXPECT_EQ(p.startSize, 3.0f);
    }
  }
}

}  // namespace
}  // namespace fc
