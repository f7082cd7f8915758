#include "platform/anim/pose.h"

#include <cmath>

#include "platform/core/vec.h"

namespace fc {

namespace {

constexpr float kTwoPi = 2.0f * kPi;

// A smooth 0..1 ramp between edge0 and edge1.
float SmoothStep(float edge0, float edge1, float x) {
  const float t = Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

Pose IdlePose(float phase) {
  Pose pose;
  pose.bodyBob = 0.01f * std::sin(kTwoPi * phase);  // breathing
  return pose;
}

Pose WalkPose(float phase) {
  const float stride = std::sin(kTwoPi * phase);
  Pose pose;
  pose.bodyBob = 0.04f * std::fabs(stride);  // highest over each planted foot: two bobs per cycle
  pose.bodyLean = 6.0f;
  pose.legSwing = 30.0f * stride;
  pose.armAngle = 10.0f - 15.0f * stride;  // arms swing against the legs
  return pose;
}

// Wind up overhead, come through to the release, then settle back.
Pose ThrowPose(float phase) {
  constexpr float kWindUpEnd = 0.4f;
  constexpr float kOverhead = 160.0f;
  constexpr float kFollowThrough = 60.0f;
  Pose pose;
  if (phase < kWindUpEnd) {
    const float t = SmoothStep(0.0f, kWindUpEnd, phase);
    pose.armAngle = kOverhead * t;
    pose.bodyLean = -5.0f * t;
  } else if (phase < kThrowReleasePhase) {
    const float t = SmoothStep(kWindUpEnd, kThrowReleasePhase, phase);
    pose.armAngle = LerpUnclamped(kOverhead, kFollowThrough, t);
    pose.bodyLean = LerpUnclamped(-5.0f, 15.0f, t);
  } else {
    const float t = SmoothStep(kThrowReleasePhase, 1.0f, phase);
    pose.armAngle = LerpUnclamped(kFollowThrough, 0.0f, t);
    pose.bodyLean = LerpUnclamped(15.0f, 0.0f, t);
  }
  return pose;
}

// The hose held level in front while standing.
Pose IdleShootPose(float phase) {
  Pose pose;
  pose.armAngle = 90.0f;
  pose.bodyLean = 5.0f;
  pose.bodyBob = 0.005f * std::sin(kTwoPi * phase);
  return pose;
}

// Tips over faster and faster, like a falling body, and ends lying down.
Pose FallPose(float phase) {
  Pose pose;
  pose.fallAngle = 90.0f * phase * phase;
  pose.armAngle = 40.0f * phase;
  return pose;
}

}  // namespace

Pose ComputePose(PoseKind kind, float phase) {
  phase = Clamp01(phase);
  switch (kind) {
    case PoseKind::Idle:
      return IdlePose(phase);
    case PoseKind::Walk:
      return WalkPose(phase);
    case PoseKind::Throw:
      return ThrowPose(phase);
    case PoseKind::IdleShoot:
      return IdleShootPose(phase);
    case PoseKind::Fall:
      return FallPose(phase);
    case PoseKind::Custom:
      break;
  }
  return Pose{};
}

}  // namespace fc
