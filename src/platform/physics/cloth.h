#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/vec.h"
namespace fc {
class SphereCollider;
struct ClothSphereColliderPair {
  SphereCollider* first = nullptr;
  SphereCollider* second = nullptr;
};
class Cloth : public Component {
 public:
  Vec3 externalAcceleration{};  // constant acceleration on every node, world space
  Vec3 randomAcceleration{};    // amplitude of the per-node random acceleration
  const std::vector<ClothSphereColliderPair>& sphereColliders() const { return pairs_; }
  void SetSphereColliders(std::vector<ClothSphereColliderPair> pairs) { pairs_ = std::move(pairs); }

 private:
  std::vector<ClothSphereColliderPair> pairs_;
};
}  // namespace fc
