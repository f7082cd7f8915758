#pragma once
// Adds sphere and capsule colliders to a cloth while the game runs. It keeps
// its own list of the cloth's collider pairs, copied from the cloth when the
// helper is created, and hands the whole list to the cloth on every add.

#include <vector>

#include "platform/core/component.h"
#include "platform/physics/cloth.h"

namespace fc {

class SphereCollider;

class CapeHelper : public Component {
 public:
  static constexpr const char* kTypeName = "CapeHelper";

  // The cloth the colliders are for; set by the scene before creation ends.
  Cloth* capeSim = nullptr;
  // The cloth's collider pairs as this helper knows them.
  std::vector<ClothSphereColliderPair> sphereColliderPairs;

  // Copies capeSim's current collider pairs.
  void Awake() override;

  // Appends the pair (sphere, none), or (sphereA, sphereB) for a capsule
  // between them, and hands the whole list to capeSim.
  void AddSphereCollider(SphereCollider& sphere);
  void AddCapsuleCollider(SphereCollider& sphereA, SphereCollider& sphereB);

 private:
  void HandOver();
};

}  // namespace fc
