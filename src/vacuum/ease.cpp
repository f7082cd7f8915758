/*
 * Maps progress to an eased value with closed formulas that keep no state. The cubic and circular
 * Out curves mirror their In curves, and InOut joins a half-size copy of each at t = 0.5.
 */
#include "vacuum/ease.h"

#include <cmath>

#include "platform/core/vec.h"

namespace fc::vacuum {

float Ease::Cubic::Ease(float t, EaseDirection direction) {
  switch (direction) {
    case EaseDirection::EaseIn:
      return In(t);
    case EaseDirection::EaseOut:
      return Out(t);
    case EaseDirection::EaseInOut:
      return InOut(t);
  }
  return t;
}

float Ease::Cubic::In(float t) {
  const float c = Clamp01(t);
  return c * c * c;
}

float Ease::Cubic::Out(float t) {
  const float r = 1.0f - Clamp01(t);
  return 1.0f - r * r * r;
}

float Ease::Cubic::InOut(float t) {
  const float c = Clamp01(t);
  if (c < 0.5f) return 4.0f * c * c * c;
  // r falls from 1 at c = 0.5 to 0 at c = 1, so this half starts at 1 - 1/2 = 0.5, just where 4 x
  // 0.125 ended.
  const float r = 2.0f - 2.0f * c;
  return 1.0f - r * r * r / 2.0f;
}

float Ease::Circular::In(float t) {
  const float c = Clamp01(t);
  return 1.0f - std::sqrt(1.0f - c * c);
}

float Ease::Circular::Out(float t) {
  // r lies in -1..0; squaring drops the sign.
  const float r = Clamp01(t) - 1.0f;
  return std::sqrt(1.0f - r * r);
}

float Ease::Circular::InOut(float t) {
  if (t < 0.5f) {
    const float d = 2.0f * t;
    return (1.0f - std::sqrt(1.0f - d * d)) / 2.0f;
  }
  const float r = 2.0f - 2.0f * t;
  return (std::sqrt(1.0f - r * r) + 1.0f) / 2.0f;
}

float Ease::Elastic::Out(float t) {
  const float c = Clamp01(t);
  // At c = 0 the sine is sin(-pi/2) = -1, which cancels the leading 1.
  return 1.0f + std::pow(2.0f, -10.0f * c) * std::sin((10.0f * c - 0.75f) * 2.0f * kPi / 3.0f);
}

}  // namespace fc::vacuum
