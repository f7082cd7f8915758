// The HUD's speaker button: a tap turns sound off and on, the picture says
// which, the choice is kept in the settings store as "SoundOn" and the next
// launch starts with it; a muted game plays nothing.

#include "ui/sound_toggle.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/screen_session.h"
#include "game/sound_names.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace fc {
namespace {

class SoundToggleFlow : public testing::ScreenSession {
 protected:
  // A launch: a new session on the same settings file, into play.
  void Launch() {
    session.reset();
    Start();
    Frames(1);
    session->StartPlay();
    Frames(2);
  }
  SoundToggle& toggle() { return *session->scene().FindFirst<SoundToggle>(); }
  // A finger down on the speaker and up again, as a player taps it.
  void TapSpeaker() {
    const Vec2 at = ScreenRectOf(toggle().gameObject()).center();
    session->input().SetPointer(true, at);
    Frames(2);
    session->input().SetPointer(false, at);
    Frames(2);
  }
  int StoredSoundOn() {
    std::ifstream in(folder / "prefs.json");
    const nlohmann::json stored = nlohmann::json::parse(in);
    return stored["int"].value("SoundOn", -1);
  }
  int Plays(const char* name) {
    auto it = session->audio().plays().find(name);
    return it == session->audio().plays().end() ? 0 : it->second;
  }
};

TEST_F(SoundToggleFlow, ATapSwitchesSoundOffAndTheNextLaunchStaysSilent) {
  Launch();
  EXPECT_FALSE(session->audio().muted()) << "sound is on by default";
  EXPECT_EQ(toggle().icon->sprite, SoundToggle::kSpriteOn);
  const Vec2 corner = ScreenRectOf(toggle().gameObject()).center();
  EXPECT_LT(corner.x, 200.0f);
  EXPECT_LT(corner.y, 200.0f) << "in the top left corner";

  TapSpeaker();
  EXPECT_TRUE(session->audio().muted());
  EXPECT_EQ(toggle().icon->sprite, SoundToggle::kSpriteOff);
  EXPECT_EQ(StoredSoundOn(), 0);

  Launch();
  EXPECT_TRUE(session->audio().muted()) << "the choice outlives the launch";
  EXPECT_EQ(toggle().icon->sprite, SoundToggle::kSpriteOff);
  ASSERT_TRUE(FinishLevelWithOneKill());
  Seconds(3.0f);
  EXPECT_GT(director().firesPutOut, 0);
  EXPECT_TRUE(session->audio().plays().empty()) << "a muted game plays nothing";
}

TEST_F(SoundToggleFlow, ASecondTapBringsSoundBackWithAClickAndTheNextLaunchHasIt) {
  Launch();
  TapSpeaker();
  TapSpeaker();
  EXPECT_FALSE(session->audio().muted());
  EXPECT_EQ(toggle().icon->sprite, SoundToggle::kSpriteOn);
  EXPECT_EQ(StoredSoundOn(), 1);
  EXPECT_EQ(Plays(SoundNames::ButtonClick), 1) << "sound coming back says so";

  Launch();
  EXPECT_FALSE(session->audio().muted());
  ASSERT_TRUE(FinishLevelWithOneKill());
  EXPECT_EQ(Plays(SoundNames::FireOut), 1);
}

TEST_F(SoundToggleFlow, ATapOnTheSpeakerDoesNotMoveTheFireFighter) {
  Launch();
  const Vec3 before = player().transform().position();
  TapSpeaker();
  Frames(30);
  EXPECT_EQ(player().transform().position(), before);
}

}  // namespace
}  // namespace fc
