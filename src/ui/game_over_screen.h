#pragma once
// The screen that ends a play-through when a fire touches the fire-fighter:
// it dies, the end is reported with the level as the score, the fires
// shrink away, the field is cleared a second later and the screen shows two
// seconds after the contact. A touch fades to black, sends the crew back,
// puts the fire-fighter back on its feet and starts the opening wave again
// on the same level.

#include "platform/core/component.h"
#include "platform/routine/routine.h"
#include "platform/tween/tween.h"

namespace fc {

class GameObject;
class Image;
class Player;

class GameOverScreen : public Component {
 public:
  static constexpr const char* kTypeName = "GameOverScreen";

  GameObject* gameOverElement = nullptr;  // the screen's visible content
  Image* blackOverlay = nullptr;          // full-screen black whose opacity fades
  bool gameOverOn = false;                // waiting for the touch
  Tween blackOverlayTween;
  int gameOvers = 0;  // game overs since the scene started, for summaries

  // One death, one game over: a contact while a game-over flow runs starts
  // nothing (otherwise two restarts would start two steering loops).
  Routine GameOverSequence(Player& player);
  bool running() const { return running_; }

  void Update() override;

 private:
  void OnCompleteAllFireVanished();
  Routine GameStartSequence();
  bool running_ = false;
};

}  // namespace fc
