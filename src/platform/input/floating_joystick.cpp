#include "platform/input/floating_joystick.h"

#include "platform/core/scene.h"
#include "platform/input/input.h"

namespace fc {

Vec2 FloatingJoystick::Axes() {
  // Read once per frame, whoever asks first, so every reader in a frame
  // sees the same values.
  if (refreshedFrame_ != scene().time().frameCount()) {
    refreshedFrame_ = scene().time().frameCount();
    Refresh();
  }
  return axes_;
}

void FloatingJoystick::Refresh() {
  Input* input = scene().system<Input>();
  if (input == nullptr || !isActiveAndEnabled()) {
    axes_ = {};
    touching_ = false;
    return;
  }
  // The finger is followed whether or not a set stick wins, so that the
  // touch keeps its centre when the override is cleared.
  Vec2 fromPointer;
  if (input->pointerHeld()) {
    const Vec2 pointer = input->pointerPosition();
    if (!touching_ || input->pointerPressedThisFrame()) centre_ = pointer;
    touching_ = true;
    Vec2 offset{pointer.x - centre_.x, centre_.y - pointer.y};
    const float length = offset.Length();
    if (radius > 0.0f && length > radius) offset = offset * (radius / length);
    knob_ = {centre_.x + offset.x, centre_.y - offset.y};
    fromPointer = radius > 0.0f ? offset * (1.0f / radius) : Vec2{};
  } else {
    touching_ = false;
  }
  input->SetStickFromPointer(fromPointer);
  axes_ = input->stickOverridden() ? input->stick() : fromPointer;
}

}  // namespace fc
