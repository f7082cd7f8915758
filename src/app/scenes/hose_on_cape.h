#pragma once
// Lays the cape on the hose: once the vacuum has made the spheres that ride
// along its hose (when it starts), hands each of them to the cape's helper
// as one more collider of the cloth. Created after the vacuum, so it starts
// after it.

#include "platform/core/component.h"
#include "vacuum/cape_helper.h"
#include "vacuum/vacuum.h"

namespace fc {

class HoseOnCape : public Component {
 public:
  static constexpr const char* kTypeName = "HoseOnCape";

  Vacuum* vacuum = nullptr;
  CapeHelper* cape = nullptr;

  void Start() override {
    if (vacuum == nullptr || cape == nullptr) return;
    for (SphereCollider* sphere : vacuum->hoseCapeColliders) {
      if (sphere != nullptr) cape->AddSphereCollider(*sphere);
    }
  }
};

}  // namespace fc
