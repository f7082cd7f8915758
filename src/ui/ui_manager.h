#pragma once
// The heads-up display of the fire-fighting game: level and tier labels and
// the level-progress count. One per scene, reached through Instance().

#include <string>

#include "platform/core/component.h"

namespace fc {

class GameObject;
class GameOverScreen;
class HomeScreen;
class LevelUpScreen;
class TextLabel;

class UIManager : public Component {
 public:
  static constexpr const char* kTypeName = "UIManager";

  static UIManager* Instance() { return instance_; }

  TextLabel* levelProgressText = nullptr;     // kills so far "/" kills needed
  TextLabel* levelText = nullptr;             // "LVL <tier>"
  TextLabel* levelText1 = nullptr;            // "Stage <level>"
  TextLabel* levelTextInPausePanel = nullptr;  // "LVL <tier>" on the upgrade panel
  LevelUpScreen* levelUpScreen = nullptr;
  GameOverScreen* gameOverScreen = nullptr;
  HomeScreen* homeScreen = nullptr;
  GameObject* gamePlayScreen = nullptr;  // the HUD's root
  bool shouldShowLevelUp = true;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowCurrentLevel(int level, int upgradeLevel);
  // Shows text on the level-progress label; value is not used.
  void SetLevelProgress(float value, const std::string& text, bool shouldAnimate);

 private:
  static inline UIManager* instance_ = nullptr;
};

}  // namespace fc
