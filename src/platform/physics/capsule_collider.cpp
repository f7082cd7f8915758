/*
 * Turns a capsule's fields and its object's scale into the world-space shape, and words a
 * complaint about the first unusable field. Both methods fall back to the same values, so the
 * message names what the shape is built with.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace fc {

namespace {

constexpr int kDefaultDirection = 1;

bool ValidDirection(int direction) { return direction >= 0 && direction <= 2; }

float Axis(Vec3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

}  // namespace

ColliderShape CapsuleCollider::WorldShape() const {
  const Vec3 scale = transform().lossyScale();
  const int axis = ValidDirection(direction) ? direction : kDefaultDirection;
  const Vec3 absScale{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  // (axis + 1) % 3 and (axis + 2) % 3 are the two axes across the capsule; for axis 2 they are 0
  // and 1.
  const float radiusScale = std::max(Axis(absScale, (axis + 1) % 3), Axis(absScale, (axis + 2) % 3));
  ColliderShape shape = PlacedShape(ColliderShape::Kind::Capsule);
  shape.axis = axis;
  shape.radius = UsableLength(radius) * radiusScale;
  const float length = UsableLength(height) * Axis(absScale, axis);
  // At scale 1, radius 0.5 and height 2 give 0.5; height 0.8 gives -0.1, raised to 0.
  shape.halfSegment = std::max(0.0f, length * 0.5f - shape.radius);
  return shape;
}

std::string CapsuleCollider::DimensionProblem() const {
  const std::string where = std::string(kTypeName) + " on \"" + gameObject().name() + "\": ";
  if (!IsUsableLength(radius)) {
    return where + "radius must be a number >= 0, got " + FormatFloat(radius) + "; using " +
           FormatFloat(UsableLength(radius));
  }
  if (!IsUsableLength(height)) {
    return where + "height must be a number >= 0, got " + FormatFloat(height) + "; using " +
           FormatFloat(UsableLength(height));
  }
  // The 1 in the message is literal text and must change along with kDefaultDirection.
  if (!ValidDirection(direction)) {
    return where + "direction must be 0 (x), 1 (y) or 2 (z), got " + FormatInt(direction) + "; using 1";
  }
  return "";
}

}  // namespace fc
