/*
 * Ties a collider to its scene: enabling adds it to the PhysicsWorld's engine, and disabling or
 * destroying removes it through record_. Shape queries start from the Transform's current pose.
 */
#include "platform/physics/collider.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace fc {

Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      // The cast relies on isRigidbody(); a disabled body is passed over and the climb continues.
      if (c->isRigidbody() && c->enabled()) return static_cast<Rigidbody*>(c.get());
    }
  }
  return nullptr;
}

Vec3 Collider::ClosestPoint(Vec3 point) const { return ClosestPointOnShape(WorldShape(), point); }

ColliderShape Collider::PlacedShape(ColliderShape::Kind kind) const {
  const Transform& t = transform();
  ColliderShape shape;
  shape.kind = kind;
  shape.centre = t.TransformPoint(center);
  shape.rotation = t.rotation();
  return shape;
}

void Collider::OnEnable() {
  if (auto* world = scene().system<PhysicsWorld>()) world->engine().Add(*this);
}

void Collider::OnDisable() {
  // No record means the collider never joined or has already left, so OnDestroy may follow
  // OnDisable.
  if (record_ != nullptr) record_->world->Remove(*this);
}

void Collider::OnDestroy() { OnDisable(); }

}  // namespace fc
