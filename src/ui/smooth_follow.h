#pragma once
// The game camera: the title view beside the fire-fighter, a one-second
// flight up and behind it, then a follow at a fixed height and distance
// behind, without turning.

#include <functional>

#include "platform/core/component.h"
#include "platform/core/vec.h"
#include "platform/routine/routine.h"

namespace fc {

class Transform;

class SmoothFollow : public Component {
 public:
  static constexpr const char* kTypeName = "SmoothFollow";

  Transform* target = nullptr;  // the fire-fighter
  Vec3 playerPosition;
  float currentHeight = 0.0f;
  float followDistance = 0.0f;
  Vec3 homeScreenPos{7.0f, 2.5f, 1.8f};
  Vec3 homeScreenRot{-9.0f, -80.0f, 0.0f};
  Vec3 gameScreenPos{0.0f, 27.0f, -13.0f};
  Vec3 gameScreenRot{55.0f, 0.0f, 0.0f};

  // The title view.
  void Start() override;
  // Flies to the game pose and calls action when there.
  void GameScreenSetup(std::function<void()> action);
  // Takes the game pose at once and starts following (play started
  // without the title view).
  void SnapToGamePose();
  bool following() const { return following_; }

 private:
  void BeginFollowing();
  Routine GameScreen();
  bool following_ = false;
};

}  // namespace fc
