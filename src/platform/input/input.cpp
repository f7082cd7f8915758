/*
 * Holds the input state that its setters write and the game reads. Key and pointer presses come
 * from comparing the current state with the copy EndFrame takes, so EndFrame must run after the
 * frame's readers.
 */
#include "platform/input/input.h"

#include <cmath>

#include "platform/core/vec.h"
#include "platform/input/key_codes.h"

namespace fc {

namespace {
float ClampAxis(float v) { return Clamp(v, -1.0f, 1.0f); }
}  // namespace

void Input::SetAxis(std::string_view name, float value) { axes_[std::string(name)] = ClampAxis(value); }

float Input::GetAxisRaw(std::string_view name) const {
  auto it = axes_.find(std::string(name));
  const float set = it == axes_.end() ? 0.0f : it->second;
  const float keys = KeyboardAxis(name);
  // On a tie the set value wins: a set 1 against a held A (-1) gives 1.
  return std::fabs(keys) > std::fabs(set) ? keys : set;
}

float Input::KeyboardAxis(std::string_view name) const {
  const auto held = [this](int a, int b) { return GetKey(a) || GetKey(b) ? 1.0f : 0.0f; };
  // Two keys for the same direction still count as 1, so D with Right gives 1, and adding A gives
  // 0.
  if (name == "Horizontal") return held(key::kD, key::kRight) - held(key::kA, key::kLeft);
  if (name == "Vertical") return held(key::kW, key::kUp) - held(key::kS, key::kDown);
  return 0.0f;
}

void Input::SetKey(int code, bool held) {
  if (held) {
    keys_.insert(code);
  } else {
    keys_.erase(code);
  }
}

void Input::SetButton(std::string_view name, bool held) {
  if (held) {
    buttons_.insert(std::string(name));
  } else {
    buttons_.erase(std::string(name));
  }
}

void Input::SetStick(Vec2 axes) {
  stick_ = {ClampAxis(axes.x), ClampAxis(axes.y)};
  stickOverridden_ = true;
}

void Input::SetStickFromPointer(Vec2 axes) {
  // Dropped while an override is set, so the joystick can call this every frame.
  if (!stickOverridden_) stick_ = {ClampAxis(axes.x), ClampAxis(axes.y)};
}

void Input::EndFrame(Scene& /*scene*/) {
  pointerHeldLastFrame_ = pointerHeld_;
  keysLastFrame_ = keys_;
}

}  // namespace fc
