#pragma once
// A capsule along one of its object's axes. height is the full length, caps
// included; a height below twice the radius gives a sphere. The height scales
// with the axis's scale factor, the radius with the larger of the other two.

#include "platform/physics/collider.h"

namespace fc {

class CapsuleCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "CapsuleCollider";

  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  // 0 x, 1 y, 2 z

  ColliderShape WorldShape() const override;
  std::string DimensionProblem() const override;
};

}  // namespace fc
