/*
 * Holds a body's state on both sides of its life in the physics world. Getters read the built
 * btRigidBody when there is one and otherwise fall back to stored velocities or the Transform.
 * Pushes and moves are only queued here, for the world to take up at its next step.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics_world.h"

namespace fc {

namespace {

// A record can exist before its body is built, so both cases count as having no body.
btRigidBody* BuiltBody(BodyRecord* record) { return record != nullptr ? record->body.get() : nullptr; }

}  // namespace

Vec3 Rigidbody::velocity() const {
  const btRigidBody* body = BuiltBody(record_);
  return body != nullptr ? FromBullet(body->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(Vec3 value) {
  velocity_ = value;
  // A kinematic body keeps its own velocity; the value is then only stored, and velocity() does
  // not show it.
  if (btRigidBody* body = BuiltBody(record_); body != nullptr && !isKinematic) body->setLinearVelocity(ToBullet(value));
}

Vec3 Rigidbody::angularVelocity() const {
  const btRigidBody* body = BuiltBody(record_);
  return body != nullptr ? FromBullet(body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 value) {
  angularVelocity_ = value;
  if (btRigidBody* body = BuiltBody(record_); body != nullptr && !isKinematic) {
    body->setAngularVelocity(ToBullet(value));
  }
}

// Pushes of one mode add up; the modes stay apart because mass and step length enter each
// differently.
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      queuedForce_ += force;
      break;
    case ForceMode::Acceleration:
      queuedAcceleration_ += force;
      break;
    case ForceMode::Impulse:
      queuedImpulse_ += force;
      break;
    case ForceMode::VelocityChange:
      queuedVelocityChange_ += force;
      break;
  }
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  AddForce(force, mode);
  // The lever arm is taken from the pose at the time of the call, not of the step. A force (0, 10,
  // 0) applied 2 units along x from position() gives the moment (0, 0, 20).
  const Vec3 moment = Vec3::Cross(worldPoint - position(), force);
  switch (mode) {
    case ForceMode::Force:
      queuedForceMoment_ += moment;
      break;
    case ForceMode::Acceleration:
      queuedAccelerationMoment_ += moment;
      break;
    case ForceMode::Impulse:
      queuedImpulseMoment_ += moment;
      break;
    case ForceMode::VelocityChange:
      queuedVelocityChangeMoment_ += moment;
      break;
  }
}

void Rigidbody::ClearQueuedPushes() {
  queuedForce_ = queuedAcceleration_ = queuedImpulse_ = queuedVelocityChange_ = Vec3::Zero();
  queuedForceMoment_ = queuedAccelerationMoment_ = queuedImpulseMoment_ = queuedVelocityChangeMoment_ = Vec3::Zero();
}

// One slot, not a sum: a later call before the step replaces the earlier target.
void Rigidbody::MovePosition(Vec3 worldPosition) { queuedPosition_ = worldPosition; }

void Rigidbody::MoveRotation(Quat worldRotation) { queuedRotation_ = worldRotation.Normalized(); }

// After code sets the Transform, this still gives the built body's pose until the world takes the
// new one over.
Vec3 Rigidbody::position() const {
  const btRigidBody* body = BuiltBody(record_);
  return body != nullptr ? FromBullet(body->getWorldTransform().getOrigin()) : transform().position();
}

Quat Rigidbody::rotation() const {
  const btRigidBody* body = BuiltBody(record_);
  return body != nullptr ? FromBullet(body->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::OnEnable() {
  if (auto* world = scene().system<PhysicsWorld>()) world->engine().Add(*this);
}

void Rigidbody::OnDisable() {
  if (record_ != nullptr) record_->world->Remove(*this);
}

void Rigidbody::OnDestroy() { OnDisable(); }

}  // namespace fc
