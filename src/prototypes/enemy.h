#pragma once
// A walker on the navigation mesh that scene data may place. The director
// counts these for its start-up radius; nothing else calls them.

#include "platform/core/component.h"

namespace fc {

class Enemy : public Component {
 public:
  static constexpr const char* kTypeName = "Enemy";

  void OnEnable() override {}
  void OnRecivedPosition(GameObject* /*obj*/) {}
};

}  // namespace fc
