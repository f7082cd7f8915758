/*
 * Eases towards the point at the set height over the player, read from its Rigidbody when there is
 * one and otherwise from its transform; does nothing while player is null.
 */
#include "vacuum/camera_follow.h"

#include "platform/core/scene.h"
#include "platform/core/smooth_damp.h"
#include "platform/physics/rigidbody.h"
#include "vacuum/player_controller.h"

namespace fc {

void CameraFollow::LateUpdate() {
  if (player == nullptr) return;
  const Rigidbody* body = player->rb();
  const Vec3 followed = body != nullptr ? body->position() : player->transform().position();
  const Vec3 target{followed.x, height, followed.z};
  transform().setPosition(SmoothDamp(transform().position(), target, smoothV, smoothTime, scene().time().deltaTime()));
}

}  // namespace fc
