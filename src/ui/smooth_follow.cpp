/*
 * Moves the camera from the title pose to the game pose, by a tween or in one step. Both ways end
 * in BeginFollowing, which measures height and distance from the pose reached and starts the
 * endless follow routine.
 */
#include "ui/smooth_follow.h"

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace fc {

void SmoothFollow::Start() {
  transform().setPosition(homeScreenPos);
  transform().setEulerAngles(homeScreenRot);
}

void SmoothFollow::GameScreenSetup(std::function<void()> action) {
  Transform* camera = &transform();
  Tween flight = scene().tweens().To([camera] { return camera->position(); },
                                     [camera](Vec3 p) { camera->setPosition(p); }, gameScreenPos, 1.0f);
  // Turning towards the target can tilt the camera too steeply, so pitch is capped: 70 becomes 55,
  // while a slight look up, read back as 350, is left alone.
  flight.OnUpdate([this, camera] {
    if (target != nullptr) camera->LookAt(target->position());
    Vec3 angles = camera->eulerAngles();
    // Angles read back in 0..360: a look down is a pitch in 0..90.
    if (angles.x >= 55.0f && angles.x <= 180.0f) camera->setEulerAngles({55.0f, angles.y, angles.z});
  });
  flight.OnComplete([this, camera, action = std::move(action)] {
    camera->setEulerAngles(gameScreenRot);
    if (action) action();
    BeginFollowing();
  });
}

void SmoothFollow::SnapToGamePose() {
  transform().setPosition(gameScreenPos);
  transform().setEulerAngles(gameScreenRot);
  BeginFollowing();
}

void SmoothFollow::BeginFollowing() {
  currentHeight = transform().position().y;
  // With the target at z 0 and the camera at z -13 this gives 13, and GameScreen then keeps the
  // camera at the target's z minus 13.
  followDistance = target != nullptr ? target->position().z - transform().position().z : 0.0f;
  StartRoutine(GameScreen());
}

Routine SmoothFollow::GameScreen() {
  following_ = true;
  while (true) {
    if (target != nullptr) {
      playerPosition = target->position();
      transform().setPosition({playerPosition.x, currentHeight, playerPosition.z - followDistance});
    }
    co_await NextFrame{};
  }
}

}  // namespace fc
