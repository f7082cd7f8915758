#pragma once
// The screen that ends a level and leads into the next.

#include "platform/core/component.h"

namespace fc {

class LevelUpScreen : public Component {
 public:
  static constexpr const char* kTypeName = "LevelUpScreen";

  // Set while the level-up flow holds the fire-fighter frozen; a resume
  // then restores the engine's time but not the fire-fighter.
  bool virtualLevelUpScreenOn = false;
};

}  // namespace fc
