#pragma once
// A box, aligned with its object's axes. Each side scales with its axis.

#include "platform/physics/collider.h"

namespace fc {

class BoxCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "BoxCollider";

  Vec3 size{1.0f, 1.0f, 1.0f};  // full side lengths

  ColliderShape WorldShape() const override;
  std::string DimensionProblem() const override;
};

}  // namespace fc
