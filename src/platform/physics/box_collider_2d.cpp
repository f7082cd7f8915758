/*
 * Gives a rectangle two forms: a world-space bounding box around its four rotated corners, and a
 * box shape with a fixed depth for the physics world. Both take their x and y sides from size
 * times the absolute world scale.
 */
#include "platform/physics/box_collider_2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace fc {

Box3 BoxCollider2D::bounds() const {
  const Transform& t = transform();
  const Vec3 scale = t.lossyScale();
  const float halfX = UsableLength(size.x) * std::fabs(scale.x) * 0.5f;
  const float halfY = UsableLength(size.y) * std::fabs(scale.y) * 0.5f;
  // The four corners in the world; the box around them.
  constexpr float kFar = std::numeric_limits<float>::infinity();
  // Starts inside out, so the first corner replaces both ends on each axis.
  Vec3 lo{kFar, kFar, kFar};
  Vec3 hi{-kFar, -kFar, -kFar};
  const Vec3 centre = t.TransformPoint(center);
  const Quat rotation = t.rotation();
  for (float sx : {-1.0f, 1.0f}) {
    for (float sy : {-1.0f, 1.0f}) {
      // The half sides already carry the scale, so the corner offset is only rotated. A 2 by 2
      // rectangle turned 45 degrees about z reaches about 1.414 from its centre along x and y.
      const Vec3 corner = centre + rotation * Vec3{sx * halfX, sy * halfY, 0.0f};
      lo = {std::min(lo.x, corner.x), std::min(lo.y, corner.y), std::min(lo.z, corner.z)};
      hi = {std::max(hi.x, corner.x), std::max(hi.y, corner.y), std::max(hi.z, corner.z)};
    }
  }
  return Box3((lo + hi) * 0.5f, hi - lo);
}

ColliderShape BoxCollider2D::WorldShape() const {
  const Vec3 scale = transform().lossyScale();
  ColliderShape shape = PlacedShape(ColliderShape::Kind::Box);
  // The depth ignores the object's z scale.
  shape.halfExtents = {UsableLength(size.x) * std::fabs(scale.x) * 0.5f,
                       UsableLength(size.y) * std::fabs(scale.y) * 0.5f, kDepth * 0.5f};
  return shape;
}

std::string BoxCollider2D::DimensionProblem() const {
  if (IsUsableLength(size.x) && IsUsableLength(size.y)) return "";
  return std::string(kTypeName) + " on \"" + gameObject().name() + "\": size must be numbers >= 0, got (" +
         FormatFloat(size.x) + ", " + FormatFloat(size.y) + "); using their absolute values";
}

}  // namespace fc
