#pragma once
// Smooth-damp: the critically damped spring that eases a value towards a
// target. The caller keeps the velocity between calls; smoothTime is about
// the time the value takes to reach the target, and there is no speed cap.
// The exponential decay is the usual rational approximation, exact enough
// for any frame length, and a step that would pass the target stops on it,
// so a value never overshoots a target that stands still.

#include "platform/core/vec.h"

namespace fc {

// smoothTime is cut to at least 0.0001 s, so a zero smoothing time jumps
// (almost) at once instead of dividing by zero. A deltaTime of 0 leaves
// the value where it is.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime);

}  // namespace fc
