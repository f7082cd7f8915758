/*
 * Filters the joystick's axes into a move vector on each call and remembers the previous vector
 * when the stick is let go.
 */
#include "player/player_input.h"

#include <cmath>

#include "platform/core/scene.h"
#include "platform/input/floating_joystick.h"
#include "platform/input/input.h"

namespace fc {

void PlayerInput::UpdateInput() {
  inputHorizontal = joystick != nullptr ? joystick->Horizontal() : 0.0f;
  inputVertical = joystick != nullptr ? joystick->Vertical() : 0.0f;

  Vec2 v{inputHorizontal, inputVertical};
  if (std::fabs(v.x) < MoveAxisDeadZone) v.x = 0.0f;
  if (std::fabs(v.y) < MoveAxisDeadZone) v.y = 0.0f;

  // Must run before the two assignments below, while both members still describe the previous
  // call.
  if (v.x == 0.0f && v.y == 0.0f && hasMoveInput_) lastMoveInput_ = moveInput_;
  moveInput_ = v;
  hasMoveInput_ = v.SqrLength() > 0.0f;
  const Input* input = scene().system<Input>();
  jumpInput_ = input != nullptr && input->GetButton("Jump");
}

}  // namespace fc
