// Touch play: a touch beginning on the hold button holds the ShootKey, one
// on the dash button starts one dash, one anywhere else steers through the
// floating joystick (a second finger dashes meanwhile), and with no touch
// the controls leave keys and axes to the keyboard and scripts.

#include "vacuum/touch_controls.h"

#include <gtest/gtest.h>

#include "platform/input/floating_joystick.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "support/vec_matchers.h"
#include "vacuum_fixture.h"

namespace fc {
namespace {

using testing::Vec3Near;

// 1080 x 1920 screen at the canvas's reference size: canvas units are pixels.
constexpr Vec2 kHold{900.0f, 1500.0f};
constexpr Vec2 kDash{900.0f, 1800.0f};
constexpr Vec2 kFloor{400.0f, 900.0f};

struct TouchScene : testing::VacuumCharacterScene {
  TouchScene() {
    scene->AddSystem<UiSystem>().SetScreenSize({1080.0f, 1920.0f});
    GameObject& canvas = scene->CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    controls = &scene->AddSystem<TouchControls>();
    controls->holdButton = &Button(canvas, "Hold", {800.0f, 1400.0f});
    controls->dashButton = &Button(canvas, "Dash", {800.0f, 1700.0f});
    joystick = &scene->CreateObject("Joystick").AddComponent<FloatingJoystick>();
    joystick->radius = 100.0f;
    controls->joystick = joystick;
  }
  // A 200-unit square with its top left corner at topLeft.
  RectTransform& Button(GameObject& canvas, const char* name, Vec2 topLeft) {
    RectTransform& rect = scene->CreateObject(name, &canvas.transform()).AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
    rect.pivot = {0.0f, 0.0f};
    rect.anchoredPosition = topLeft;
    rect.sizeDelta = {200.0f, 200.0f};
    return rect;
  }

  TouchControls* controls = nullptr;
  FloatingJoystick* joystick = nullptr;
};

TEST(TouchControls, TheHoldButtonHoldsTheShootKeyWhileTouched) {
  TouchScene s;
  s.input->SetPointer(true, kHold);
  s.Frames(3);
  EXPECT_TRUE(s.input->GetKey(PlayerController::ShootKey));
  EXPECT_FALSE(s.joystick->touching()) << "a button touch is not a stick";
  s.input->SetPointer(false);
  s.Frames(1);
  EXPECT_FALSE(s.input->GetKey(PlayerController::ShootKey));
}

TEST(TouchControls, TheDashButtonStartsOneDash) {
  TouchScene s;
  s.Frames(1);
  s.input->SetPointer(true, kDash);
  s.Seconds(2.0f);
  EXPECT_EQ(s.player->dashesStarted(), 1);
  EXPECT_FALSE(s.input->GetKey(PlayerController::DashKey)) << "a press, not a held key";
  s.input->SetPointer(false);
  s.Frames(1);
  s.input->SetPointer(true, kDash);
  s.Frames(1);
  EXPECT_EQ(s.player->dashesStarted(), 2);
}

TEST(TouchControls, ATouchElsewhereSteersAndASecondFingerDashes) {
  TouchScene s;
  s.input->SetPointer(true, kFloor);
  s.Frames(1);
  s.input->MovePointer(kFloor + Vec2{150.0f, 0.0f});  // to the right, beyond the radius
  s.Seconds(1.0f);
  EXPECT_FLOAT_EQ(s.input->GetAxisRaw("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(s.input->GetAxisRaw("Vertical"), 0.0f);
  EXPECT_THAT(s.player->velocity, Vec3Near({3, 0, 0}, 1e-2f));
  s.input->SetSecondary(true);
  s.Frames(1);
  EXPECT_EQ(s.player->dashesStarted(), 1);
  s.input->SetSecondary(false);
  s.input->SetPointer(false);
  s.Frames(1);
  EXPECT_FLOAT_EQ(s.input->GetAxisRaw("Horizontal"), 0.0f) << "letting go stops the steering";
  EXPECT_FALSE(s.input->GetKey(PlayerController::DashKey));
}

TEST(TouchControls, WithoutATouchTheyLeaveKeysAndAxesAlone) {
  TouchScene s;
  s.Axes(0.0f, 1.0f);
  s.input->SetKey(PlayerController::ShootKey, true);
  s.Seconds(0.5f);
  EXPECT_FLOAT_EQ(s.input->GetAxisRaw("Vertical"), 1.0f);
  EXPECT_TRUE(s.input->GetKey(PlayerController::ShootKey));
}

}  // namespace
}  // namespace fc
