#pragma once
// A marker component for shot objects; it has no behaviour of its own.

#include "platform/core/component.h"

namespace fc {

class Bullet : public Component {
 public:
  static constexpr const char* kTypeName = "Bullet";

  void Start() override {}
  void Update() override {}
};

}  // namespace fc
