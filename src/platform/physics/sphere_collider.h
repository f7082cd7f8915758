#pragma once
// A sphere. The radius grows with the largest of the three scale factors.

#include "platform/physics/collider.h"

namespace fc {

class SphereCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "SphereCollider";

  float radius = 0.5f;

  ColliderShape WorldShape() const override;
  std::string DimensionProblem() const override;
};

}  // namespace fc
