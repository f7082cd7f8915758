// The on-screen joystick in the real scene: drawn and steering in play,
// hidden and still while the title, the upgrade panel, an end screen or the
// black fade covers the field.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/screen_session.h"
#include "platform/input/floating_joystick.h"
#include "platform/render/null_render_device.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_painter.h"
#include "player/player_input.h"
#include "ui/game_over_screen.h"
#include "ui/level_up_screen.h"
#include "ui/ui_manager.h"

namespace fc {
namespace {

constexpr Vec2 kTouchStart{640.0f, 560.0f};
constexpr Vec2 kDraggedUp{640.0f, 440.0f};

class JoystickOverScreens : public testing::ScreenSession {
 public:
  UIManager& ui() { return *session->objects().ui; }
  // For the table's cases, which bring the screens up.
  using ScreenSession::BurnTheFireFighter;
  using ScreenSession::FinishLevelWithOneKill;
  using ScreenSession::Frames;
  using ScreenSession::FramesUntil;
  using ScreenSession::Seconds;
  using ScreenSession::session;

 protected:
  void SetUp() override {
    Start();
    session->SetScreenSize(1280, 720);
    Frames(1);
  }
  FloatingJoystick& stick() { return *ui().joystick; }

  // A finger put down and dragged up a full radius, held for a few frames.
  void DragUp() {
    session->input().SetPointer(true, kTouchStart);
    Frames(1);
    session->input().MovePointer(kDraggedUp);
    Frames(3);
  }
  // The painted quads that are the joystick's disc around where the touch
  // began.
  int JoystickQuads() {
    NullRenderDevice device;
    const UiPainter painter(device, nullptr, false);
    const UiBatch batch = painter.Paint(session->scene());
    const float r = stick().radius;
    int count = 0;
    for (const UiQuad& quad : batch.quads) {
      const bool disc = quad.min.x == kTouchStart.x - r && quad.max.y == kTouchStart.y + r;
      count += disc && (quad.texture == painter.roundTexture() || quad.texture == painter.ringTexture()) ? 1 : 0;
    }
    return count;
  }
};

TEST_F(JoystickOverScreens, InPlayADragIsDrawnAndSteers) {
  session->StartPlay();
  Frames(2);
  ASSERT_FALSE(ui().ScreenCoversPlay());
  DragUp();
  EXPECT_TRUE(stick().enabled());
  EXPECT_GT(stick().Vertical(), 0.9f);
  EXPECT_GT(player()._playerInput->MoveInput().y, 0.9f);
  EXPECT_EQ(JoystickQuads(), 2) << "the shaded disc and its ring";
}

struct CoverCase {
  const char* name;
  // Brings the screen up from play; false when it did not come up.
  std::function<bool(JoystickOverScreens&)> cover;
};

class JoystickCoveredTest : public JoystickOverScreens, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(JoystickCoveredTest, IsNeitherDrawnNorSteersWhileTheScreenIsUp) {
  ASSERT_TRUE(GetParam().cover(*this));
  ASSERT_TRUE(ui().ScreenCoversPlay());
  DragUp();
  EXPECT_FALSE(stick().enabled());
  EXPECT_EQ(stick().Vertical(), 0.0f);
  EXPECT_FALSE(stick().touching());
  EXPECT_EQ(player()._playerInput->MoveInput().y, 0.0f);
  EXPECT_EQ(JoystickQuads(), 0);
  session->input().SetStick({0.0f, 1.0f});
  Frames(1);
  EXPECT_EQ(stick().Vertical(), 0.0f) << "nor does a stick set by a script";
}

const std::vector<CoverCase> kCoverCases = {
    {"TheTitle", [](JoystickOverScreens&) { return true; }},
    {"TheUpgradePanelSlidingIn",
     [](JoystickOverScreens& t) {
       t.session->StartPlay();
       t.Frames(2);
       t.ui().StartRoutine(t.ui().SetProgress(1.0f));
       t.Seconds(0.2f);
       return t.session->scene().time().timeScale() == 1.0f;
     }},
    {"TheUpgradePanelWithPlayPaused",
     [](JoystickOverScreens& t) {
       t.session->StartPlay();
       t.Frames(2);
       t.ui().StartRoutine(t.ui().SetProgress(1.0f));
       t.Seconds(1.0f);
       return t.session->scene().time().timeScale() == 0.0f;
     }},
    {"TheLevelUpScreen",
     [](JoystickOverScreens& t) {
       t.session->StartPlay();
       t.Frames(2);
       return t.FinishLevelWithOneKill() &&
              t.FramesUntil([&t] { return t.ui().levelUpScreen->isLevelUpScreenOn; }, 3.0f) >= 0;
     }},
    {"TheGameOverScreen",
     [](JoystickOverScreens& t) {
       t.session->StartPlay();
       t.Frames(2);
       return t.BurnTheFireFighter() && t.FramesUntil([&t] { return t.ui().gameOverScreen->gameOverOn; }, 3.0f) >= 0;
     }},
    {"TheBlackFade",
     [](JoystickOverScreens& t) {
       t.session->StartPlay();
       t.Frames(2);
       t.ui().levelUpScreen->blackOverlay->color.a = 0.5f;
       t.Frames(1);
       return true;
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, JoystickCoveredTest, ::testing::ValuesIn(kCoverCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(JoystickOverScreens, AFingerHeldAcrossTheEndOfAScreenSteersFromWhereItIs) {
  // The touch on the title starts the camera's flight; play starts when it
  // ends, with the finger still down.
  session->input().SetPointer(true, kTouchStart);
  Frames(2);
  session->input().MovePointer(kDraggedUp);
  ASSERT_GE(FramesUntil([this] { return !ui().ScreenCoversPlay(); }, 2.0f), 0);
  Frames(2);
  ASSERT_TRUE(stick().enabled());
  EXPECT_EQ(stick().centre().y, kDraggedUp.y) << "the touch that passed the title is centred where it is now";
  EXPECT_EQ(stick().Vertical(), 0.0f) << "so it does not steer by the way it moved while the title was up";
  session->input().MovePointer(kTouchStart);
  Frames(2);
  EXPECT_LT(stick().Vertical(), -0.9f) << "and it steers from there";
}

}  // namespace
}  // namespace fc
