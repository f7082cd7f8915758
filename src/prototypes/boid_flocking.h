#pragma once
// A member of a flat flock (BoidController). A few times a second (every
// 0.3 to 0.5 s) it adds its steering, scaled by the frame time, to its 2-D
// velocity and keeps the speed between its minimum and maximum. Until its
// controller is set it only waits.

#include "platform/core/component.h"
#include "platform/core/vec.h"
#include "platform/routine/routine.h"

namespace fc {

class GameObject;

class BoidFlocking : public Component {
 public:
  static constexpr const char* kTypeName = "BoidFlocking";

  GameObject* Controller = nullptr;  // the object carrying the BoidController
  bool inited = false;
  float minVelocity = 0.0f;
  float maxVelocity = 0.0f;
  float randomness = 0.0f;
  GameObject* chasee = nullptr;

  // Takes the controller's speeds, randomness and chasee; the member steers
  // from then on.
  void SetController(GameObject& controller);

  // Towards the flock's centre and mean velocity, twice as hard towards the
  // chasee, plus a random pull of `randomness`. Without a chasee that pull
  // is left out.
  Vec3 Calc();

  void Start() override;

 private:
  Routine BoidSteering();
};

}  // namespace fc
