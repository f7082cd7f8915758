#pragma once
// A trapped civilian on its crate inside a ring of fires. Pooled by
// WhiteFriendsObjectPool (and EnemyObjectPool).

#include "player/animator_class.h"

namespace fc {

class EnemyObject : public AnimatorClass {
 public:
  static constexpr const char* kTypeName = "EnemyObject";

  Animator* animatorCharacter() const override { return animatorCharacter_; }
  void setAnimatorCharacter(Animator* animator) override { animatorCharacter_ = animator; }

 protected:
  // A civilian never targets anything; asking it to is a fault.
  Routine Shoot() override;

 private:
  Animator* animatorCharacter_ = nullptr;
};

}  // namespace fc
