#include "ui/level_up_screen.h"

#include <algorithm>
#include <functional>

#include "crew/position_tracker.h"
#include "fire/flame_object.h"
#include "game/ai_manager.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/particles/particle_system.h"
#include "fire/black_skid_mark.h"
#include "crew/enemy_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "player/player.h"

namespace fc {

void LevelUpScreen::StartLevelUpScreen() {
  if (levelEnding_) return;
  AIManager* director = AIManager::Instance();
  if (director == nullptr || director->TargetPlayer == nullptr) return;
  levelEnding_ = true;
  virtualLevelUpScreenOn = true;
  Player& player = *director->TargetPlayer;
  player.CharacterFreeze();
  for (PositionTracker* member : director->allPositionTrackers) {
    member->isShootingEnemy = false;
    member->currentClosestEnemy = nullptr;
    member->ShootRoutineHolder.reset();
  }
  const std::vector<FlameObject*> fires = director->generatedFlameObjects;
  for (size_t i = 0; i < fires.size(); ++i) {
    FlameObject* fire = fires[i];
    const bool last = i + 1 == fires.size();
    fire->FlameStateOnLevelProgress(last ? std::function<void()>([this] { OnCompleteAllFireVanished(); })
                                         : std::function<void()>{});
    if (fire->collider != nullptr) fire->collider->setEnabled(false);
    if (fire->blackSkidMarkFx != nullptr && fire->blackSkidMarkFx->particleBlack != nullptr) {
      fire->blackSkidMarkFx->particleBlack->main().loop = false;
    }
    std::erase(player.allNearEnemies, &fire->gameObject());
    for (PositionTracker* member : director->allPositionTrackers) std::erase(member->allNearEnemies, &fire->gameObject());
  }
}

void LevelUpScreen::OnCompleteAllFireVanished() {
  LogInfo("level up screen enabled");
  gameObject().SetActive(true);
  AIManager* director = AIManager::Instance();
  if (director == nullptr) return;
  for (EnemyObject* civilian : director->generatedEnemyObjects) civilian->SwitchOffFriend();
  auto marksOff = [](const std::vector<FlameObject*>& fires) {
    for (FlameObject* fire : fires) {
      if (fire->blackSkidMarkFx != nullptr) fire->blackSkidMarkFx->gameObject().SetActive(false);
    }
  };
  marksOff(director->shootedFlameObjects);
  marksOff(director->generatedFlameObjects);
  scene().routines().Kill(director->moveRoutine);
  director->allRunningFireGroups.clear();
  director->shootedFlameObjects.clear();
  director->generatedEnemyObjects.clear();
  director->generatedFlameObjects.clear();
  if (director->TargetPlayer != nullptr) director->TargetPlayer->InitializeUpgradeData();
}

}  // namespace fc
