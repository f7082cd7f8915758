#pragma once
// What a game pad gives the game: its left stick drives the raw
// "Horizontal" and "Vertical" axes and its south face button (A) stands for
// the space bar. The window feeds the pad's raw readings here.

#include <cstdint>

#include "platform/core/vec.h"

namespace fc {

class Input;

// A stick within this share of its travel from the centre reads as 0, so a
// worn stick at rest does not creep.
inline constexpr float kGamePadDeadZone = 0.2f;

// The stick's axes in -1..1 from its raw readings (-32768..32767, y growing
// downwards): pushing up is a positive vertical value, as on the keyboard.
Vec2 GamePadStickAxes(std::int16_t rawX, std::int16_t rawY);

// Writes the stick's axes to Input.
void ApplyGamePadStick(Vec2 axes, Input& input);
// The south face button pressed or released.
void ApplyGamePadButtonA(bool down, Input& input);

}  // namespace fc
