// The game pad: its left stick's raw readings become the two raw axes
// (up positive, a dead zone at rest, full travel 1), and its A button holds
// the space bar.

#include "platform/input/game_pad.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/key_codes.h"

namespace fc {
namespace {

TEST(GamePadStick, MapsRawReadingsToAxesWithUpPositiveAndADeadZone) {
  const struct {
    std::int16_t x;
    std::int16_t y;
    Vec2 axes;
  } cases[] = {
      {0, 0, {0, 0}},        {32767, 0, {1, 0}},  {-32768, 0, {-1, 0}},
      {0, -32768, {0, 1}},   {0, 32767, {0, -1}}, {3000, -3000, {0, 0}},  // resting, within the dead zone
      {16384, 0, {0.5f, 0}},
  };
  for (const auto& c : cases) {
    const Vec2 axes = GamePadStickAxes(c.x, c.y);
    EXPECT_NEAR(axes.x, c.axes.x, 1e-4f) << c.x << ", " << c.y;
    EXPECT_NEAR(axes.y, c.axes.y, 1e-4f) << c.x << ", " << c.y;
  }
}

TEST(GamePad, DrivesTheRawAxesAndHoldsTheSpaceBar) {
  Input input;
  ApplyGamePadStick(GamePadStickAxes(32767, -32768), input);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
  ApplyGamePadStick(GamePadStickAxes(0, 0), input);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
  ApplyGamePadButtonA(true, input);
  EXPECT_TRUE(input.GetKey(key::kSpace));
  ApplyGamePadButtonA(false, input);
  EXPECT_FALSE(input.GetKey(key::kSpace));
}

}  // namespace
}  // namespace fc
