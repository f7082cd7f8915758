// Colour gradients: colour keys and alpha keys evaluated on their own.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/color.h"

namespace fc {
namespace {

::testing::AssertionResult NearColor(Rgba actual, Rgba expected) {
  // Blending in float leaves small rounding errors, so computed colours are compared with this
  // margin per channel.
  constexpr float kTolerance = 1e-5f;
  // A comparison with NaN is false, so a NaN channel counts as not near instead of slipping
  // through.
  const bool near = std::fabs(actual.r - expected.r) <= kTolerance && std::fabs(actual.g - expected.g) <= kTolerance &&
                    std::fabs(actual.b - expected.b) <= kTolerance && std::fabs(actual.a - expected.a) <= kTolerance;
  if (near) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
                                       << ") is not near (" << expected.r << ", " << expected.g << ", " << expected.b
                                       << ", " << expected.a << ")";
}

TEST(ColorGradient, HoldsTheEndKeysAndBlendsBetweenThem) {
  // Keys given out of order on purpose: the gradient sorts them.
  const ColorGradient gradient({{{0, 0, 1, 1}, 0.8f}, {{1, 0, 0, 1}, 0.2f}, {{0, 1, 0, 1}, 0.6f}},
                               {{1.0f, 0.0f}, {0.0f, 1.0f}});
  // Colour and alpha are worked out separately. At 0.4 the colour is halfway from red at 0.2 to
  // green at 0.6, while alpha, falling from 1 at time 0 to 0 at time 1, is 0.6. At 0.65 the colour
  // is (0.65 - 0.6) / 0.2, a quarter of the way from green to blue, and alpha is 0.35.
  const struct {
    const char* name;
    float t;
    Rgba expected;
  } cases[] = {
      {"before the first key", 0.1f, {1, 0, 0, 0.9f}},
      {"on the first key", 0.2f, {1, 0, 0, 0.8f}},
      {"between the first two", 0.4f, {0.5f, 0.5f, 0, 0.6f}},
      {"on a middle key", 0.6f, {0, 1, 0, 0.4f}},
      {"a quarter into the last span", 0.65f, {0, 0.75f, 0.25f, 0.35f}},
      {"after the last key", 0.95f, {0, 0, 1, 0.05f}},
      {"clamped below", -3.0f, {1, 0, 0, 1}},
      {"clamped above", 4.0f, {0, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(NearColor(gradient.Evaluate(c.t), c.expected));
  }
  ASSERT_EQ(gradient.colorKeys().size(), 3u);
  // The first key given was the one at 0.8, so finding 0.2 in front shows that the stored list
  // itself is sorted.
  EXPECT_EQ(gradient.colorKeys().front().time, 0.2f);
}

TEST(ColorGradient, MissingKeysGiveWhiteAndFullAlpha) {
  EXPECT_EQ(ColorGradient().Evaluate(0.3f), Rgba::White());
  // An alpha key is written as value first, then time: 0.25 at time 0 and 0.75 at time 1 meet at
  // 0.5 halfway.
  const ColorGradient onlyAlpha({}, {{0.25f, 0.0f}, {0.75f, 1.0f}});
  EXPECT_TRUE(NearColor(onlyAlpha.Evaluate(0.5f), {1, 1, 1, 0.5f}));
  const ColorGradient onlyColor({{{0.2f, 0.4f, 0.6f, 0.1f}, 0.5f}}, {});
  EXPECT_TRUE(NearColor(onlyColor.Evaluate(0.0f), {0.2f, 0.4f, 0.6f, 1.0f}))
      << "a colour key's own alpha is ignored; alpha comes from the alpha keys";
}

TEST(ColorGradient, KeysAtTheSameTimeStepWithoutDividingByZero) {
  // The two keys leave a span of zero length, so a plain blend would divide by zero between them.
  const ColorGradient step({{Rgba::Black(), 0.5f}, {Rgba::White(), 0.5f}}, {});
  EXPECT_TRUE(NearColor(step.Evaluate(0.49f), Rgba::Black()));
  EXPECT_TRUE(NearColor(step.Evaluate(0.51f), Rgba::White()));
  // Which of the two colours wins exactly at the step is left open; the result just has to be a
  // finite number.
  const Rgba atStep = step.Evaluate(0.5f);
  EXPECT_TRUE(std::isfinite(atStep.r));
}

// Keys at one time keep the order they were given in, whichever way the
// keys are set, and setting replaces every key the gradient held.
TEST(ColorGradient, KeysAtOneTimeKeepTheirGivenOrderWhenSorted) {
  const std::vector<ColorKey> colors{{Rgba::White(), 0.5f}, {Rgba::Black(), 0.2f}, {{1, 0, 0, 1}, 0.5f},
                                     {{0, 0, 1, 1}, 0.2f},  {{0, 1, 0, 1}, 0.9f},  {{0, 1, 1, 1}, 0.0f}};
  const std::vector<AlphaKey> alphas{{0.7f, 0.5f}, {0.1f, 0.5f}, {0.3f, 0.1f}};
  // By time this is 0.0, 0.2, 0.2, 0.5, 0.5, 0.9. Black stays ahead of blue and white ahead of
  // red, as they were given, which an unstable sort would not guarantee.
  const std::vector<Rgba> sortedColors{{0, 1, 1, 1},  Rgba::Black(), {0, 0, 1, 1},
                                       Rgba::White(), {1, 0, 0, 1},  {0, 1, 0, 1}};
  const std::vector<float> sortedAlphas{0.3f, 0.7f, 0.1f};

  ColorGradient set;
  set.SetKeys(colors, alphas);
  // Starts with seven colour keys and four alpha keys, more than the six and three that replace
  // them, so a leftover key would show up in the sizes.
  ColorGradient assigned({{Rgba::White(), 0.1f},
                          {Rgba::White(), 0.2f},
                          {Rgba::White(), 0.3f},
                          {Rgba::White(), 0.4f},
                          {Rgba::White(), 0.6f},
                          {Rgba::White(), 0.7f},
                          {Rgba::White(), 0.8f}},
                         {{1.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.5f, 0.6f}});
  assigned.AssignKeys(colors, alphas);
  for (const ColorGradient* gradient : {&set, &assigned}) {
    SCOPED_TRACE(gradient == &set ? "SetKeys" : "AssignKeys");
    ASSERT_EQ(gradient->colorKeys().size(), sortedColors.size());
    for (size_t i = 0; i < sortedColors.size(); ++i) EXPECT_EQ(gradient->colorKeys()[i].color, sortedColors[i]) << i;
    ASSERT_EQ(gradient->alphaKeys().size(), sortedAlphas.size());
    for (size_t i = 0; i < sortedAlphas.size(); ++i) EXPECT_EQ(gradient->alphaKeys()[i].alpha, sortedAlphas[i]) << i;
  }
  // Both ways of setting keys must end in equal gradients, whatever was held before.
  EXPECT_EQ(set, assigned);
  EXPECT_EQ(colors.front().time, 0.5f) << "the caller's lists are left as they were";
}

TEST(Rgba, LerpClampsItsFactor) {
  const Rgba from{0, 0.2f, 1, 0};
  const Rgba to{1, 0.4f, 0, 1};
  EXPECT_TRUE(NearColor(Rgba::Lerp(from, to, 0.5f), {0.5f, 0.3f, 0.5f, 0.5f}));
  // A factor outside 0 to 1 gives the end colour exactly, so these two checks need no tolerance.
  EXPECT_EQ(Rgba::Lerp(from, to, -1.0f), from);
  EXPECT_EQ(Rgba::Lerp(from, to, 2.0f), to);
}

}  // namespace
}  // namespace fc
