#include "player/player.h"

#include "game/ai_manager.h"
#include "game/constants.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/settings_store.h"
#include "ui/level_up_screen.h"
#include "ui/ui_manager.h"

namespace fc {

namespace {
std::string ProgressText(int current, int total) { return std::to_string(current) + "/" + std::to_string(total); }
}  // namespace

void Player::Awake() { InitializeUpgradeData(); }

void Player::InitializeUpgradeData() {
  const SettingsStore* store = scene().service<SettingsStore>();
  auto storedFloat = [&](const char* key, float fallback) {
    return store != nullptr && store->HasKey(key) ? store->GetFloat(key, fallback) : fallback;
  };
  flameDeductionAmount = storedFloat(Constants::PREFS_CURRENT_FLAME_DEDUCTION_AMOUNT, upgradeData.FireHPReductionDefault);
  flameDeductionAmountOnPowerUp = upgradeData.FireHPReductionIncremental;
  blackSkidMarkDuration = upgradeData.FireBlackSkidMarkDuration;
  blackSkidMarkFrequency = upgradeData.FireBlackSkidMarkFrequency;
  speedWaterThrow = storedFloat(Constants::PREFS_CURRENT_WATER_THROW_SPEED, upgradeData.WaterThrowDefaultSpeed());
  minSpeedWaterThrow = upgradeData.minWaterThrowSpeed;
  rateSpeedWaterThrow = upgradeData.UpgradeWaterSpeedRate();
  moveSpeed = storedFloat(Constants::PREFS_CURRENT_PLAYER_SPEED, upgradeData.moveSpeedDefault);
  powerShootIndex = store != nullptr && store->HasKey(Constants::PREFS_CURRENT_POWER_SHOOT_INDEX)
                        ? store->GetInt(Constants::PREFS_CURRENT_POWER_SHOOT_INDEX, 0)
                        : 0;
  speedIncreaseRate = upgradeData.moveSpeedIncremental;
}

void Player::InitializeLevelProgressData(int levelProgress, int killRate, const std::function<void()>& action) {
  currentLevelProgress = 0;
  levelIncreaseAtKill = killRate;
  totalLevelProgress = levelProgress;
  if (UIManager* ui = UIManager::Instance()) {
    ui->SetLevelProgress(0.0f, ProgressText(currentLevelProgress, totalLevelProgress), false);
  }
  if (action) action();
}

void Player::CharacterFreeze() {
  if (aiManager != nullptr) aiManager->PauseGamePlay = true;
  characterShouldStartMoving = false;
  LogInfo(std::string("player paused") + (aiManager != nullptr && aiManager->PauseGamePlay ? "True" : "False"));
}

void Player::OnPause() {
  CharacterFreeze();
  if (scene().time().timeScale() != 0.0f) scene().time().setTimeScale(0.0f);
}

void Player::OnResume() {
  const UIManager* ui = UIManager::Instance();
  const bool levelUpHolds = ui != nullptr && ui->levelUpScreen != nullptr && ui->levelUpScreen->virtualLevelUpScreenOn;
  if (!levelUpHolds) {
    characterShouldStartMoving = true;
    if (aiManager != nullptr) aiManager->PauseGamePlay = false;
  }
  if (scene().time().timeScale() != 1.0f) scene().time().setTimeScale(1.0f);
}

void Player::PauseTheGame() {
  if (aiManager == nullptr) return;
  ++pausecounter;
  if (pausecounter % 2 == 1) {
    aiManager->pauseManager.Resume();
  } else {
    aiManager->pauseManager.Pause();
  }
}

}  // namespace fc
