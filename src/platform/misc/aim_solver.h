#pragma once
// Turns a character's upper body and head towards a target by yawing two
// joints about their parent's up axis, as an aim rig layered over the pose.
//
// Each LateUpdate (after the frame's movement, so it aims from where the
// character ended up), while the component is enabled:
//   - with a target, each joint's yaw offset moves towards the heading of
//     the target seen from the joint, at most turnRate × deltaTime degrees,
//     and never further than maxAngle from the joint's rest pose;
//   - without a target, the offsets move back towards 0 (the rest pose) at
//     the same rate.
// The body joint is solved first, so a head below it in the hierarchy only
// turns by what the body could not. A disabled solver does nothing at all:
// the joints keep whatever turn they had, and resume from it when enabled
// again (a paused or frozen character holds its aim).
//
// The solver owns the joints' local rotations while it runs: it takes a
// joint's local rotation as its rest pose when it first sees that joint,
// and writes yaw(offset) × rest each frame. The scene time step is used, so
// a time scale of 0 holds the aim. The target's object must outlive its use
// as a target: clear the target before destroying it.

#include "platform/core/component.h"
#include "platform/core/quat.h"

namespace fc {

struct AimSettings {
  float turnRate = 360.0f;  // degrees per second
  float maxAngle = 80.0f;   // degrees each joint may turn from its rest pose
};

class AimSolver : public Component, public AimSettings {
 public:
  static constexpr const char* kTypeName = "AimSolver";

  AimSolver() = default;
  explicit AimSolver(const AimSettings& settings) : AimSettings(settings) {}

  Transform* bodyJoint = nullptr;  // may be null
  Transform* headJoint = nullptr;  // may be null

  // Null clears the target: the joints return to rest.
  void SetTarget(Transform* newTarget) { target_ = newTarget; }
  Transform* target() const { return target_; }

  // Current turn of each joint from its rest pose, in degrees (positive
  // turns +z towards +x).
  float bodyYaw() const { return body_.yaw; }
  float headYaw() const { return head_.yaw; }

  // Takes the joints' current local rotations as their rest poses, with no
  // turn applied.
  void CaptureRestPose();

  void LateUpdate() override;

 private:
  struct JointAim {
    Transform* joint = nullptr;  // the joint whose rest pose is held
    Quat rest;
    float yaw = 0.0f;
  };

  void Solve(JointAim& aim, Transform* joint, float maxStep);
  // Yaw offset from rest, in -maxAngle..maxAngle, that faces the target.
  float WantedYaw(const JointAim& aim) const;

  Transform* target_ = nullptr;
  JointAim body_;
  JointAim head_;
};

}  // namespace fc
