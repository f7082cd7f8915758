// The floating joystick: the touch sets its centre, dragging gives axes
// clamped to its radius, releasing returns them to zero, and a stick set
// directly on Input wins.

#include "platform/input/floating_joystick.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"

namespace fc {
namespace {

class JoystickTest : public ::testing::Test {
 protected:
  JoystickTest() {
    input = &scene.AddSystem<Input>();
    joystick = &scene.CreateObject("Joystick").AddComponent<FloatingJoystick>();
    joystick->radius = 100.0f;
  }
  void Frame() { scene.Step(1.0f / 60.0f); }

  Scene scene;
  Input* input = nullptr;
  FloatingJoystick* joystick = nullptr;
};

TEST_F(JoystickTest, DraggingFromWhereTheTouchBeganGivesClampedAxes) {
  input->SetPointer(true, {500, 800});
  Frame();
  EXPECT_EQ(joystick->Axes(), Vec2{});
  EXPECT_EQ(joystick->centre(), (Vec2{500, 800}));

  const struct {
    Vec2 pointer;
    Vec2 axes;
  } cases[] = {
      {{550, 800}, {0.5f, 0.0f}},                // half way right
      {{500, 740}, {0.0f, 0.6f}},                // up the screen is positive vertical
      {{500, 900}, {0.0f, -1.0f}},               // exactly the radius down
      {{800, 800}, {1.0f, 0.0f}},                // beyond the radius: clamped
      {{600, 700}, {0.70710677f, 0.70710677f}},  // diagonal beyond the radius keeps its direction
  };
  for (const auto& c : cases) {
    input->MovePointer(c.pointer);
    Frame();
    EXPECT_NEAR(joystick->Horizontal(), c.axes.x, 1e-5f) << c.pointer.x << ", " << c.pointer.y;
    EXPECT_NEAR(joystick->Vertical(), c.axes.y, 1e-5f) << c.pointer.x << ", " << c.pointer.y;
    EXPECT_LE(joystick->Axes().Length(), 1.0f + 1e-5f);
  }
  EXPECT_EQ(joystick->centre(), (Vec2{500, 800})) << "the centre stays while the finger is down";
}

TEST_F(JoystickTest, ReleasingReturnsToZeroAndTheNextTouchSetsANewCentre) {
  input->SetPointer(true, {100, 100});
  Frame();
  input->MovePointer({150, 100});
  Frame();
  ASSERT_GT(joystick->Horizontal(), 0.0f);
  input->SetPointer(false);
  Frame();
  EXPECT_EQ(joystick->Axes(), Vec2{});
  EXPECT_FALSE(joystick->touching());

  input->SetPointer(true, {700, 300});
  Frame();
  EXPECT_EQ(joystick->centre(), (Vec2{700, 300}));
  EXPECT_EQ(joystick->Axes(), Vec2{});
}

TEST_F(JoystickTest, AStickSetOnInputWinsOverThePointer) {
  input->SetPointer(true, {100, 100});
  Frame();
  input->SetStick({-0.3f, 0.9f});
  input->MovePointer({200, 100});
  Frame();
  EXPECT_EQ(joystick->Axes(), (Vec2{-0.3f, 0.9f}));
  input->ClearStickOverride();
  input->MovePointer({150, 100});
  Frame();
  EXPECT_NEAR(joystick->Horizontal(), 0.5f, 1e-5f);
}

TEST_F(JoystickTest, EveryReaderInAFrameSeesTheSameValues) {
  input->SetPointer(true, {0, 0});
  Frame();
  input->MovePointer({40, 0});
  Frame();
  const Vec2 first = joystick->Axes();
  input->MovePointer({90, 0});  // between frames: read in the next frame
  EXPECT_EQ(joystick->Axes(), first);
}

}  // namespace
}  // namespace fc
