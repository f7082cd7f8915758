/*
 * Checks the easing curves from two sides: single values worked out from the standard formulas,
 * and shape rules that hold for whole families of curves. The shape tests compare curves with each
 * other, so an error shared by an In curve and its partners would pass them; the table of known
 * points covers that gap. Tests that must hold for the full set walk kAllEases, and NameOf labels
 * their failures. The name tests check that EaseName and ParseEase undo each other and that near
 * misses are refused.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace fc {
namespace {

// Kept by hand: a curve missing from this list is skipped without notice by the tests that loop
// over it.
constexpr Ease kAllEases[] = {
    Ease::Linear,       Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart,   Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,    Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,  Ease::InOutBack,  Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

std::string NameOf(Ease ease) { return std::string(EaseName(ease)); }

// Compared without tolerance, since the raw formula may miss the end: InExpo as 2^(10t - 10) gives
// about 0.001 at 0, so the ends need exact handling.
TEST(EaseEnds, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
  for (Ease ease : kAllEases) {
    EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f) << NameOf(ease);
    EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f) << NameOf(ease);
  }
}

TEST(EaseEnds, ProgressOutsideZeroToOneIsClampedAndNanCountsAsZero) {
  for (Ease ease : kAllEases) {
    EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.0f) << NameOf(ease);
    EXPECT_EQ(EvaluateEase(ease, 3.0f), 1.0f) << NameOf(ease);
    // NaN fails every ordered comparison, so a clamp written only as t < 0 and t > 1 would let it
    // through.
    EXPECT_EQ(EvaluateEase(ease, std::numeric_limits<float>::quiet_NaN()), 0.0f) << NameOf(ease);
  }
}

TEST(EaseValues, KnownPointsOfTheStandardCurves) {
  // Examples of the arithmetic: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, InOutCubic at 0.25 is
  // 4 * 0.25^3 = 0.0625, and OutBounce at 0.2 is still in its first arc, 7.5625 * 0.04 = 0.3025.
  const struct {
    Ease ease;
    float t;
    float expected;
  } cases[] = {
      {Ease::Linear, 0.5f, 0.5f},
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::OutQuad, 0.25f, 0.4375f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 0.2f, 0.3025f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << NameOf(c.ease) << " at " << c.t;
  }
}

// Each Out curve is its In curve turned half a turn about (0.5, 0.5).
TEST(EaseShapes, OutCurvesMirrorTheirInCurves) {
  const struct {
    Ease in;
    Ease out;
  } pairs[] = {
      {Ease::InSine, Ease::OutSine},     {Ease::InQuad, Ease::OutQuad},   {Ease::InCubic, Ease::OutCubic},
      {Ease::InQuart, Ease::OutQuart},   {Ease::InQuint, Ease::OutQuint}, {Ease::InExpo, Ease::OutExpo},
      {Ease::InCirc, Ease::OutCirc},     {Ease::InBack, Ease::OutBack},   {Ease::InElastic, Ease::OutElastic},
      {Ease::InBounce, Ease::OutBounce},
  };
  for (const auto& p : pairs) {
    // Runs from 0.05 to 0.95; the ends are left out because EaseEnds checks them exactly.
    for (int i = 1; i < 20; ++i) {
      const float t = static_cast<float>(i) / 20.0f;
      EXPECT_NEAR(EvaluateEase(p.out, t), 1.0f - EvaluateEase(p.in, 1.0f - t), 1e-5f) << NameOf(p.out) << " at " << t;
    }
  }
}

TEST(EaseShapes, InOutCurvesAreSymmetricAndPassThroughTheMiddle) {
  const Ease inOut[] = {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic,   Ease::InOutQuart, Ease::InOutQuint,
                        Ease::InOutExpo, Ease::InOutCirc, Ease::InOutElastic, Ease::InOutBack,  Ease::InOutBounce};
  for (Ease ease : inOut) {
    // Symmetry means f(t) = 1 - f(1 - t), which at t = 0.5 leaves 0.5 as the one possible value.
    EXPECT_NEAR(EvaluateEase(ease, 0.5f), 0.5f, 1e-5f) << NameOf(ease);
    for (int i = 1; i < 20; ++i) {
      const float t = static_cast<float>(i) / 20.0f;
      EXPECT_NEAR(EvaluateEase(ease, t), 1.0f - EvaluateEase(ease, 1.0f - t), 1e-5f) << NameOf(ease) << " at " << t;
    }
  }
}

// The first half of an InOut curve is its In curve at double speed, halved
// (Back and Elastic use their own constants for InOut, so they are not here).
TEST(EaseShapes, FirstHalfOfInOutIsTheInCurveCompressed) {
  const struct {
    Ease in;
    Ease inOut;
  } pairs[] = {
      {Ease::InSine, Ease::InOutSine},   {Ease::InQuad, Ease::InOutQuad},     {Ease::InCubic, Ease::InOutCubic},
      {Ease::InQuart, Ease::InOutQuart}, {Ease::InQuint, Ease::InOutQuint},   {Ease::InExpo, Ease::InOutExpo},
      {Ease::InCirc, Ease::InOutCirc},   {Ease::InBounce, Ease::InOutBounce},
  };
  for (const auto& p : pairs) {
    // Stops at 0.45 so that 2t stays below 1, inside the first half. For Quad at 0.25 both sides
    // give 0.125: InQuad(0.5) is 0.25, halved.
    for (int i = 1; i < 10; ++i) {
      const float t = static_cast<float>(i) / 20.0f;
      EXPECT_NEAR(EvaluateEase(p.inOut, t), EvaluateEase(p.in, 2.0f * t) / 2.0f, 1e-5f)
          << NameOf(p.inOut) << " at " << t;
    }
  }
}

// A wrong constant in a piecewise curve (Bounce) or a branch (InOut) shows
// as a jump. The samples are fine enough for the steep ends of Circ.
TEST(EaseShapes, EveryCurveIsContinuous) {
  // InCirc climbs by about sqrt(2 / kSamples) in its last sample, here 0.01, which stays under the
  // limit of 0.02. With 1000 samples it would be about 0.045 and fail without any jump.
  constexpr int kSamples = 20000;
  for (Ease ease : kAllEases) {
    float previous = EvaluateEase(ease, 0.0f);
    for (int i = 1; i <= kSamples; ++i) {
      const float value = EvaluateEase(ease, static_cast<float>(i) / kSamples);
      ASSERT_LT(std::fabs(value - previous), 0.02f) << NameOf(ease) << " jumps at " << static_cast<float>(i) / kSamples;
      previous = value;
    }
  }
}

TEST(EaseShapes, OnlyBackAndElasticLeaveZeroToOne) {
  for (Ease ease : kAllEases) {
    // The family is read from the curve's name, so a new Back or Elastic curve is sorted correctly
    // as soon as it is in kAllEases.
    const bool mayOvershoot =
        NameOf(ease).find("Back") != std::string::npos || NameOf(ease).find("Elastic") != std::string::npos;
    float lowest = 0.0f;
    float highest = 1.0f;
    for (int i = 0; i <= 1000; ++i) {
      const float value = EvaluateEase(ease, static_cast<float>(i) / 1000.0f);
      lowest = std::fmin(lowest, value);
      highest = std::fmax(highest, value);
    }
    if (mayOvershoot) {
      // Either side is enough: InBack dips below 0 and OutBack rises above 1. The margin of 0.01
      // keeps rounding from counting as overshoot.
      EXPECT_TRUE(lowest < -0.01f || highest > 1.01f) << NameOf(ease);
    } else {
      EXPECT_GE(lowest, 0.0f) << NameOf(ease);
      EXPECT_LE(highest, 1.0f) << NameOf(ease);
    }
  }
}

TEST(EaseNames, EveryCurveReadsBackFromItsName) {
  for (Ease ease : kAllEases) {
    // Two curves sharing one name would fail here, as the name could read back as just one of
    // them.
    const auto parsed = ParseEase(EaseName(ease));
    ASSERT_TRUE(parsed.has_value()) << NameOf(ease);
    EXPECT_EQ(*parsed, ease);
  }
  // The round trip would also pass with misspelt names, so these two lines fix the actual
  // spelling.
  EXPECT_EQ(EaseName(Ease::OutQuad), "OutQuad");
  EXPECT_EQ(ParseEase("InOutBounce"), Ease::InOutBounce);
}

TEST(EaseNames, UnknownOrMiscasedNamesAreRejected) {
  for (const char* name : {"", "outquad", "OUTQUAD", "OutQuad ", " OutQuad", "Quad", "EaseOutQuad", "InOutQuadx"}) {
    EXPECT_FALSE(ParseEase(name).has_value()) << "'" << name << "'";
  }
}

}  // namespace
}  // namespace fc
