#pragma once
// The fire-fighter: the character the user steers. This part holds its
// upgrade values (loaded from the settings store), its level-progress
// counters and its pause handlers.

#include <functional>
#include <string>

#include "game/level_data.h"
#include "platform/core/component.h"

namespace fc {

class AIManager;

class Player : public Component {
 public:
  static constexpr const char* kTypeName = "Player";

  AIManager* aiManager = nullptr;  // the director (scene value)

  float turnSpeed = 10.0f;
  float moveSpeed = 8.0f;
  float speedIncreaseRate = 0.5f;
  float maxMoveSpeed = 14.0f;
  float flameDeductionAmount = 2.5f;
  float flameDeductionAmountOnPowerUp = 0.1f;
  float blackSkidMarkDuration = 0.0f;
  float blackSkidMarkFrequency = 0.0f;
  float speedWaterThrow = 0.5f;
  float minSpeedWaterThrow = 0.0f;
  float rateSpeedWaterThrow = 0.1f;
  int powerShootIndex = 0;

  UpgradeScriptable upgradeData;  // scene value
  int currentLevelProgress = 0;
  int totalLevelProgress = 0;
  int levelIncreaseAtKill = 0;
  FireKillData fireKillData;
  bool characterShouldStartMoving = false;
  int pausecounter = 0;

  const UpgradeScriptable& GlobalUpgradeData() const { return upgradeData; }
  float Speed() const { return moveSpeed; }
  // Holds the walking speed at most at maxMoveSpeed; there is no lower bound.
  void SetSpeed(float value) { moveSpeed = value < maxMoveSpeed ? value : maxMoveSpeed; }

  void Awake() override;

  // Loads the four power values from the settings store (a stored value
  // wins over the upgrade data's default) and copies the upgrade steps.
  void InitializeUpgradeData();
  void AssignUpgradeData(const FireKillData& data) { fireKillData = data; }
  // Starts the level count from 0 towards levelProgress, kills adding
  // killRate each, shows "0/<total>" and then runs action once if given.
  void InitializeLevelProgressData(int levelProgress, int killRate, const std::function<void()>& action);

  // Stops the fire-fighter in place and holds play.
  void CharacterFreeze();
  // Pause handler: freeze, then stop the engine's time.
  void OnPause();
  // Resume handler: let the fire-fighter move again (unless the level-up
  // screen holds it) and restore the engine's time.
  void OnResume();
  // Alternately fires the director's resumed and paused events, starting
  // with resumed.
  void PauseTheGame();
};

}  // namespace fc
