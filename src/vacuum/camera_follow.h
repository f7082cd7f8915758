#pragma once
// Keeps the top-down camera above the character: after each frame's updates
// it eases its position towards the character's body at a fixed world
// height. Its rotation is left as the scene sets it (looking down). When
// the character is destroyed its player is cleared and the camera stays.

#include "platform/core/component.h"
#include "platform/core/vec.h"

namespace fc {

class PlayerController;

// How the camera follows, and the defaults.
struct CameraFollowSettings {
  float height = 11.0f;     // the camera's world height
  float smoothTime = 0.0f;  // seconds
};

class CameraFollow : public Component, public CameraFollowSettings {
 public:
  static constexpr const char* kTypeName = "CameraFollow";

  CameraFollow() = default;
  explicit CameraFollow(const CameraFollowSettings& settings) : CameraFollowSettings(settings) {}

  PlayerController* player = nullptr;
  Vec3 smoothV;  // smoothing state

  void LateUpdate() override;
};

}  // namespace fc
