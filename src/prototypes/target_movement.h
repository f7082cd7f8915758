#pragma once
// A free-flying wanderer: it flies along its own forward axis at `speed`,
// turns smoothly towards its next point and picks a new one when it comes
// within 10 units of it. Every point lies within `bound` (per axis) of
// where the wanderer was when the scene started, so it stays near the place
// it was put.

#include "platform/core/component.h"
#include "platform/core/vec.h"

namespace fc {

struct TargetMovementSettings {
  Vec3 bound;
  float speed = 100.0f;
};

class TargetMovement : public Component, public TargetMovementSettings {
 public:
  static constexpr const char* kTypeName = "TargetMovement";
  // A point this near counts as reached.
  static constexpr float kReachedDistance = 10.0f;

  TargetMovement() = default;
  explicit TargetMovement(const TargetMovementSettings& settings) : TargetMovementSettings(settings) {}

  Vec3 initialPosition;
  Vec3 nextMovementPoint;

  void Start() override;
  void Update() override;

 private:
  // Per axis, uniform within ± bound of the start position.
  void ChooseNextPoint();
};

}  // namespace fc
