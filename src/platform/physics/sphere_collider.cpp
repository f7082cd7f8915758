/*
 * Turns the radius and the object's scale into a world sphere, and describes a radius that cannot
 * be used as it stands.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace fc {

ColliderShape SphereCollider::WorldShape() const {
  const Vec3 scale = transform().lossyScale();
  ColliderShape shape = PlacedShape(ColliderShape::Kind::Sphere);
  // Absolute values let a mirrored scale work: radius 0.5 with scale (1, -3, 2) gives 1.5.
  shape.radius = UsableLength(radius) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  return shape;
}

std::string SphereCollider::DimensionProblem() const {
  if (IsUsableLength(radius)) return "";
  // The value reported as used is the one before scaling: -2 becomes 2, NaN becomes 0.
  return std::string(kTypeName) + " on \"" + gameObject().name() + "\": radius must be a number >= 0, got " +
         FormatFloat(radius) + "; using " + FormatFloat(UsableLength(radius));
}

}  // namespace fc
