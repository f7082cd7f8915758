#pragma once
// The screen that ends a play-through when a fire touches the fire-fighter.

#include "platform/core/component.h"
#include "platform/routine/routine.h"

namespace fc {

class GameObject;
class Player;

class GameOverScreen : public Component {
 public:
  static constexpr const char* kTypeName = "GameOverScreen";

  GameObject* gameOverElement = nullptr;  // the screen's visible content
  bool gameOverOn = false;                // waiting for the touch

  // Kills the fire-fighter, reports the game's end with the saved level as
  // its score, makes the crew stop aiming, and two seconds later shows the
  // screen. Every contact starts one.
  Routine GameOverSequence(Player& player);
};

}  // namespace fc
