/*
 * Links a visible model to the character that wears it. An adopted crew model passes its points
 * and stream heads to its member, and its attack event goes on to that same member. A fire
 * touching the body either starts the game-over routine or takes the crew member out of play.
 */
#include "player/character_collison.h"

#include <algorithm>

#include "crew/crew_pools.h"
#include "crew/position_tracker.h"
#include "game/ai_manager.h"
#include "game/layer_manager.h"
#include "game/sound_names.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "player/player.h"
#include "ui/game_over_screen.h"
#include "ui/ui_manager.h"

namespace fc {

void CharacterCollison::Start() {
  // A crew model was handed over already, when its member adopted it.
  for (GameObject* head : waterShootingPistols) {
    if (head != nullptr) head->SetActive(false);
  }
}

void CharacterCollison::HandOverTo(PositionTracker& member) {
  member.shootPoint = shootPoint;
  member.shootMidPoint = midDest;
  member.shootEndPoint = finalDest;
  member.throwAdjustedAngle = throwAdjustedAngle;
  member.waterShootingPistols = waterShootingPistols;
  for (GameObject* head : waterShootingPistols) {
    if (head == nullptr) continue;
    // A head that has no parent is left as it is, so adopting the same model again only switches
    // its heads off.
    if (head->transform().parent() != nullptr) head->transform().SetParent(nullptr, true);
    head->SetActive(false);
  }
}

void CharacterCollison::ShootCrowdFromAnimEvent() {
  if (pt != nullptr) pt->ShootCrowdFromAnimEvent();
}

void CharacterCollison::OnTriggerEnter(Collider& other) {
  const LayerManager* layers = LayerManager::Instance();
  if (layers == nullptr || other.gameObject().layer() != layers->enemyLayer) return;
  if (character == nullptr) return;

  if (character->gameObject().CompareTag("Player")) {
    auto* player = dynamic_cast<Player*>(character);
    UIManager* ui = UIManager::Instance();
    if (player != nullptr && ui != nullptr && ui->gameOverScreen != nullptr) {
      StartRoutine(ui->gameOverScreen->GameOverSequence(*player));
    }
    return;
  }

  if (auto* member = dynamic_cast<PositionTracker*>(character)) {
    AIManager* director = AIManager::Instance();
    if (director == nullptr) return;
    // The member leaves the director's list and gives up its formation place before it is switched
    // off and returned to the pool. Without a pool it still ends up unlisted and inactive.
    std::erase(director->allPositionTrackers, member);
    PlaySound(scene(), SoundNames::CrewLost, member->transform().position());
    if (member->positionData) member->positionData->isOccupied = false;
    member->gameObject().SetActive(false);
    if (director->m_explosionPool != nullptr) director->m_explosionPool->ReturnObject(member, true);
  }
}

}  // namespace fc
