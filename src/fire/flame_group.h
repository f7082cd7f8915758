#pragma once
// A group of fires that moves as one: it follows the fire-fighter or one of
// its crew, lays its fires out in a grid with the director's fire
// formation, and takes each fire from the fire pool. Pooled by
// FireGroupObjectPool.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/quat.h"
#include "platform/core/vec.h"

namespace fc {

class FlameObject;
class GameObject;
class Player;

class FlameGroup : public Component {
 public:
  static constexpr const char* kTypeName = "FlameGroup";

  std::vector<FlameObject*> allEnemies;  // the group's fires, in placement order
  GameObject* targetToFollow = nullptr;  // the fire-fighter or a crew member
  std::vector<Vec3> points;              // layout of the last initialization
  FlameObject* gm = nullptr;             // the fire being placed
  float decimalVal = 0.0f;               // fractional part of sqrt(requested fires)
  float width = 0.0f;                    // fires per row
  float height = 0.0f;                   // rows, before truncation
  Quat rotation;
  Vec3 direction;

  // Picks whom to follow (every second group follows a random crew member
  // when there is a crew), faces it, and lays out floor(sqrt(n)) x
  // floor(n / floor(sqrt(n))) fires from the pool at height 0.64.
  void InitializeFlameGroup(Player& target, float totalFires, int _flameLife,
                            std::vector<FlameObject*>* generatedEnemyObjects);
  // A group with no fires left leaves the running list and goes back to
  // its pool, so the pool does not grow with every group ever spawned.
  void ResetFlameGroup();
};

}  // namespace fc
