/*
 * Turns a box's side lengths and its object's world scale into the half extents of a collision
 * shape, and words the complaint for sides that are not usable numbers.
 */
#include "platform/physics/box_collider.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace fc {

ColliderShape BoxCollider::WorldShape() const {
  const Vec3 scale = transform().lossyScale();
  ColliderShape shape = PlacedShape(ColliderShape::Kind::Box);
  // Mirrored axes count by magnitude: side 2 under scale -3 gives 2 * 3 * 0.5 = 3.
  shape.halfExtents = {UsableLength(size.x) * std::fabs(scale.x) * 0.5f,
                       UsableLength(size.y) * std::fabs(scale.y) * 0.5f,
                       UsableLength(size.z) * std::fabs(scale.z) * 0.5f};
  return shape;
}

std::string BoxCollider::DimensionProblem() const {
  if (IsUsableLength(size.x) && IsUsableLength(size.y) && IsUsableLength(size.z)) return "";
  return std::string(kTypeName) + " on \"" + gameObject().name() + "\": size must be numbers >= 0, got (" +
         FormatFloat(size.x) + ", " + FormatFloat(size.y) + ", " + FormatFloat(size.z) +
         "); using their absolute values";
}

}  // namespace fc
