/*
 * Turns a source's place relative to the listener into a distance gain and a left/right pair.
 */
#include "platform/audio/spatial.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fc {

float DistanceGain(const DistanceModel& model, float distance) {
  const float d = std::clamp(distance, model.referenceDistance, model.maxDistance);
  // With the default model a distance of 60 gives 30 / (30 + 30) = 0.5.
  return model.referenceDistance / (model.referenceDistance + model.rolloff * (d - model.referenceDistance));
}

StereoGains PanGains(const ListenerPose& listener, Vec3 source) {
  const Vec3 toSource = source - listener.position;
  const float distance = toSource.Length();
  // The world is left-handed (y up, z ahead), so right is up x forward.
  const Vec3 right = Vec3::Cross(listener.up, listener.forward).Normalized();
  // A source almost at the listener counts as centred, which avoids dividing by zero.
  const float side = distance > 1e-4f ? std::clamp(Vec3::Dot(toSource, right) / distance, -1.0f, 1.0f) : 0.0f;
  // Maps -1..1 onto 0..pi/2, where the squares of cosine and sine sum to 1.
  const float angle = (side + 1.0f) * std::numbers::pi_v<float> / 4.0f;
  return {std::cos(angle), std::sin(angle)};
}

}  // namespace fc
