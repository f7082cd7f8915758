#pragma once
// The on-screen joystick: a floating stick. A touch sets its centre where
// the finger went down; dragging gives horizontal and vertical axis values
// in -1..1, clamped to the stick's radius (screen y grows downwards, so
// dragging up is a positive vertical value). Releasing returns it to 0.
// When a script or a test sets the stick directly on Input, that wins.
//
// A disabled joystick (component or object) gives 0 on both axes, set
// stick included, and has no touch to draw: the game switches it off while
// a screen covers play. A finger still held when it is enabled again takes
// its centre from where it is then.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/vec.h"

namespace fc {

struct FloatingJoystickSettings {
  float radius = 120.0f;  // screen pixels of a full deflection
};

class FloatingJoystick : public Component, public FloatingJoystickSettings {
 public:
  static constexpr const char* kTypeName = "FloatingJoystick";

  FloatingJoystick() = default;
  explicit FloatingJoystick(const FloatingJoystickSettings& settings) : FloatingJoystickSettings(settings) {}

  float Horizontal() { return Axes().x; }
  float Vertical() { return Axes().y; }
  // Both axes of this frame.
  Vec2 Axes();

  // Follows the finger every frame, read or not, so a touch's centre is
  // where it began even when nobody asked for the axes in that frame.
  void Update() override { Axes(); }

  // Where the drag began and whether a finger is on the stick, for drawing.
  bool touching() {
    Axes();
    return touching_;
  }
  Vec2 centre() const { return centre_; }
  Vec2 knob() const { return knob_; }

 private:
  void Refresh();

  std::uint64_t refreshedFrame_ = 0;
  bool touching_ = false;
  Vec2 centre_;
  Vec2 knob_;
  Vec2 axes_;
};

}  // namespace fc
