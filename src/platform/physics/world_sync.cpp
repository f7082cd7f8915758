// The half of BulletWorld that mirrors the components into Bullet before a
// step and writes the dynamic bodies back after it.

#include <cmath>
#include <cstdint>

#include "platform/core/bit_cast.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/bullet_cloth.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/bullet_shapes.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/cloth.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace fc {

namespace {

// Stands in for a mass field that is not a finite number above zero. It also gives a new dynamic
// body a provisional mass, because Bullet would treat a body built with mass 0 as static.
constexpr float kFallbackMass = 1.0f;

bool Frozen(const Rigidbody& body, RigidbodyConstraints flag) {
  return HasConstraints(body.effectiveConstraints(), flag);
}

// 0 for a frozen axis and 1 for a free one, so FreezePositionY alone gives (1, 0, 1).
// SyncBodyMotion multiplies velocities by it, and WriteBackDynamicBodies uses it to pick the
// coordinates to restore.
btVector3 LinearFactor(const Rigidbody& body) {
  return {Frozen(body, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
          Frozen(body, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
          Frozen(body, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

// The same scheme for spin. No rotation is restored after the step, so frozen rotation rests on
// this factor alone.
btVector3 AngularFactor(const Rigidbody& body) {
  return {Frozen(body, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
          Frozen(body, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
          Frozen(body, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

// Compares bits because a NaN mass is not == to itself: with == it would rerun UpdateMass at each
// step.
bool SameBits(float a, float b) { return BitCast<std::uint32_t>(a) == BitCast<std::uint32_t>(b); }

// Pose of a collider shape in its body's frame (the body's Transform pose).
btTransform LocalPose(const BodyRecord& owner, const ColliderShape& shape) {
  const Transform& t = owner.rigidbody->transform();
  // Undoes the body's translation, then its rotation. With an unrotated body at (1, 0, 0), a shape
  // centred at (3, 0, 0) gets the local centre (2, 0, 0).
  const Quat inverse = t.rotation().Inverse();
  return ToBullet(inverse * (shape.centre - t.position()), (inverse * shape.rotation).Normalized());
}

// Searched anew at each use: Bullet moves the last child into the place of a removed one, so a
// remembered index could go stale. Gives -1 when the shape is not a child.
int ChildIndex(const btCompoundShape& compound, const btCollisionShape* shape) {
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    if (compound.getChildShape(i) == shape) return i;
  }
  return -1;
}

}  // namespace

// The order matters. Queued moves must reach the Transforms before SyncBodies reads them,
// colliders can only attach to bodies that are already built, and SyncBodyMotion needs the final
// compounds for mass and inertia. Poses are written back before UpdateContacts, so callbacks see
// the Transforms as they are after the step.
void BulletWorld::Step(Scene& scene, float dt) {
  JoinWaiting(scene);
  ApplyQueuedMoves();
  SyncBodies();
  SyncColliders();
  SyncBodyMotion(dt);
  PrepareCloths(scene, dt);
  // Exactly one step of dt: no substeps, no interpolation.
  world_->stepSimulation(dt, 0, dt);
  WriteBackDynamicBodies();
  FinishCloths(dt);
  UpdateContacts();
}

// Does its work on the first step only; components enabled after that are not picked up here.
void BulletWorld::JoinWaiting(Scene& scene) {
  if (joinedScene_) return;
  joinedScene_ = true;
  for (Rigidbody* body : scene.FindAll<Rigidbody>()) {
    if (body->isActiveAndEnabled()) Add(*body);
  }
  for (Collider* collider : scene.FindAll<Collider>()) {
    if (collider->isActiveAndEnabled()) Add(*collider);
  }
  for (Cloth* cloth : scene.FindAll<Cloth>()) {
    if (cloth->isActiveAndEnabled()) Add(*cloth);
  }
}

// Goes through the Transform, so SyncBodies treats a queued move like any other: a kinematic body
// sweeps there, a dynamic one is placed there. The queue is emptied, so a move counts for one
// step.
void BulletWorld::ApplyQueuedMoves() {
  for (const auto& record : bodies_) {
    Rigidbody& body = *record->rigidbody;
    if (body.queuedPosition_) body.transform().setPosition(*body.queuedPosition_);
    if (body.queuedRotation_) body.transform().setRotation(*body.queuedRotation_);
    body.queuedPosition_.reset();
    body.queuedRotation_.reset();
  }
}

void BulletWorld::SyncBodies() {
  for (const auto& recordPtr : bodies_) {
    BodyRecord& record = *recordPtr;
    Rigidbody& body = *record.rigidbody;
    // Colliders go first, while the compound that holds their child shapes still exists. Tearing
    // them down clears their built flag, so SyncColliders builds them again later in the same
    // step.
    if (record.body && body.isKinematic != record.builtKinematic) {
      // Bullet wants a body re-added when it changes kind.
      for (auto& collider : colliders_) {
        if (collider->body == &record) TearDownCollider(*collider);
      }
      // Saved before the Bullet body is destroyed; BuildBody reads these fields back, so the
      // motion survives the change of kind.
      body.velocity_ = FromBullet(record.body->getLinearVelocity());
      body.angularVelocity_ = FromBullet(record.body->getAngularVelocity());
      DestroyBody(record);
    }
    // Covers new records as well as bodies just destroyed above. BuildBody records the pose it
    // used, so a fresh body does not count as moved below.
    if (!record.body) BuildBody(record);

    const Vec3 position = body.transform().position();
    const Quat rotation = body.transform().rotation();
    if (record.builtKinematic) {
      // Bullet derives the kinematic velocity from this move.
      record.body->setWorldTransform(ToBullet(position, rotation));
    } else if (position != record.writtenPosition || rotation != record.writtenRotation) {
      // Code set the Transform: place the body there.
      record.body->setCenterOfMassTransform(ToBullet(position, rotation));
      record.writtenPosition = position;
      record.writtenRotation = rotation;
    }
  }
}

// The compound starts empty and is filled by SyncColliders, which is why the mass set here is
// provisional.
void BulletWorld::BuildBody(BodyRecord& record) {
  Rigidbody& body = *record.rigidbody;
  const bool kinematic = body.isKinematic;
  const Vec3 position = body.transform().position();
  const Quat rotation = body.transform().rotation();

  record.compound = std::make_unique<btCompoundShape>(true, 0);
  // Without a motion state, poses are set on and read from the body's world transform directly.
  btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : kFallbackMass, nullptr, record.compound.get(),
                                                btVector3(0, 0, 0));
  info.m_startWorldTransform = ToBullet(position, rotation);
  // SyncBodyMotion applies drag itself, so Bullet must not damp the velocities a second time.
  info.m_linearDamping = 0;
  info.m_angularDamping = 0;
  record.body = std::make_unique<btRigidBody>(info);
  btRigidBody& b = *record.body;
  b.setUserIndex(kBodyObjectTag);
  b.setUserPointer(&record);
  if (kinematic) {
    // Bullet marks a body of mass 0 as static when it is constructed; that flag has to go for the
    // body to be purely kinematic.
    b.setCollisionFlags((b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                        btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  // Keeps the world from overwriting the body's own gravity when it is added; SyncBodyMotion sets
  // that from useGravity.
  b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // Sleeping bodies would miss trigger contacts; our worlds are small.
  b.forceActivationState(DISABLE_DEACTIVATION);
  b.setLinearVelocity(ToBullet(body.velocity_));
  b.setAngularVelocity(ToBullet(body.angularVelocity_));
  const int group = kinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
  world_->addRigidBody(&b, group, btBroadphaseProxy::AllFilter);

  record.builtKinematic = kinematic;
  record.massDirty = true;
  record.writtenPosition = position;
  record.writtenRotation = rotation;
}

// The body leaves the world before it is freed, and the compound goes last because the body holds
// a bare pointer to it. Does no harm on a record without a body.
void BulletWorld::DestroyBody(BodyRecord& record) {
  if (record.body) world_->removeRigidBody(record.body.get());
  record.body.reset();
  record.compound.reset();
}

void BulletWorld::SyncColliders() {
  for (const auto& recordPtr : colliders_) {
    ColliderRecord& record = *recordPtr;
    Collider& collider = *record.collider;
    const ColliderShape shape = collider.WorldShape();
    const Rigidbody* attached = collider.attachedRigidbody();
    // An attached body counts as owner only once its Bullet body exists. Until then the collider
    // is built as static, and the change of owner rebuilds it later.
    BodyRecord* owner =
        attached != nullptr && attached->record_ != nullptr && attached->record_->body ? attached->record_ : nullptr;
    // These differences need a full rebuild; a mere change of pose is handled below without one.
    // TearDownCollider accepts a record that was never built.
    if (!record.built || owner != record.body || collider.isTrigger != record.builtAsTrigger ||
        collider.gameObject().layer() != record.builtLayer || !shape.SameDimensions(record.builtShape)) {
      TearDownCollider(record);
      BuildCollider(record, owner, shape);
      continue;
    }
    if (record.object) {
      if (shape.centre != record.builtShape.centre || shape.rotation != record.builtShape.rotation) {
        const btTransform pose = ToBullet(shape.centre, shape.rotation);
        record.object->setWorldTransform(pose);
        record.object->setInterpolationWorldTransform(pose);
      }
    } else {
      btCompoundShape& compound = *record.body->compound;
      const int index = ChildIndex(compound, record.shape.get());
      // A collider that moves along with its body keeps its local pose. If the local pose changes,
      // the compound's mass is spread differently, so the inertia must be computed again.
      const btTransform local = LocalPose(*record.body, shape);
      if (index >= 0 && !(compound.getChildTransform(index) == local)) {
        compound.updateChildTransform(index, local, true);
        record.body->massDirty = true;
      }
    }
    // Remembers the pose just pushed, which the next step compares against.
    record.builtShape = shape;
  }
}

void BulletWorld::BuildCollider(ColliderRecord& record, BodyRecord* owner, const ColliderShape& shape) {
  Collider& collider = *record.collider;
  // Reported once per record, so rebuilds do not repeat the line. The collider is built all the
  // same.
  if (!record.problemReported) {
    const std::string problem = collider.DimensionProblem();
    if (!problem.empty()) {
      LogError(problem);
      record.problemReported = true;
    }
  }
  record.shape = MakeBulletShape(shape);
  record.shape->setUserIndex(kColliderShapeTag);
  // Bullet keeps this bare pointer, so the record must stay at its address while the shape exists.
  record.shape->setUserPointer(&record);
  record.body = owner;
  record.builtAsTrigger = collider.isTrigger;
  record.builtLayer = collider.gameObject().layer();
  record.builtShape = shape;
  record.built = true;

  if (owner != nullptr && !collider.isTrigger) {
    // A solid collider gets no Bullet object of its own: it collides as part of the body, so
    // nothing more is added to the world.
    owner->compound->addChildShape(LocalPose(*owner, shape), record.shape.get());
    owner->massDirty = true;
    return;
  }
  record.object = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *record.object;
  object.setCollisionShape(record.shape.get());
  int flags = object.getCollisionFlags();
  // Contacts are still found for a trigger, but the solver does not push anything apart.
  if (collider.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // A body's trigger is kinematic because SyncColliders moves it after its owner; a collider
  // without a body stays static.
  flags |= owner != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  object.setCollisionFlags(flags);
  object.setUserIndex(kColliderObjectTag);
  object.setUserPointer(&record);
  object.forceActivationState(DISABLE_DEACTIVATION);
  const btTransform pose = ToBullet(shape.centre, shape.rotation);
  object.setWorldTransform(pose);
  object.setInterpolationWorldTransform(pose);
  const int group = owner != nullptr ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::StaticFilter;
  world_->addCollisionObject(&object, group, btBroadphaseProxy::AllFilter);
}

// Undoes whichever way BuildCollider took. The shape is freed last, since the object or the
// compound points to it until removed.
void BulletWorld::TearDownCollider(ColliderRecord& record) {
  if (record.object) {
    world_->removeCollisionObject(record.object.get());
    record.object.reset();
  } else if (record.body != nullptr && record.body->compound && record.shape) {
    record.body->compound->removeChildShape(record.shape.get());
    record.body->massDirty = true;
  }
  record.shape.reset();
  record.built = false;
  record.body = nullptr;
}

void BulletWorld::UpdateMass(BodyRecord& record) {
  Rigidbody& body = *record.rigidbody;
  float mass = body.mass;
  if (!std::isfinite(mass) || mass <= 0.0f) {
    if (!record.problemReported) {
      LogError("Rigidbody on \"" + body.gameObject().name() + "\": mass must be a number > 0, got " +
               FormatFloat(mass) + "; using " + FormatFloat(kFallbackMass));
      record.problemReported = true;
    }
    mass = kFallbackMass;
  }
  // The inertia follows from the child shapes, so this must run after SyncColliders has brought
  // the compound up to date.
  record.body->setMassProps(mass, CompoundInertia(*record.compound, mass));
  // setMassProps changes the local inertia; this refreshes the world-space tensor, which
  // SyncBodyMotion reads right afterwards.
  record.body->updateInertiaTensor();
  record.massDirty = false;
  // Keeps the raw field, not the fallback: a mass of -2 is applied as 1 but remembered as -2, so
  // the next step sees no change.
  record.appliedMassInput = body.mass;
}

void BulletWorld::SyncBodyMotion(float dt) {
  for (const auto& recordPtr : bodies_) {
    BodyRecord& record = *recordPtr;
    Rigidbody& body = *record.rigidbody;
    btRigidBody& b = *record.body;
    if (record.builtKinematic) {
      body.ClearQueuedPushes();
      continue;
    }
    if (record.massDirty || !SameBits(body.mass, record.appliedMassInput)) UpdateMass(record);
    const float inverseMass = b.getInvMass();

    Vec3 velocity = FromBullet(b.getLinearVelocity());
    // Forces and accelerations act over dt, impulses and velocity changes at once. With mass 2 and
    // dt 0.02, a force of 10 adds 10 * 0.5 * 0.02 = 0.1 to the velocity, an impulse of 10 adds 5.
    velocity += (body.queuedForce_ * inverseMass + body.queuedAcceleration_) * dt;
    velocity += body.queuedImpulse_ * inverseMass + body.queuedVelocityChange_;
    Vec3 spin = FromBullet(b.getAngularVelocity());
    // The off-centre pushes as one angular impulse: the modes that ignore
    // the mass for the linear part stand for an impulse of mass x push.
    const float massScale = inverseMass > 0.0f ? 1.0f / inverseMass : 0.0f;
    const Vec3 angularImpulse = (body.queuedForceMoment_ + body.queuedAccelerationMoment_ * massScale) * dt +
                                body.queuedImpulseMoment_ + body.queuedVelocityChangeMoment_ * massScale;
    if (angularImpulse != Vec3::Zero()) spin += FromBullet(b.getInvInertiaTensorWorld() * ToBullet(angularImpulse));
    body.ClearQueuedPushes();
    // Negative or non-finite drag counts as none.
    const float drag = std::isfinite(body.drag) ? std::max(0.0f, body.drag) : 0.0f;
    const float angularDrag = std::isfinite(body.angularDrag) ? std::max(0.0f, body.angularDrag) : 0.0f;
    // Dividing instead of subtracting means large drag slows the body towards zero without
    // reversing it. Drag 1 at dt 0.02 leaves 1 / 1.02, about 98 percent.
    velocity *= 1.0f / (1.0f + drag * dt);
    spin *= 1.0f / (1.0f + angularDrag * dt);

    const btVector3 linearFactor = LinearFactor(body);
    const btVector3 angularFactor = AngularFactor(body);
    // The factors stop the solver from pushing along frozen axes; multiplying the velocities below
    // removes motion the body already had there.
    b.setLinearFactor(linearFactor);
    b.setAngularFactor(angularFactor);
    b.setLinearVelocity(ToBullet(velocity) * linearFactor);
    b.setAngularVelocity(ToBullet(spin) * angularFactor);
    // Bullet adds gravity during the step, so it comes after the drag above and is not part of the
    // velocity saved below.
    b.setGravity(body.useGravity ? ToBullet(gravity_) : btVector3(0, 0, 0));

    // Saved now because the solver changes the velocity on impact; VelocityOf reports this value
    // for dynamic bodies.
    record.velocityBeforeStep = FromBullet(b.getLinearVelocity());
    record.originBeforeStep = b.getWorldTransform().getOrigin();
  }
}

void BulletWorld::WriteBackDynamicBodies() {
  for (const auto& recordPtr : bodies_) {
    BodyRecord& record = *recordPtr;
    // A kinematic body's Transform is the source of its pose, not a result.
    if (record.builtKinematic) continue;
    Rigidbody& body = *record.rigidbody;
    btRigidBody& b = *record.body;
    btTransform pose = b.getWorldTransform();
    const btVector3 factor = LinearFactor(body);
    if (factor != btVector3(1, 1, 1)) {
      // Frozen coordinates stay exactly where they were.
      btVector3 origin = pose.getOrigin();
      for (int axis = 0; axis < 3; ++axis) {
        if (factor[axis] == 0.0f) origin[axis] = record.originBeforeStep[axis];
      }
      pose.setOrigin(origin);
      b.setWorldTransform(pose);
      b.setInterpolationWorldTransform(pose);
    }
    Transform& t = body.transform();
    t.setPosition(FromBullet(pose.getOrigin()));
    t.setRotation(FromBullet(pose.getRotation()));
    // Read back from the Transform so that the exact comparison in SyncBodies finds no difference
    // unless code moved it.
    record.writtenPosition = t.position();
    record.writtenRotation = t.rotation();
  }
}

void BulletWorld::PrepareCloths(Scene& scene, float dt) {
  // Written this way, the test also refuses a NaN dt. FinishCloths applies the same test, so
  // BeforeStep and AfterStep stay paired.
  if (cloths_.empty() || !(dt > 0.0f)) return;
  // Soft bodies take their gravity from the world's soft-body information.
  world_->getWorldInfo().m_gravity = ToBullet(gravity_);
  for (auto& cloth : cloths_) cloth->BeforeStep(dt, scene.random());
}

void BulletWorld::FinishCloths(float dt) {
  if (!(dt > 0.0f)) return;
  for (auto& cloth : cloths_) cloth->AfterStep(dt);
}

}  // namespace fc
