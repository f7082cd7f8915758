#include "platform/misc/aim_solver.h"

#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace fc {

namespace {

// Moves current towards target by at most maxStep, never past it.
float StepTowards(float current, float target, float maxStep) {
  const float gap = target - current;
  if (std::fabs(gap) <= maxStep) return target;
  return current + (gap > 0.0f ? maxStep : -maxStep);
}

}  // namespace

void AimSolver::CaptureRestPose() {
  for (JointAim* aim : {&body_, &head_}) {
    if (aim->joint != nullptr) aim->rest = aim->joint->localRotation();
    aim->yaw = 0.0f;
  }
}

void AimSolver::LateUpdate() {
  const float maxStep = std::fabs(turnRate) * scene().time().deltaTime();
  Solve(body_, bodyJoint, maxStep);
  Solve(head_, headJoint, maxStep);
}

void AimSolver::Solve(JointAim& aim, Transform* joint, float maxStep) {
  if (joint != aim.joint) {
    aim.joint = joint;
    aim.yaw = 0.0f;
    if (joint != nullptr) aim.rest = joint->localRotation();
  }
  if (joint == nullptr) return;
  const float wanted = target_ != nullptr ? WantedYaw(aim) : 0.0f;
  aim.yaw = StepTowards(aim.yaw, wanted, maxStep);
  joint->setLocalRotation(Quat::AngleAxis(aim.yaw, Vec3::Up()) * aim.rest);
}

float AimSolver::WantedYaw(const JointAim& aim) const {
  const Transform& joint = *aim.joint;
  const Vec3 toTarget = target_->position() - joint.position();
  // The target and the joint's rest facing, both in the parent's frame,
  // where the yaw is applied.
  const Quat parentRotation = joint.parent() != nullptr ? joint.parent()->rotation() : Quat::Identity();
  const Vec3 local = parentRotation.Inverse() * toTarget;
  if (local.x * local.x + local.z * local.z < 1e-8f) return aim.yaw;  // straight above or below: keep the turn
  const float restHeading = HeadingDegrees(aim.rest * Vec3::Forward());
  const float limit = std::fabs(maxAngle);
  return Clamp(DeltaAngle(restHeading, HeadingDegrees(local)), -limit, limit);
}

}  // namespace fc
