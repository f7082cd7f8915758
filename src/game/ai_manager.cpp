#include "game/ai_manager.h"

#include <cmath>
#include <string>

#include "crew/position_tracker.h"
#include "game/level_manager.h"
#include "platform/core/analytics.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "player/player.h"
#include "ui/level_up_screen.h"
#include "ui/ui_manager.h"

namespace fc {

float AIManager::StartupRadius(size_t unitCount) {
  const float n = static_cast<float>(unitCount);
  return std::sqrt(n * (kPi / 4.0f) / kPi);
}

float AIManager::RewardPerFire(int fireKillCount) {
  if (fireKillCount <= 0) return 0.0f;
  return static_cast<float>(100 / fireKillCount);
}

void AIManager::Awake() {
  if (instance_ != nullptr) {
    scene().Destroy(gameObject());
    return;
  }
  instance_ = this;
}

void AIManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

void AIManager::Start() {
  LogInfo("radius" + FormatFloat(StartupRadius(Units.size())));

  pauseManager = PauseManager{};
  Player* player = TargetPlayer;
  pauseManager.OnGamePaused.push_back([player] { player->OnPause(); });
  pauseManager.OnGameResumed.push_back([player] { player->OnResume(); });

  _levelManager->AssignLevel(&TargetPlayer->upgradeData.FireKillDatas);
  _levelManager->AssignUpgradeLevel();
  TargetPlayer->InitializeLevelProgressData(levelData.TotalLevelProgress, levelData.LevelProgressAtFireKill,
                                            [this] { UpgradeControl(); });
}

void AIManager::AssignLevelData(const AllLevelData& data) {
  levelData = data;
  ShowUpdatedLevelData();

  const int last = static_cast<int>(floorMats.size()) - 1;
  if (last >= 0) {
    currentMaterialObject = &floorMats[static_cast<size_t>(scene().random().IntRange(0, last))];
    if (floorMesh != nullptr) floorMesh->material = currentMaterialObject->bgMaterial;
    if (cameraMain != nullptr) cameraMain->backgroundColor = currentMaterialObject->bgColor;
  }

  if (Quorvel* analytics = scene().service<Quorvel>()) {
    analytics->GameStarted(std::to_string(_levelManager->GetCurrentLevel()));
  }
}

void AIManager::ShowUpdatedLevelData() {
  if (UIManager* ui = UIManager::Instance()) {
    ui->ShowCurrentLevel(_levelManager->GetCurrentLevel(), _levelManager->GetCurrentUpgradeLevel());
  }
}

void AIManager::AssignUpgradeLevelData(const FireKillData& data) { TargetPlayer->fireKillData = data; }

void AIManager::UpgradeControl() { rewardAmount = RewardPerFire(TargetPlayer->fireKillData.fireKillCount); }

void AIManager::StartGame() {
  TargetPlayer->characterShouldStartMoving = true;
  allPositionTrackers.clear();
}

void AIManager::OnPressedNextLevel() {
  // A full count may end the new level again.
  if (UIManager* ui = UIManager::Instance(); ui != nullptr && ui->levelUpScreen != nullptr) {
    ui->levelUpScreen->ResetForNextLevel();
  }
  _levelManager->IncreaseLevel();
  _levelManager->AssignLevel(nullptr);
  TargetPlayer->InitializeLevelProgressData(levelData.TotalLevelProgress, levelData.LevelProgressAtFireKill, {});
  const int current = TargetPlayer->currentLevelProgress;
  const int total = TargetPlayer->totalLevelProgress;
  if (UIManager* ui = UIManager::Instance()) {
    const float value = total != 0 ? static_cast<float>(current) / static_cast<float>(total) : 0.0f;
    ui->SetLevelProgress(value, std::to_string(current) + "/" + std::to_string(total), false);
  }
}

void AIManager::Update() {
  if (TargetPlayer == nullptr) return;
  const Vec3 p = TargetPlayer->transform().position();
  if (topPositionMarker != nullptr) topPositionMarker->transform().setPosition({p.x, p.y, p.z + heightOffsetTop});
  if (downPositionMarker != nullptr) downPositionMarker->transform().setPosition({p.x, p.y, p.z - heightOffsetdown});
  if (rightPositionMarker != nullptr) rightPositionMarker->transform().setPosition({p.x + widthOffset, p.y, p.z});
  if (leftPositionMarker != nullptr) leftPositionMarker->transform().setPosition({p.x - widthOffset, p.y, p.z});
}

template <typename Fn>
void AIManager::ForEachStartedCrewMember(Fn&& fn) {
  // By index: a member's step may lose it from the list.
  for (size_t i = 0; i < allPositionTrackers.size(); ++i) {
    PositionTracker* member = allPositionTrackers[i];
    if (!member->friendShouldStartMoving) break;
    fn(*member);
  }
}

void AIManager::FixedUpdate() {
  if (PauseGamePlay) return;
  ForEachStartedCrewMember([](PositionTracker& m) { m.FixedUpdatePositionTracker(); });
}

void AIManager::RunALlAi() {
  ForEachStartedCrewMember([](PositionTracker& m) { m.Running(); });
}

void AIManager::StopAllAi() {
  ForEachStartedCrewMember([](PositionTracker& m) { m.Stopping(); });
}

void AIManager::EnableShoot() {
  for (PositionTracker* member : allPositionTrackers) member->gameObject().SetActive(true);
}

}  // namespace fc
