/*
 * Steers one flock member by changing its body's 2-D velocity at random intervals. SetController
 * copies the limits, the randomness and the chasee and raises inited; the endless routine begun in
 * Start passes its turns idle until then. Calc reads the flock's centre and mean velocity from the
 * controller at every step, so those stay current, while later changes to the controller's
 * settings do not reach a member already set up.
 */
#include "prototypes/boid_flocking.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody_2d.h"
#include "prototypes/boid_controller.h"

namespace fc {

namespace {

constexpr float kShortestWait = 0.3f;
constexpr float kLongestWait = 0.5f;

}  // namespace

void BoidFlocking::SetController(GameObject& controller) {
  Controller = &controller;
  if (const BoidController* flock = controller.GetComponent<BoidController>()) {
    minVelocity = flock->minVelocity;
    maxVelocity = flock->maxVelocity;
    randomness = flock->randomness;
    chasee = flock->chasee;
  }
  inited = true;
}

Vec3 BoidFlocking::Calc() {
  Random& random = scene().random();
  const float u1 = random.Value();
  const float u2 = random.Value();
  const float u3 = random.Value();
  // A draw of 0.75 becomes 0.5 and one of 0.25 becomes -0.5, so the pull can point either way
  // along an axis.
  const Vec3 pull = Vec3{2.0f * u1 - 1.0f, 2.0f * u2 - 1.0f, 2.0f * u3 - 1.0f}.Normalized();
  const Vec3 own = transform().position();
  const Rigidbody2D* body = gameObject().GetComponent<Rigidbody2D>();
  const Vec2 velocity = body != nullptr ? body->velocity2D() : Vec2{};
  const BoidController* flock = Controller != nullptr ? Controller->GetComponent<BoidController>() : nullptr;
  Vec3 result;
  if (flock != nullptr) {
    result = (flock->flockCenter - own) + (flock->flockVelocity - Vec3{velocity.x, velocity.y, 0.0f});
  }
  if (chasee != nullptr) result += (chasee->transform().position() - own) * 2.0f;
  return result + pull * randomness;
}

void BoidFlocking::Start() { StartRoutine(BoidSteering()); }

Routine BoidFlocking::BoidSteering() {
  for (;;) {
    if (inited) {
      if (Rigidbody2D* body = gameObject().GetComponent<Rigidbody2D>()) {
        const Vec3 steer = Calc();
        Vec2 v = body->velocity2D() + Vec2{steer.x, steer.y} * scene().time().deltaTime();
        const float speed = v.Length();
        // With limits 5 and 20, a speed of 25 is cut to 20 and one of 3 raised to 5, the direction
        // kept.
        if (speed > maxVelocity) {
          v = v.Normalized() * maxVelocity;
        } else if (speed < minVelocity) {
          v = v.Normalized() * minVelocity;
        }
        body->setVelocity2D(v);
      }
    }
    co_await WaitForSeconds{scene().random().Range(kShortestWait, kLongestWait)};
  }
}

}  // namespace fc
