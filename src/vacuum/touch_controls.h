#pragma once
// Touch play for the vacuum character, where a phone has no keys: a touch
// that begins on the hold button holds the ShootKey while it stays down, a
// touch that begins on the dash button presses the DashKey, and a touch
// anywhere else is the floating joystick, whose axes become the raw
// "Horizontal" and "Vertical" axes. The platform follows one positioned
// finger; a second finger put down while the first steers presses the
// DashKey too, so a player can dash without letting go of the stick.
//
// Keys and axes are written only while a touch of these controls drives
// them (and cleared once when it ends), so the keyboard, a game pad and
// input scripts keep working alongside. A scene system, added after Input:
// it works at the start of each frame, so the character's updates see its
// keys in the same frame whatever the order of the scene's objects.

#include "platform/core/scene_system.h"

namespace fc {

class FloatingJoystick;
class Input;
class RectTransform;

class TouchControls : public SceneSystem {
 public:
  FloatingJoystick* joystick = nullptr;
  RectTransform* holdButton = nullptr;
  RectTransform* dashButton = nullptr;

  void BeginFrame(Scene& scene) override;

 private:
  enum class Touch { None, Steer, Hold, Dash };

  void Begin(Input& input);
  void End(Input& input);

  Touch touch_ = Touch::None;
  bool secondDash_ = false;
};

}  // namespace fc
