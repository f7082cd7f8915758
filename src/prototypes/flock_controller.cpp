/*
 * Creates the flock's members and keeps the two means they steer by. Start fills flockList and
 * gives each listed member its way back to this controller; Update then sums over that list every
 * frame.
 */
#include "prototypes/flock_controller.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"
#include "prototypes/flock.h"

namespace fc {

void FlockController::Start() {
  for (int i = 0; i < flockSize; ++i) {
    GameObject& member = scene().Instantiate(memberTemplate);
    // The pose is set before parenting, which keeps it, so members begin at the controller's local
    // origin.
    member.transform().setPosition(transform().position());
    member.transform().setRotation(transform().rotation());
    member.transform().SetParent(&transform(), /*keepWorldPose=*/true);
    if (Flock* flock = member.GetComponent<Flock>()) {
      flock->controller = this;
      flockList.push_back(flock);
    }
  }
}

void FlockController::Update() {
  // Keeps the division by count below from dividing by zero.
  if (flockSize <= 0) return;
  Vec3 center;
  Vec3 velocity;
  for (const Flock* member : flockList) {
    center += member->transform().localPosition();
    if (member->_rigidbody != nullptr) velocity += member->_rigidbody->velocity();
  }
  const float count = static_cast<float>(flockSize);
  flockCenter = center / count;
  flockVelocity = velocity / count;
}

}  // namespace fc
