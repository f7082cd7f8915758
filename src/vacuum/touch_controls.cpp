/*
 * Turns a pointer touch into key and axis writes on Input. BeginFrame runs a small state machine:
 * Begin fixes the touch's role from where it lands, the role stays until release however the
 * finger moves, and End undoes what that role wrote. Only a steering touch goes on to read the
 * second finger and the joystick each frame.
 */
#include "vacuum/touch_controls.h"

#include "platform/core/scene.h"
#include "platform/input/floating_joystick.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "vacuum/player_controller.h"

namespace fc {

namespace {

bool Inside(const RectTransform* rect, Vec2 point) {
  return rect != nullptr && rect->isActiveAndEnabled() && rect->Contains(point);
}

}  // namespace

void TouchControls::BeginFrame(Scene& scene) {
  Input* input = scene.system<Input>();
  if (input == nullptr) return;
  // Release comes before press because Begin needs touch_ to be None; in this order one touch can
  // end and another begin in the same frame.
  if (touch_ != Touch::None && !input->pointerHeld()) End(*input);
  if (touch_ == Touch::None && input->pointerPressedThisFrame()) Begin(*input);
  // The dash is a press: held for one frame only.
  if (touch_ == Touch::Dash && !input->pointerPressedThisFrame()) input->SetKey(PlayerController::DashKey, false);
  if (touch_ != Touch::Steer) return;

  const bool second = input->secondaryHeld();
  // Written only on a change, so a DashKey held from another source is not overwritten every frame
  // while one finger steers.
  if (second != secondDash_) input->SetKey(PlayerController::DashKey, second);
  secondDash_ = second;
  if (joystick != nullptr) {
    const Vec2 axes = joystick->Axes();
    input->SetAxis("Horizontal", axes.x);
    input->SetAxis("Vertical", axes.y);
  }
}

void TouchControls::Begin(Input& input) {
  const Vec2 point = input.pointerPosition();
  // Tested first, so the hold button wins where the two buttons overlap.
  if (Inside(holdButton, point)) {
    touch_ = Touch::Hold;
    input.SetKey(PlayerController::ShootKey, true);
  } else if (Inside(dashButton, point)) {
    touch_ = Touch::Dash;
    input.SetKey(PlayerController::DashKey, true);
  } else {
    touch_ = Touch::Steer;
  }
  // A touch on a button is not a stick: the joystick neither steers nor
  // shows while it lasts.
  if (joystick != nullptr) joystick->setEnabled(touch_ == Touch::Steer);
}

void TouchControls::End(Input& input) {
  switch (touch_) {
    case Touch::Hold:
      input.SetKey(PlayerController::ShootKey, false);
      break;
    case Touch::Dash:
      input.SetKey(PlayerController::DashKey, false);
      break;
    case Touch::Steer:
      input.SetAxis("Horizontal", 0.0f);
      input.SetAxis("Vertical", 0.0f);
      // Cleared only if the second finger was what pressed it.
      if (secondDash_) input.SetKey(PlayerController::DashKey, false);
      secondDash_ = false;
      break;
    case Touch::None:
      break;
  }
  touch_ = Touch::None;
  if (joystick != nullptr) joystick->setEnabled(true);
}

}  // namespace fc
