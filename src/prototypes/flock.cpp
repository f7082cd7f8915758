/*
 * Moves one flock member by replacing its body's velocity each frame. Update first checks the
 * controller and the body, then calls Steer, which reads the shared means, the target and every
 * listed member, and last holds the resulting speed within the controller's limits. Steer itself
 * uses the controller unchecked, so any other caller has to make sure that it is set.
 */
#include "prototypes/flock.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"
#include "prototypes/flock_controller.h"

namespace fc {

Vec3 Flock::Steer() {
  const Vec3 own = transform().localPosition();
  const Vec3 ownVelocity = _rigidbody != nullptr ? _rigidbody->velocity() : Vec3{};
  const Vec3 center = controller->flockCenter - own;
  const Vec3 velocity = controller->flockVelocity - ownVelocity;
  const Vec3 follow = controller->target != nullptr ? controller->target->transform().localPosition() - own : Vec3{};
  Vec3 separation;
  for (const Flock* other : controller->flockList) {
    if (other == this) continue;
    const Vec3 away = own - other->transform().localPosition();
    const float squared = away.SqrLength();
    // Two members at one point have no direction apart.
    if (squared == 0.0f) continue;
    // Dividing by the squared length leaves a push of 1 / distance: 0.5 for a member 2 units away,
    // but 2 for one at half a unit.
    separation += away / squared;
  }
  Random& random = scene().random();
  const float u1 = random.Value();
  const float u2 = random.Value();
  const float u3 = random.Value();
  const Vec3 randomize = Vec3{2.0f * u1 - 1.0f, 2.0f * u2 - 1.0f, 2.0f * u3 - 1.0f}.Normalized();
  return center * static_cast<float>(controller->centerWeight) +
         velocity * static_cast<float>(controller->velocityWeight) +
         separation * static_cast<float>(controller->separationWeight) +
         follow * static_cast<float>(controller->followWeight) +
         randomize * static_cast<float>(controller->randomizeWeight);
}

void Flock::Update() {
  if (controller == nullptr || _rigidbody == nullptr) return;
  const Vec3 v = Steer() * scene().time().deltaTime();
  if (v != Vec3::Zero()) _rigidbody->setVelocity(v);
  // Read back instead of using v, so that a velocity kept because the steering was zero is limited
  // too.
  const Vec3 current = _rigidbody->velocity();
  const float speed = current.Length();
  if (speed > controller->maxVelocity) {
    _rigidbody->setVelocity(current.Normalized() * controller->maxVelocity);
  } else if (speed < controller->minVelocity) {
    _rigidbody->setVelocity(current.Normalized() * controller->minVelocity);
  }
}

}  // namespace fc
