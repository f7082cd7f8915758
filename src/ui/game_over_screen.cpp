#include "ui/game_over_screen.h"

#include "crew/position_tracker.h"
#include "game/ai_manager.h"
#include "game/level_manager.h"
#include "platform/core/analytics.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "player/player.h"

namespace fc {

Routine GameOverScreen::GameOverSequence(Player& player) {
  player.CharacterDeath();
  AIManager* director = AIManager::Instance();
  if (director != nullptr && director->_levelManager != nullptr) {
    if (Quorvel* analytics = scene().service<Quorvel>()) {
      const int level = director->_levelManager->GetCurrentLevel();
      analytics->GameFinished(static_cast<float>(level), level);
    }
  }
  if (director != nullptr) {
    for (PositionTracker* member : director->allPositionTrackers) {
      member->isShootingEnemy = false;
      member->currentClosestEnemy = nullptr;
      member->ShootRoutineHolder.reset();
    }
  }
  co_await WaitForSeconds{2.0f};
  gameObject().SetActive(true);
  if (gameOverElement != nullptr) gameOverElement->SetActive(true);
  gameOverOn = true;
}

}  // namespace fc
