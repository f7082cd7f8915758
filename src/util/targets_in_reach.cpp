/*
 * Upkeep of a caller-owned list of objects in reach and the target held from it: inactive entries
 * are dropped, and a target that goes inactive or leaves is cleared to null.
 */
#include "util/targets_in_reach.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace fc {

std::vector<GameObject*> ReservedReachList() {
  constexpr std::size_t kFiresInReach = 64;
  std::vector<GameObject*> list;
  list.reserve(kFiresInReach);
  return list;
}

GameObject* NearestInReach(std::vector<GameObject*>& inReach, Vec3 from) {
  std::erase_if(inReach, [](const GameObject* fire) { return !fire->activeInHierarchy(); });
  GameObject* closest = nullptr;
  float best = 0.0f;
  for (GameObject* fire : inReach) {
    const float d = (fire->transform().position() - from).SqrLength();
    // The null test admits the first entry, since no squared distance is below the initial 0; on a
    // tie the earlier entry stays.
    if (closest == nullptr || d < best) {
      closest = fire;
      best = d;
    }
  }
  return closest;
}

bool DropTargetGoneOut(std::vector<GameObject*>& inReach, GameObject*& currentTarget) {
  if (currentTarget == nullptr || currentTarget->activeInHierarchy()) return false;
  std::erase(inReach, currentTarget);
  currentTarget = nullptr;
  return true;
}

void LeaveReach(std::vector<GameObject*>& inReach, GameObject*& currentTarget, std::span<GameObject* const> heads,
                GameObject* leaving) {
  std::erase(inReach, leaving);
  // The heads are switched off only when the current target leaves; another object leaving just
  // shortens the list.
  if (leaving != currentTarget) return;
  currentTarget = nullptr;
  for (GameObject* head : heads) {
    if (head != nullptr) head->SetActive(false);
  }
}

}  // namespace fc
