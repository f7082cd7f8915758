#pragma once
// The heads-up display of the fire-fighting game and the owner of the
// upgrade panel: level and tier labels, the level-progress count with its
// pulse, and the upgrade bar. A full bar raises the tier, fills the panel's
// buttons with distinct powers, slides the panel in and pauses play; a
// button applies its power, writes the settings store and slides the panel
// out. The panel's buttons take touches only while play is paused for the
// offer, so a tap given while the panel slides in or out picks nothing.
// One per scene, reached through Instance().

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/routine/routine.h"
#include "ui/power_object.h"

namespace fc {

class Animator;
class FloatingJoystick;
class GameObject;
class GameOverScreen;
class HomeScreen;
class LevelUpScreen;
class Slider;
class TextLabel;

class UIManager : public Component {
 public:
  static constexpr const char* kTypeName = "UIManager";
  static const int PauseOut;  // "pauseOut"
  static const int PauseIn;   // "pauseIn"

  static UIManager* Instance() { return instance_; }

  Slider* progressSlider = nullptr;               // the upgrade bar, 0..1
  GameObject* confettiFx = nullptr;               // shown while the level-progress label pulses
  std::vector<ButtonObject> resumePowerButton;    // the panel's buttons; no more than powers
  Animator* pausePanelUpgradeAnimator = nullptr;  // triggers "pauseIn" and "pauseOut"
  // At least four; the first four are, in order, more water streams, more
  // damage, faster water, faster walking.
  std::vector<PowerObject> availablePowers;
  TextLabel* levelProgressText = nullptr;      // kills so far "/" kills needed
  Slider* stageProgressSlider = nullptr;       // the same count as a bar, 0..1
  TextLabel* levelText = nullptr;              // "LVL <tier>"
  TextLabel* levelText1 = nullptr;             // "Stage <level>"
  TextLabel* levelTextInPausePanel = nullptr;  // "LVL <tier>" on the upgrade panel
  LevelUpScreen* levelUpScreen = nullptr;
  HomeScreen* homeScreen = nullptr;
  GameObject* gamePlayScreen = nullptr;  // the HUD's root
  GameOverScreen* gameOverScreen = nullptr;
  bool shouldShowLevelUp = true;
  GameObject* charUpgradeEffect = nullptr;      // restarted when an upgrade is offered
  std::vector<PowerObject> randomPowerObjects;  // the draw pile while the buttons are filled
  // "Paused" over the frozen picture while the window has no focus.
  GameObject* focusPausedScreen = nullptr;
  // The on-screen joystick: switched off (hidden, not steering) while a
  // screen covers play.
  FloatingJoystick* joystick = nullptr;
  int upgradeTiersGained = 0;               // full bars since the scene started, for summaries
  std::vector<std::string> upgradesChosen;  // the powers pressed, in order, for summaries

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // The title, the upgrade panel (from the start of its slide in to the end
  // of its slide out), the level-up or game-over screen, or the black fade
  // is over the field of play.
  bool ScreenCoversPlay() const;

  void ShowCurrentLevel(int level, int upgradeLevel);
  // Shows or hides focusPausedScreen; the game itself is held by the
  // window, which stops stepping it.
  void ShowFocusPaused(bool paused);
  // Shows text on the level-progress label and value (0..1) on the stage
  // bar; with shouldAnimate the label
  // pulses (and confetti shows) until the level-up screen kills the pulse.
  // A new pulse replaces a running one, so no pulse outlives the level.
  void SetLevelProgress(float value, const std::string& text, bool shouldAnimate);
  // Tweens the upgrade bar to value; a full bar starts the upgrade offer.
  Routine SetProgress(float value);

  // The four power handlers; powerName is not used.
  void OnSelectedWaterStream(const std::string& powerName);
  void OnSelectedDamageIncrease(const std::string& powerName);
  void OnSelectedWaterShootSpeedIncrease(const std::string& powerName);
  void OnSelectedPlayerSpeedIncrease(const std::string& powerName);
  // Slides the panel out; its animation's end resumes play.
  void InvokeResume();

 private:
  void FillPanel();
  void ResetBar();
  void SetPanelButtonsInteractable(bool interactable);

  // Set when a power is chosen after the panel was filled: a choice made
  // while the panel was still sliding in means play must not pause after it
  // (nothing would resume it).
  bool powerChosen_ = false;

  // One per thread: headless runs of the game may play side by side.
  static inline thread_local UIManager* instance_ = nullptr;
};

}  // namespace fc
