// The inlined gradient sampling of the particle loop gives exactly what
// ColorGradient::Evaluate gives, for every shape of gradient.

#include <gtest/gtest.h>

#include <vector>

#include "platform/particles/gradient_sampler.h"

namespace fc {
namespace {

// Compares SampleGradient and SampleBetween with ColorGradient::Evaluate as the reference, without
// any tolerance. The same table of gradients serves twice: first each one alone over a dense set
// of times, then in every pairing, itself included, at several blends.
TEST(ParticleGradientSampling, MatchesColorGradientEvaluateExactly) {
  const Rgba red{1, 0, 0, 1};
  const Rgba green{0.1f, 0.7f, 0.3f, 1};
  const Rgba blue{0.2f, 0.3f, 0.9f, 1};
  const struct {
    const char* name;
    ColorGradient gradient;
  } cases[] = {
      {"no keys", ColorGradient()},
      {"one key each", ColorGradient({{green, 0.4f}}, {{0.3f, 0.6f}})},
      {"keys inside 0..1", ColorGradient({{red, 0.2f}, {blue, 0.7f}}, {{0.0f, 0.1f}, {1.0f, 0.5f}, {0.2f, 0.9f}})},
      {"given out of order", ColorGradient({{blue, 1.0f}, {red, 0.0f}, {green, 0.5f}}, {{1.0f, 1.0f}, {0.5f, 0.0f}})},
      {"a step at equal times",
       ColorGradient({{red, 0.0f}, {red, 0.5f}, {blue, 0.5f}, {blue, 1.0f}}, {{1.0f, 0.3f}, {0.0f, 0.3f}})},
      {"colour keys only", ColorGradient({{red, 0.0f}, {green, 1.0f}}, {})},
      {"alpha keys only", ColorGradient({}, {{0.0f, 0.0f}, {1.0f, 1.0f}})},
  };
  // Times outside 0..1, exactly on keys and just beside them, such as 0.5 and 0.50001 around the
  // colour step, are where two implementations would most easily differ.
  std::vector<float> times = {-0.5f, 0.0f, 1e-7f, 0.1f, 0.2f, 0.3f, 0.5f, 0.50001f, 0.7f, 0.9f, 0.9999f, 1.0f, 2.0f};
  // Adds an even grid in steps of 0.005.
  for (int i = 0; i <= 200; ++i) times.push_back(static_cast<float>(i) / 200.0f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (float t : times) EXPECT_EQ(SampleGradient(c.gradient, t), c.gradient.Evaluate(t)) << "t = " << t;
  }
  for (const auto& low : cases) {
    for (const auto& high : cases) {
      // Blends 0 and 1 have to match Lerp's own end results exactly, not just come close.
      for (float blend : {0.0f, 0.25f, 0.8f, 1.0f}) {
        for (float t : {0.0f, 0.35f, 0.5f, 0.75f, 1.0f}) {
          EXPECT_EQ(SampleBetween(low.gradient, high.gradient, t, blend),
                    Rgba::Lerp(low.gradient.Evaluate(t), high.gradient.Evaluate(t), blend))
              << low.name << " / " << high.name << " t = " << t << " blend = " << blend;
        }
      }
    }
  }
}

}  // namespace
}  // namespace fc
