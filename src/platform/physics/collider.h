#pragma once
// Base of the collision shapes a scene object carries. A collider takes part
// in the physics world while it is enabled and its object is active: it
// joins in OnEnable and leaves in OnDisable (deactivation, destruction).
// Leaving is silent: the colliders it was touching get no exit call.
//
// A collider belongs to the nearest enabled Rigidbody on its own object or
// an ancestor (attachedRigidbody). Solid colliders of a body make up its
// shape; a collider with no Rigidbody above it is static and is moved to its
// Transform's pose before every physics step, so static colliders and
// triggers may be moved by code.
//
// Triggers have no physical response: they report OnTriggerEnter /
// OnTriggerExit. Two solid colliders report OnCollisionEnter. Events go to
// the components of the collider's object and, when its Rigidbody sits on an
// ancestor, to the components of the Rigidbody's object too (see
// PhysicsWorld for the rules of who meets whom).
//
// The object's lossy scale applies to the shape and to center. ClosestPoint
// and OverlapSphere test the exact shapes; contacts with spheres and
// capsules see box edges rounded by up to 0.04 (the physics library's
// collision margin).

#include <string>

#include "platform/core/component.h"
#include "platform/core/vec.h"
#include "platform/physics/collider_shape.h"

namespace fc {

class Rigidbody;
class BulletWorld;
struct ColliderRecord;

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center;  // offset of the shape in the object's local space

  // Nearest enabled Rigidbody on this object or an ancestor, or nullptr.
  Rigidbody* attachedRigidbody() const;
  // Closest point of the collider (surface or inside) to point, from the
  // Transform's current pose; the point itself when it lies inside.
  Vec3 ClosestPoint(Vec3 point) const;
  // The shape with the Transform's current pose and scale applied.
  virtual ColliderShape WorldShape() const = 0;
  // A one-line description of a bad dimension (negative, not finite, out of
  // range), or "" when the dimensions are usable. The world reports it once
  // and uses the corrected value WorldShape gives.
  virtual std::string DimensionProblem() const = 0;

  // Overrides in derived components must call these.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // A shape of the kind at center, with the Transform's pose; the collider
  // fills in its sizes.
  ColliderShape PlacedShape(ColliderShape::Kind kind) const;

 private:
  friend class BulletWorld;
  ColliderRecord* record_ = nullptr;  // set while the collider is in a world
};

}  // namespace fc
