/*
 * Turns raw pad readings into Input's axes and space key.
 */
#include "platform/input/game_pad.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/input/key_codes.h"

namespace fc {

namespace {

// -32768 / 32767 falls just below -1, hence the clamp.
float Unit(std::int16_t raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

Vec2 GamePadStickAxes(std::int16_t rawX, std::int16_t rawY) {
  const Vec2 stick{Unit(rawX), -Unit(rawY)};
  // Tested on the length of both axes together, with no rescaling beyond it.
  if (stick.Length() < kGamePadDeadZone) return {};
  return stick;
}

void ApplyGamePadStick(Vec2 axes, Input& input) {
  input.SetAxis("Horizontal", axes.x);
  input.SetAxis("Vertical", axes.y);
}

void ApplyGamePadButtonA(bool down, Input& input) { input.SetKey(key::kSpace, down); }

}  // namespace fc
