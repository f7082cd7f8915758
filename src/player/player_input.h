#pragma once
// Reads the on-screen joystick when the fire-fighter asks it to, once per
// frame: a per-axis dead zone, the last non-zero input, and the "Jump"
// button. The joystick is the only source of movement; keyboard axes do
// not steer.

#include "platform/core/component.h"
#include "platform/core/vec.h"

namespace fc {

class FloatingJoystick;

struct PlayerInputSettings {
  float MoveAxisDeadZone = 0.2f;  // per axis
};

class PlayerInput : public Component, public PlayerInputSettings {
 public:
  static constexpr const char* kTypeName = "PlayerInput";

  PlayerInput() = default;
  explicit PlayerInput(const PlayerInputSettings& settings) : PlayerInputSettings(settings) {}

  float inputHorizontal = 0.0f;
  float inputVertical = 0.0f;
  FloatingJoystick* joystick = nullptr;  // scene value

  Vec2 MoveInput() const { return moveInput_; }
  Vec2 LastMoveInput() const { return lastMoveInput_; }
  Vec2 CameraInput() const { return {}; }  // never written
  bool JumpInput() const { return jumpInput_; }
  bool HasMoveInput() const { return hasMoveInput_; }
  FloatingJoystick* PlayerJoystick() const { return joystick; }

  // Takes this frame's joystick axes; a component strictly inside the dead
  // zone becomes 0.
  void UpdateInput();

 private:
  Vec2 moveInput_;
  Vec2 lastMoveInput_;
  bool jumpInput_ = false;
  bool hasMoveInput_ = false;
};

}  // namespace fc
