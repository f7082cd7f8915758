#include "platform/core/smooth_damp.h"

#include <algorithm>

namespace fc {

namespace {

constexpr float kShortestSmoothTime = 0.0001f;

// exp(-x) for the spring's decay, as the rational approximation of the
// classic smooth-damp.
float Decay(float x) { return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x); }

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  const float omega = 2.0f / std::max(kShortestSmoothTime, smoothTime);
  const float x = omega * deltaTime;
  const float decay = Decay(x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = 0.0f;
  }
  return output;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime) {
  const float omega = 2.0f / std::max(kShortestSmoothTime, smoothTime);
  const float x = omega * deltaTime;
  const float decay = Decay(x);
  const Vec3 change = current - target;
  const Vec3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * decay;
  Vec3 output = target + (change + temp) * decay;
  // Passing the target: the step went beyond it along the way it came.
  if (Vec3::Dot(target - current, output - target) > 0.0f) {
    output = target;
    velocity = Vec3::Zero();
  }
  return output;
}

}  // namespace fc
