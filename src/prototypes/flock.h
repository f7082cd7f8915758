#pragma once
// A member of a 3-D flock (FlockController). Each frame its velocity
// becomes its steering times the frame time (a zero steering keeps the
// velocity it has), held between the controller's minimum and maximum
// speeds along its direction.

#include "platform/core/component.h"
#include "platform/core/vec.h"

namespace fc {

class FlockController;
class Rigidbody;

class Flock : public Component {
 public:
  static constexpr const char* kTypeName = "Flock";

  FlockController* controller = nullptr;
  Rigidbody* _rigidbody = nullptr;

  // In the controller's local space: towards the flock's centre, its mean
  // velocity and the target, away from every other member (by the inverse
  // of the distance, in its direction; a member at the very same position
  // is left out), plus a random unit pull, each by its weight.
  Vec3 Steer();

  void Update() override;
};

}  // namespace fc
