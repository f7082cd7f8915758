/*
 * Flies an object from one random point to the next. Start stores the centre of the range before
 * choosing the first point, which is an offset from it; Update moves, turns and then tests the
 * distance.
 */
#include "prototypes/target_movement.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace fc {

void TargetMovement::Start() {
  initialPosition = transform().position();
  ChooseNextPoint();
}

void TargetMovement::Update() {
  Transform& t = transform();
  const float deltaTime = scene().time().deltaTime();
  t.setPosition(t.position() + t.forward() * (speed * deltaTime));
  const Vec3 towards = nextMovementPoint - t.position();
  // At a frame time of 0.02 this turns 2 % of the remaining way.
  t.setRotation(Quat::Slerp(t.rotation(), Quat::LookRotation(towards), deltaTime));
  if (Vec3::Distance(t.position(), nextMovementPoint) <= kReachedDistance) ChooseNextPoint();
}

void TargetMovement::ChooseNextPoint() {
  Random& random = scene().random();
  const float x = random.Range(-bound.x, bound.x);
  const float y = random.Range(-bound.y, bound.y);
  const float z = random.Range(-bound.z, bound.z);
  nextMovementPoint = initialPosition + Vec3{x, y, z};
}

}  // namespace fc
