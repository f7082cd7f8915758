/*
 * Places a group of fires in the scene and retires the group when asked. Initialization chooses a
 * target, turns the group towards it, sizes the director's formation and puts one pooled fire on
 * each point it returns. That formation belongs to the director, not to the group, so its size and
 * position are set again right before the points are read.
 */
#include "fire/flame_group.h"

#include <algorithm>
#include <cmath>

#include "crew/box_formation.h"
#include "crew/position_tracker.h"
#include "fire/fire_pools.h"
#include "fire/flame_object.h"
#include "game/ai_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "player/player.h"

namespace fc {

void FlameGroup::InitializeFlameGroup(Player& target, float totalFires, int _flameLife,
                                      std::vector<FlameObject*>* generatedEnemyObjects) {
  AIManager* director = AIManager::Instance();
  if (director == nullptr) return;

  ++director->playerFollowCounter;
  targetToFollow = &target.gameObject();
  if (!director->allPositionTrackers.empty() && director->playerFollowCounter % 2 == 0) {
    const int last = static_cast<int>(director->allPositionTrackers.size()) - 1;
    targetToFollow =
        &director->allPositionTrackers[static_cast<size_t>(scene().random().IntRange(0, last))]->gameObject();
  }

  allEnemies.clear();
  gameObject().SetActive(true);

  direction = targetToFollow->transform().position() - transform().position();
  rotation = Quat::LookRotation(direction, Vec3::Up());
  transform().setRotation(rotation);

  // Seven requested fires give a root of about 2.65, so width is 2 and height 3.5, cut to 3 when
  // stored as the depth: a 2 by 3 grid.
  const float s = std::sqrt(totalFires);
  decimalVal = s - std::floor(s);
  width = s - decimalVal;
  // A request below one fire has width 0; the test keeps it from dividing by zero.
  height = width > 0.0f ? totalFires / width : 0.0f;
  BoxFormation* layout = director->Formation_Flame;
  if (layout == nullptr || director->fireObjectPool == nullptr) return;
  layout->_unitWidth = static_cast<int>(width);
  layout->_unitDepth = static_cast<int>(height);
  layout->transform().setPosition(transform().position());

  points = layout->EvaluatePoints();
  for (const Vec3& q : points) {
    gm = director->fireObjectPool->Get(true);
    const Vec3 offset{q.x, 0.64f, q.z};
    gm->transform().setPosition(transform().TransformPoint(offset));
    gm->transform().setRotation(Quat::Identity());
    gm->RegenerateFlame();
    allEnemies.push_back(gm);
    if (generatedEnemyObjects != nullptr) generatedEnemyObjects->push_back(gm);
    gm->InitializeFlame(&target, offset, _flameLife, this, nullptr);
  }
}

void FlameGroup::ResetFlameGroup() {
  AIManager* director = AIManager::Instance();
  if (director == nullptr) return;
  auto& running = director->allRunningFireGroups;
  // A group no longer running stops here, so a repeated call does not return it to the pool twice.
  if (std::find(running.begin(), running.end(), this) == running.end()) return;
  std::erase(running, this);
  if (director->fireGroupObjectPool != nullptr) director->fireGroupObjectPool->ReturnObject(this, true);
}

}  // namespace fc
