#pragma once
// The screen that ends a level and leads into the next.

#include "platform/core/component.h"
#include "platform/tween/tween.h"

namespace fc {

class LevelUpScreen : public Component {
 public:
  static constexpr const char* kTypeName = "LevelUpScreen";

  // Set while the level-up flow holds the fire-fighter frozen; a resume
  // then restores the engine's time but not the fire-fighter.
  bool virtualLevelUpScreenOn = false;
  // The level-progress label's pulse, started by the HUD, killed here.
  Sequence scaleUpDownSequence;

  // The level is complete: freeze the fire-fighter, stop the crew aiming and
  // shrink every fire away. Runs once per level, however many fires go out
  // after the count is full.
  void StartLevelUpScreen();
  bool levelEnding() const { return levelEnding_; }
  // The next level has begun: a full count may end it again.
  void ResetForNextLevel() { levelEnding_ = false; }

 private:
  // One second after the fires' shrink: clears the field and shows the
  // screen.
  void OnCompleteAllFireVanished();

  bool levelEnding_ = false;
};

}  // namespace fc
