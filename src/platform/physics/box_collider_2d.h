#pragma once
// A rectangle in its object's x-y plane, for bodies that move in that plane
// (Rigidbody2D). It has no thickness of its own: in the physics world it is
// a box kDepth deep along z, so that shapes in the plane meet it.

#include "platform/core/box3.h"
#include "platform/core/vec.h"
#include "platform/physics/collider.h"

namespace fc {

class BoxCollider2D : public Collider {
 public:
  static constexpr const char* kTypeName = "BoxCollider2D";
  static constexpr float kDepth = 1.0f;

  Vec2 size{1.0f, 1.0f};  // full side lengths

  // The world-space bounding box of the rectangle: its z size is 0.
  Box3 bounds() const;

  ColliderShape WorldShape() const override;
  std::string DimensionProblem() const override;
};

}  // namespace fc
