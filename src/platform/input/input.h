#pragma once
// The input the game reads: the primary pointer (mouse button 0 and touch
// are one pointer), the secondary button, the raw "Horizontal" and
// "Vertical" axes, keys by code (space = 32), named buttons ("Jump") and the
// on-screen joystick's axes. Everything is injectable: the window, input
// scripts and tests all drive this same interface.

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/scene_system.h"
#include "platform/core/vec.h"
#include "platform/input/key_codes.h"

namespace fc {

class Input : public SceneSystem {
 public:
  static constexpr int kSpace = key::kSpace;

  // Primary pointer.
  void SetPointer(bool held) { pointerHeld_ = held; }
  void SetPointer(bool held, Vec2 screenPosition) {
    pointerHeld_ = held;
    pointerPosition_ = screenPosition;
  }
  void MovePointer(Vec2 screenPosition) { pointerPosition_ = screenPosition; }
  bool pointerHeld() const { return pointerHeld_; }
  // Held now but not in the previous frame.
  bool pointerPressedThisFrame() const { return pointerHeld_ && !pointerHeldLastFrame_; }
  // Held in the previous frame but not now; pointerPosition() is where it
  // was let go.
  bool pointerReleasedThisFrame() const { return !pointerHeld_ && pointerHeldLastFrame_; }
  Vec2 pointerPosition() const { return pointerPosition_; }

  // Secondary button.
  void SetSecondary(bool held) { secondaryHeld_ = held; }
  bool secondaryHeld() const { return secondaryHeld_; }

  // Raw axes, each in -1..1 ("Horizontal", "Vertical"). A value set here
  // (a game-pad stick, a script, a test) and the held direction keys both
  // drive them: D or Right gives +1 and A or Left -1 on "Horizontal", W or
  // Up +1 and S or Down -1 on "Vertical", opposite keys cancelling, with no
  // smoothing. Whichever of the two is further from 0 is the axis.
  void SetAxis(std::string_view name, float value);
  float GetAxisRaw(std::string_view name) const;

  // Keys by code.
  void SetKey(int code, bool held);
  bool GetKey(int code) const { return keys_.count(code) != 0; }
  bool GetKeyDown(int code) const { return keys_.count(code) != 0 && keysLastFrame_.count(code) == 0; }

  // Named buttons ("Jump").
  void SetButton(std::string_view name, bool held);
  bool GetButton(std::string_view name) const { return buttons_.count(std::string(name)) != 0; }

  // The on-screen joystick's axes, each clamped to -1..1. A script or test
  // sets them directly; otherwise the joystick derives them from the pointer.
  void SetStick(Vec2 axes);
  void ClearStickOverride() { stickOverridden_ = false; }
  bool stickOverridden() const { return stickOverridden_; }
  Vec2 stick() const { return stick_; }
  // Written by the joystick itself when no override is set.
  void SetStickFromPointer(Vec2 axes);

  // Remembers this frame's state so that the next frame can tell presses.
  void EndFrame(Scene& scene) override;

 private:
  // -1, 0 or 1 from the direction keys held for a named axis.
  float KeyboardAxis(std::string_view name) const;

  bool pointerHeld_ = false;
  bool pointerHeldLastFrame_ = false;
  Vec2 pointerPosition_;
  bool secondaryHeld_ = false;
  std::unordered_map<std::string, float> axes_;
  std::unordered_set<int> keys_;
  std::unordered_set<int> keysLastFrame_;
  std::unordered_set<std::string> buttons_;
  Vec2 stick_;
  bool stickOverridden_ = false;
};

}  // namespace fc
