/*
 * The mode alone decides which fields each Evaluate reads; values left in the other mode's fields
 * have no effect on the result.
 */
#include "platform/particles/min_max.h"

namespace fc {

float MinMaxCurve::Evaluate(Random& random) const {
  if (mode == MinMaxCurveMode::Constant) return constant;
  return random.Range(constantMin, constantMax);
}

Rgba MinMaxGradient::Evaluate(float t, float blend) const {
  if (mode == GradientMode::Gradient) return gradient.Evaluate(t);
  return Rgba::Lerp(gradientMin.Evaluate(t), gradientMax.Evaluate(t), blend);
}

}  // namespace fc
