/*
 * Turns the linear progress of a tween into eased progress, and maps curves to and from their
 * names. EvaluateEase settles both ends and NaN itself, so the formulas behind it see only
 * progress strictly between 0 and 1. The polynomial curves share one power helper, and the bounce
 * curves derive from a single Out curve by mirroring and halving. One table serves both name
 * lookups, and nothing is kept between calls.
 */
#include "platform/tween/ease.h"

#include <array>
#include <cmath>
#include <utility>

#include "platform/core/vec.h"

namespace fc {

namespace {

// With this value InBack dips to about -0.1 near t = 0.42, and OutBack peaks at about 1.1 near t =
// 0.58.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
// A factor on the sine's argument, not a length of time: a full wave takes 3 units of 10t, which
// is 0.3 of the progress.
constexpr float kElasticPeriod = 2.0f * kPi / 3.0f;
constexpr float kElasticInOutPeriod = 2.0f * kPi / 4.5f;

float Power(float t, int n) {
  float result = 1.0f;
  for (int i = 0; i < n; ++i) result *= t;
  return result;
}

float InPower(float t, int n) { return Power(t, n); }
// The In curve turned about its middle: t = 0.25 with n = 2 gives 1 - 0.75 * 0.75 = 0.4375.
float OutPower(float t, int n) { return 1.0f - Power(1.0f - t, n); }
float InOutPower(float t, int n) {
  // The factor makes the halves meet at 0.5: for n = 3 and t = 0.5 it is 4 * 0.125.
  if (t < 0.5f) return Power(2.0f, n - 1) * Power(t, n);
  return 1.0f - Power(-2.0f * t + 2.0f, n) / 2.0f;
}

// Four parabolas in a row. kScale is kSpan squared, so the first one reaches exactly 1 at t = 1 /
// kSpan, where the next takes over.
float OutBounceCurve(float t) {
  constexpr float kScale = 7.5625f;
  constexpr float kSpan = 2.75f;
  if (t < 1.0f / kSpan) return kScale * t * t;
  if (t < 2.0f / kSpan) {
    // Measures t from the middle of this arc, its low point: at t = 1.5 / 2.75 the curve has
    // dropped back to 0.75. The later arcs work alike with shallower dips.
    t -= 1.5f / kSpan;
    return kScale * t * t + 0.75f;
  }
  if (t < 2.5f / kSpan) {
    t -= 2.25f / kSpan;
    return kScale * t * t + 0.9375f;
  }
  t -= 2.625f / kSpan;
  return kScale * t * t + 0.984375f;
}

// The curves for 0 < t < 1; the ends are fixed by EvaluateEase.
float EvaluateInside(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
      return InPower(t, 2);
    case Ease::OutQuad:
      return OutPower(t, 2);
    case Ease::InOutQuad:
      return InOutPower(t, 2);
    case Ease::InCubic:
      return InPower(t, 3);
    case Ease::OutCubic:
      return OutPower(t, 3);
    case Ease::InOutCubic:
      return InOutPower(t, 3);
    case Ease::InQuart:
      return InPower(t, 4);
    case Ease::OutQuart:
      return OutPower(t, 4);
    case Ease::InOutQuart:
      return InOutPower(t, 4);
    case Ease::InQuint:
      return InPower(t, 5);
    case Ease::OutQuint:
      return OutPower(t, 5);
    case Ease::InOutQuint:
      return InOutPower(t, 5);
    case Ease::InExpo:
      // Near t = 0 this tends to 2^-10, about 0.001, and not to 0; the exact start comes from
      // EvaluateEase.
      return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                      : (std::sqrt(1.0f - Power(-2.0f * t + 2.0f, 2)) + 1.0f) / 2.0f;
    case Ease::InElastic:
      // The offset 10.75 makes the curve arrive at 1: at t = 1 the angle is -0.75 * 2pi / 3 = -pi
      // / 2, whose sine is -1.
      return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElasticPeriod);
    case Ease::OutElastic:
      return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * kElasticPeriod) + 1.0f;
    case Ease::InOutElastic:
      return t < 0.5f
                 ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOutPeriod)) / 2.0f
                 : std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOutPeriod) / 2.0f +
                       1.0f;
    case Ease::InBack:
      return (kBackOvershoot + 1.0f) * t * t * t - kBackOvershoot * t * t;
    case Ease::OutBack:
      return 1.0f + (kBackOvershoot + 1.0f) * Power(t - 1.0f, 3) + kBackOvershoot * Power(t - 1.0f, 2);
    case Ease::InOutBack:
      return t < 0.5f ? Power(2.0f * t, 2) * ((kBackInOutOvershoot + 1.0f) * 2.0f * t - kBackInOutOvershoot) / 2.0f
                      : (Power(2.0f * t - 2.0f, 2) *
                             ((kBackInOutOvershoot + 1.0f) * (2.0f * t - 2.0f) + kBackInOutOvershoot) +
                         2.0f) /
                            2.0f;
    case Ease::InBounce:
      return 1.0f - OutBounceCurve(1.0f - t);
    case Ease::OutBounce:
      return OutBounceCurve(t);
    case Ease::InOutBounce:
      // Each half runs a whole bounce at double speed and half height: t = 0.25 gives (1 -
      // OutBounceCurve(0.5)) / 2 = (1 - 0.765625) / 2, about 0.117.
      return t < 0.5f ? (1.0f - OutBounceCurve(1.0f - 2.0f * t)) / 2.0f
                      : (1.0f + OutBounceCurve(2.0f * t - 1.0f)) / 2.0f;
  }
  // Reached only by a value that is no enumerator, which then acts as Linear.
  return t;
}

// A new curve needs an entry here as well as a case above; without one EaseName reports it as
// Linear and ParseEase cannot find it.
constexpr std::array<std::pair<Ease, std::string_view>, 31> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

}  // namespace

float EvaluateEase(Ease ease, float t) {
  // Written so that NaN falls into the first branch.
  if (!(t > 0.0f)) return 0.0f;
  // Rounding could leave a formula slightly off 1, and beyond 1 the circular curves would take the
  // root of a negative number.
  if (t >= 1.0f) return 1.0f;
  return EvaluateInside(ease, t);
}

// The view points at a string literal in kNames, so it stays valid for the whole run.
std::string_view EaseName(Ease ease) {
  for (const auto& [value, name] : kNames) {
    if (value == ease) return name;
  }
  return "Linear";
}

std::optional<Ease> ParseEase(std::string_view name) {
  for (const auto& [value, text] : kNames) {
    if (text == name) return value;
  }
  return std::nullopt;
}

}  // namespace fc
