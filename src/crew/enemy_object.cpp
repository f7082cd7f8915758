#include "crew/enemy_object.h"

#include <stdexcept>

#include "crew/crew_pools.h"
#include "game/ai_manager.h"
#include "platform/core/game_object.h"
#include "player/node_object.h"

namespace fc {

Routine EnemyObject::Shoot() { throw std::logic_error("EnemyObject::Shoot is not implemented: civilians do not shoot"); }

void EnemyObject::SwitchOffFriend() {
  if (activeBody != nullptr && activeBody->activeSelf()) activeBody->SetActive(false);
  if (crateObject != nullptr) crateObject->SetActive(false);
  CheckAnyThingOn();
}

void EnemyObject::CheckAnyThingOn() {
  if (!surroundedFireObject.empty()) return;
  if (crateObject != nullptr && crateObject->activeSelf()) return;
  if (OccupiedNodeObject != nullptr) OccupiedNodeObject->occupied = false;
  AIManager* director = AIManager::Instance();
  if (director != nullptr && director->whiteFriendsObjectPool != nullptr) {
    director->whiteFriendsObjectPool->ReturnObject(this, false);
  }
}

}  // namespace fc
