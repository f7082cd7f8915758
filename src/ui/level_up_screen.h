#pragma once
// The screen that ends a level and leads into the next: the fire-fighter
// freezes, the fires shrink away, and a second later the field is cleared
// and the screen shows the finished level, a bar filling in half a second
// and the next level. A touch fades to black, moves to the next level,
// sends the crew back, fades in and starts the new level's opening wave.

#include <functional>

#include "platform/core/component.h"
#include "platform/routine/routine.h"
#include "platform/tween/tween.h"

namespace fc {

class GameObject;
class Image;
class Slider;
class Player;
class Scene;
class TextLabel;

class LevelUpScreen : public Component {
 public:
  static constexpr const char* kTypeName = "LevelUpScreen";

  TextLabel* prevLevelTxt = nullptr;  // the level just finished
  TextLabel* nextLevelTxt = nullptr;  // the next level, once the bar is full
  Slider* slider = nullptr;
  Tween sliderTween;
  GameObject* levelUpElement = nullptr;  // the screen's visible content
  Image* blackOverlay = nullptr;         // full-screen black whose opacity fades
  Tween blackOverlayTween;
  // The level-progress label's pulse, started by the HUD, killed here.
  Sequence scaleUpDownSequence;
  bool isLevelUpScreenOn = false;  // waiting for the touch
  // Set while the level-up flow holds the fire-fighter frozen; a resume
  // then restores the engine's time but not the fire-fighter.
  bool virtualLevelUpScreenOn = false;
  int levelUps = 0;  // levels completed since the scene started, for summaries

  // The level is complete: freeze the fire-fighter, stop the crew aiming and
  // shrink every fire away. Runs once per level, however many fires go out
  // after the count is full.
  void StartLevelUpScreen();
  bool levelEnding() const { return levelEnding_; }
  // From the level's end until the next level's play resumes: the flow
  // holds the fire-fighter, and only its own resume lets it go.
  bool flowRunning() const { return flowRunning_; }
  // The next level has begun: a full count may end it again.
  void ResetForNextLevel() { levelEnding_ = false; }

  void OnEnable() override;
  void Update() override;

 private:
  // One second after the fires' shrink: clears the field and shows the
  // screen.
  void OnCompleteAllFireVanished();
  Routine BlackOverlaySequence();
  Tween FadeOverlay(float to);

  bool levelEnding_ = false;
  bool flowRunning_ = false;
};

// Puts the fires of the director's lists back in their pools and the groups
// in theirs, so that nothing handed out is lost when a level ends or a run
// restarts.
void ReturnFieldToPools();

// The end of a level or a run, shared by both screens: the crew stops
// aiming; every listed fire shrinks away (the last one calls onAllVanished a
// second later; false when there was no fire to call it); and, once they
// have vanished, the field is cleared and the saved powers read again.
void EndAllShots();
bool ShrinkAllFires(Player& player, const std::function<void()>& onAllVanished);
void ClearFieldAfterEnd(Scene& scene);

}  // namespace fc
