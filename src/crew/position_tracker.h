#pragma once
// A crew member: a freed civilian that follows the fire-fighter in its
// formation slot. Pooled by FriendsObjectPool. The director drives it every
// physics step through the three operations below.

#include "platform/core/component.h"
#include "platform/core/vec.h"

namespace fc {

class PositionTracker : public Component {
 public:
  static constexpr const char* kTypeName = "PositionTracker";

  // Set once the member has taken its slot; the director's walks over the
  // crew stop at the first member that has not.
  bool friendShouldStartMoving = false;
  // Where the member walks to.
  Vec3 target;

  // The fire-fighter walks: aim for the slot next to it.
  virtual void Running();
  // The fire-fighter stands: stay where the member is.
  virtual void Stopping();
  // One physics step of walking towards target.
  virtual void FixedUpdatePositionTracker();
};

}  // namespace fc
