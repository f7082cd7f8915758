#pragma once
// Procedural poses that stand in for skinned clips: a handful of numbers
// that a renderer applies to a simple character rig. Each pose kind is a
// function of the phase of its clip (0 at the start, 1 at the end).

#include "platform/anim/animator_controller.h"

namespace fc {

struct Pose {
  float bodyBob = 0.0f;    // metres the body rises above its rest height
  float bodyLean = 0.0f;   // degrees the upper body tips forward (negative: back)
  float armAngle = 0.0f;   // degrees the arms are raised forward from hanging (90 = level, 180 = overhead)
  float legSwing = 0.0f;   // degrees the left leg swings forward (the right leg mirrors it)
  float fallAngle = 0.0f;  // degrees the whole body has tipped over (90 = lying on the floor)
};

// The phase of a throw clip at which the arm comes through and the load is
// released; attack clips put their throw event here.
inline constexpr float kThrowReleasePhase = 0.6f;

// The pose of `kind` at `phase`; phases outside 0..1 are clamped. Looping
// kinds (idle, walk, idle-shoot) match at phase 0 and 1, so a loop has no
// seam; Custom is the rest pose, for clips that drive something other than
// a character (a sliding panel reads the animator's time instead).
Pose ComputePose(PoseKind kind, float phase);

}  // namespace fc
