#pragma once
// A trapped civilian on its crate inside a ring of fires. Pooled by
// WhiteFriendsObjectPool (and EnemyObjectPool). It is free to go once its
// ring has gone out and its crate is gone.

#include <vector>

#include "player/animator_class.h"

namespace fc {

class FlameObject;
class GameObject;
class Player;
struct NodeObject;

class EnemyObject : public AnimatorClass {
 public:
  static constexpr const char* kTypeName = "EnemyObject";

  Player* lookAtTarget = nullptr;                  // the fire-fighter
  GameObject* activeBody = nullptr;                // the chosen body, while shown
  GameObject* crateObject = nullptr;               // the crate of the chosen layout, or none
  std::vector<FlameObject*> surroundedFireObject;  // ring fires still burning
  NodeObject* OccupiedNodeObject = nullptr;        // the cell the civilian stands in
  bool merged = false;                             // freed and taken into the crew

  Animator* animatorCharacter() const override { return animatorCharacter_; }
  void setAnimatorCharacter(Animator* animator) override { animatorCharacter_ = animator; }

  // Hides the body and the crate, then checks whether the civilian is free.
  void SwitchOffFriend();
  // With the ring out and the crate gone, frees the cell and goes back to
  // the pool where it stands.
  void CheckAnyThingOn();

 protected:
  // A civilian never targets anything; asking it to is a fault.
  Routine Shoot() override;

 private:
  Animator* animatorCharacter_ = nullptr;
};

}  // namespace fc
