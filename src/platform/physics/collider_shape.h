#pragma once
// A collider's shape as it stands in the world: its pose and its dimensions
// with the object's scale applied. Queries and the physics world both work
// from this one description.

#include <cmath>

#include "platform/core/quat.h"
#include "platform/core/vec.h"

namespace fc {

struct ColliderShape {
  enum class Kind { Sphere, Box, Capsule };

  Kind kind = Kind::Sphere;
  Vec3 centre;               // world centre of the shape
  Quat rotation;             // world rotation of the shape
  float radius = 0.0f;       // sphere and capsule
  Vec3 halfExtents;          // box
  float halfSegment = 0.0f;  // capsule: half the distance between the centres of its caps
  int axis = 1;              // capsule: 0 x, 1 y, 2 z (in the shape's own frame)

  // Same dimensions (the pose may differ).
  bool SameDimensions(const ColliderShape& other) const {
    return kind == other.kind && radius == other.radius && halfExtents == other.halfExtents &&
           halfSegment == other.halfSegment && axis == other.axis;
  }
};

// A length usable for a shape: its absolute value, or 0 when it is not a
// finite number.
inline float UsableLength(float value) { return std::isfinite(value) ? std::fabs(value) : 0.0f; }
inline bool IsUsableLength(float value) { return std::isfinite(value) && value >= 0.0f; }

// The point of the shape (surface or inside) closest to point: the point
// itself when it lies inside.
Vec3 ClosestPointOnShape(const ColliderShape& shape, Vec3 point);

}  // namespace fc
