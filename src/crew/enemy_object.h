#pragma once
// A trapped civilian on its crate inside a ring of fires. Pooled by
// WhiteFriendsObjectPool (and EnemyObjectPool). It shows one of its body
// kinds on the crate of one of its ring layouts; a touch by anything but
// the fire-fighter's own body or water frees it into the crew. It is
// cleared away (its cell freed, back to the pool) once its crate is gone
// and its ring has gone out.

#include <string>
#include <vector>

#include "crew/friend_type.h"
#include "player/animator_class.h"

namespace fc {

class Collider;
class FlameObject;
class GameObject;
class MeshRenderer;
class Player;
struct NodeObject;

class EnemyObject : public AnimatorClass {
 public:
  static constexpr const char* kTypeName = "EnemyObject";

  // One body kind.
  struct charObject {
    FriendType friendType = FriendType::female;
    GameObject* charModel = nullptr;  // the body, a child of the civilian
    Collider* collider = nullptr;     // the body's trigger
    Animator* animator = nullptr;
    std::string animStateName;  // trigger fired when the body is shown
  };

  // One ring layout.
  struct FireFormatObject {
    GameObject* fireMainObject = nullptr;  // the ring's root; its children hold the fires
    std::vector<FlameObject*> associatedFires;
    GameObject* crateObject = nullptr;  // or none
  };

  Player* lookAtTarget = nullptr;
  MeshRenderer* mesh = nullptr;                  // the shown body's renderer
  MeshRenderer* flameMeshDisplay = nullptr;      // switched off at placement
  std::vector<charObject> allCharacters;         // at least one (scene value)
  std::vector<FireFormatObject> allFireFormats;  // at least one (scene value)
  GameObject* crateObject = nullptr;             // the crate of the chosen layout, or none
  Collider* collider = nullptr;                  // the chosen body's trigger
  int fireFormatIndex = 0;
  charObject activeCharacter;
  std::vector<FlameObject*> surroundedFireObject;  // ring fires still burning
  NodeObject* OccupiedNodeObject = nullptr;        // the cell the civilian stands in
  bool merged = false;                             // freed and taken into the crew

  Animator* animatorCharacter() const override { return animatorCharacter_; }
  void setAnimatorCharacter(Animator* animator) override { animatorCharacter_ = animator; }

  // Shows a random body on the crate of a random ring and lights the ring.
  void InitializeEnemyObject(Player* target, int _flameLife, NodeObject* node);
  // A collider entered the body's trigger; layer is the body's layer.
  void TriggerEnterCustom(Collider& other, int layer);
  // Hides the body and the crate, then checks whether the civilian is free.
  void SwitchOffFriend();
  // With the ring out and the crate gone, frees the cell and goes back to
  // the pool where it stands.
  void CheckAnyThingOn();
  // A level end or a restart: the ring no longer burns, the civilian is
  // switched off and goes back to its pool, whether it still stood in its
  // ring or had been freed while its ring burned.
  void ClearAway();
  // Freed into the crew while fires of its ring still burn: still handed
  // out, until the ring has gone out.
  bool freedWithRingBurning() const;

 protected:
  // A civilian never targets anything; asking it to is a fault.
  Routine Shoot() override;

 private:
  Animator* animatorCharacter_ = nullptr;
};

// On a civilian's body: passes trigger entries to the civilian.
class FriendCollision : public Component {
 public:
  static constexpr const char* kTypeName = "FriendCollision";

  EnemyObject* friendObject = nullptr;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace fc
