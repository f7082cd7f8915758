#pragma once
// Values that an emitter picks per particle: a number that is either fixed
// or drawn between two constants, and a colour over the particle's life
// that is either one gradient or a blend between two.

#include <utility>

#include "platform/core/color.h"
#include "platform/core/random.h"

namespace fc {

enum class MinMaxCurveMode { Constant, TwoConstants };

struct MinMaxCurve {
  MinMaxCurveMode mode = MinMaxCurveMode::Constant;
  float constant = 0.0f;     // the value in Constant mode
  float constantMin = 0.0f;  // the range in TwoConstants mode
  float constantMax = 0.0f;

  // A fixed value; min and max are set to it too, so a later switch of mode
  // to TwoConstants starts from the same value.
  static constexpr MinMaxCurve Constant(float value) { return {MinMaxCurveMode::Constant, value, value, value}; }
  // Uniform between min and max, both ends included; min may exceed max.
  static constexpr MinMaxCurve Range(float min, float max) { return {MinMaxCurveMode::TwoConstants, max, min, max}; }

  // The value for one particle. TwoConstants draws one number from random;
  // Constant draws nothing.
  float Evaluate(Random& random) const;

  constexpr bool operator==(const MinMaxCurve&) const = default;
};

enum class GradientMode { Gradient, RandomBetweenTwoGradients };

struct MinMaxGradient {
  GradientMode mode = GradientMode::Gradient;
  ColorGradient gradient;     // used in Gradient mode
  ColorGradient gradientMin;  // the two ends in RandomBetweenTwoGradients mode
  ColorGradient gradientMax;

  MinMaxGradient() = default;
  explicit MinMaxGradient(ColorGradient single) : gradient(std::move(single)) {}
  MinMaxGradient(ColorGradient min, ColorGradient max)
      : mode(GradientMode::RandomBetweenTwoGradients), gradientMin(std::move(min)), gradientMax(std::move(max)) {}

  // Colour at life fraction t (0..1). In two-gradient mode blend (0..1) is
  // the particle's own mix: 0 is gradientMin, 1 is gradientMax.
  Rgba Evaluate(float t, float blend) const;

  bool operator==(const MinMaxGradient&) const = default;
};

}  // namespace fc
