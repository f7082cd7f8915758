#pragma once
// A crew member: a freed civilian that follows the fire-fighter in its
// formation slot and throws water too. Pooled by FriendsObjectPool. The
// director drives it every physics step through the three operations below.

#include <optional>
#include <vector>

#include "game/position_data.h"
#include "platform/core/vec.h"
#include "player/animator_class.h"

namespace fc {

class GameObject;

class PositionTracker : public AnimatorClass {
 public:
  static constexpr const char* kTypeName = "PositionTracker";

  // Set once the member has taken its slot; the director's walks over the
  // crew stop at the first member that has not.
  bool friendShouldStartMoving = false;
  // Where the member walks to.
  Vec3 target;
  // The formation slot it holds.
  PositionDataRef positionData;

  // Targeting state.
  bool isShootingEnemy = false;
  GameObject* currentClosestEnemy = nullptr;
  std::optional<RoutineHandle> ShootRoutineHolder;
  std::vector<GameObject*> allNearEnemies;

  // Handed over by the adopted model at its start.
  GameObject* shootPoint = nullptr;
  GameObject* shootMidPoint = nullptr;
  GameObject* shootEndPoint = nullptr;
  float throwAdjustedAngle = 0.0f;
  std::vector<GameObject*> waterShootingPistols;

  Animator* animatorCharacter() const override { return animatorCharacter_; }
  void setAnimatorCharacter(Animator* animator) override { animatorCharacter_ = animator; }
  void Run() override { AnimatorClass::Run(); }
  void SetIdleHoseAnimatorWeight() override { AnimatorClass::SetIdleHoseAnimatorWeight(); }

  // The fire-fighter walks: aim for the slot next to it.
  virtual void Running();
  // The fire-fighter stands: stay where the member is.
  virtual void Stopping();
  // One physics step of walking towards target.
  virtual void FixedUpdatePositionTracker();
  // The attack clip's throw moment.
  virtual void ShootCrowdFromAnimEvent();

 protected:
  Routine Shoot() override;

 private:
  Animator* animatorCharacter_ = nullptr;
};

}  // namespace fc
