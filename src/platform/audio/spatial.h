#pragma once
// Where a sound seems to come from: the listener's pose and the rules that
// turn a source's place into gains. The live device is given the same
// distance rules, so live play and the offline mix attenuate alike.

#include "platform/core/vec.h"

namespace fc {

// The listener rides the camera: its place and which way is ahead and up.
struct ListenerPose {
  Vec3 position;
  Vec3 forward = Vec3::Forward();
  Vec3 up = Vec3::Up();
};

// Inverse distance, clamped: full gain up to the reference distance, then
// reference / (reference + rolloff * (d - reference)), held beyond the
// maximum distance. The reference distance is about the camera's height
// above the fire-fighter, so what happens around it sounds at full gain.
struct DistanceModel {
  float referenceDistance = 30.0f;
  float rolloff = 1.0f;
  float maxDistance = 300.0f;
};
inline constexpr DistanceModel kDistanceModel{};

float DistanceGain(const DistanceModel& model, float distance);

struct StereoGains {
  float left = 0.0f;
  float right = 0.0f;
};

// Constant-power panning by how far the source lies to the listener's
// right (+1) or left (-1); a source at the listener, or straight ahead or
// behind, is centred at 0.707 each side.
StereoGains PanGains(const ListenerPose& listener, Vec3 source);

}  // namespace fc
