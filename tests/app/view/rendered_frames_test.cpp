// Frames of the real game rendered headless on the GPU, checked where the
// player looks: the labels of the title and of the HUD stand out from what
// is behind them, a fire's place on screen holds flame colours, the black
// overlay is black at the peak of its fade, and the upgrade panel's buttons
// carry the powers' names. Skipped where no EGL device exists.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/data/firefighting_assets.h"
#include "app/game_session.h"
#include "app/view/headless_view.h"
#include "crew/position_tracker.h"
#include "fire/fire_pools.h"
#include "fire/flame_group.h"
#include "fire/flame_object.h"
#include "game/ai_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scratch_directory.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/font_atlas.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/png_file.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "player/character_collison.h"
#include "player/player.h"
#include "ui/game_over_screen.h"
#include "ui/home_screen.h"
#include "ui/level_up_screen.h"
#include "ui/power_object.h"
#include "ui/ui_manager.h"

namespace fc {
namespace {

// Plays a seeded GameSession in steps of 1/60 s until the game reaches a wanted moment, draws that
// one frame, and counts the pixels of a given colour inside a rectangle of it. Shoot draws without
// stepping the session, so a position or rect worked out after the shot still matches the picture.
// Rectangles come from ScreenRectOf for the UI and from OnScreen for points in the world. SetUp
// starts a session that plays itself; the tests about the title replace it through Begin(false).
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr std::uint32_t kSeed = 5;

bool NearWhite(Rgba c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }
// Green is left out, so red, orange and yellow all pass: (1.0, 0.6, 0.2) does. The third condition
// only bites near the limits of the first two: red 0.76 with blue 0.34 differs by 0.42 and is
// turned down.
bool FlameColoured(Rgba c) { return c.r > 0.75f && c.b < 0.35f && c.r - c.b > 0.45f; }

int CountIn(const PixelImage& image, const Rect& rect, const std::function<bool(Rgba)>& test) {
  int count = 0;
  const int x0 = std::max(0, static_cast<int>(rect.x));
  const int y0 = std::max(0, static_cast<int>(rect.y));
  const int x1 = std::min(image.width, static_cast<int>(rect.xMax()));
  const int y1 = std::min(image.height, static_cast<int>(rect.yMax()));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) count += test(image.At(x, y)) ? 1 : 0;
  }
  return count;
}

class RenderedFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // The view comes first because the rest is pointless without it. A skip returns from SetUp
    // with session still null; TearDown runs all the same, and resetting a null pointer does
    // nothing.
    view = HeadlessView::Create(kWidth, kHeight, DefaultFontPath(), &error);
    if (!view) GTEST_SKIP() << "no EGL device: " << error;
    if (!std::filesystem::exists(DefaultFontPath())) GTEST_SKIP() << "no UI font at " << DefaultFontPath();
    assets = LoadFirefightingAssets(FIRECREW_TEST_ASSETS);
    Begin(true);
  }

  // A new session that plays itself, or waits for touches.
  void Begin(bool autoplay) {
    // The old session must end before the new one is built: make_unique alone would construct the
    // second while the first still lived, with both using the same prefs.json and events.jsonl.
    session.reset();
    session = std::make_unique<GameSession>(assets, SessionPaths{folder / "prefs.json", folder / "events.jsonl"}, kSeed,
                                            std::vector<InputEvent>{}, autoplay);
    session->SetScreenSize(kWidth, kHeight);
  }

  void TearDown() override {
    session.reset();
    view.reset();
  }

  UIManager& ui() { return *session->objects().ui; }

  // Frames until the condition holds, at most the given seconds.
  bool RunUntil(const std::function<bool()>& condition, float seconds) {
    // The condition is checked before each step, so one that already holds costs no step, and the
    // last return covers the state after the final step. The limit is game time, not wall time: 10
    // seconds are at most 600 steps.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      if (condition()) return true;
      session->Step(1.0f / 60.0f);
    }
    return condition();
  }

  // The frame as it is now. With FIRECREW_SHOTS_DIR set, it is also kept
  // there as NAME.png, for people to look at.
  PixelImage Shoot(const std::string& name) {
    view->Render(session->scene());
    PixelImage image = view->Capture();
    // A variable that is set but empty counts as not set, so no file lands in the working
    // directory by accident.
    if (const char* shots = std::getenv("FIRECREW_SHOTS_DIR"); shots != nullptr && *shots != '\0') {
      std::string error;
      // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
      // in a function that returns an image.
      EXPECT_TRUE(WritePng(std::filesystem::path(shots) / (name + ".png"), image, &error)) << error;
    }
    return image;
  }

  // Where a world point lands on the frame, in pixels from the top left.
  Vec2 OnScreen(Vec3 world) const {
    // Uses the fixture's frame size, so the result fits frames from Shoot only, not those of a
    // view with another shape. The cast to float keeps the aspect at 1.78; whole-number division
    // would make it 1.
    const Camera& camera = *session->objects().camera;
    const Mat4 viewProjection =
        Mat4::Perspective(camera.fieldOfView, static_cast<float>(kWidth) / kHeight, camera.nearClip, camera.farClip) *
        Mat4::View(camera.transform().position(), camera.transform().rotation());
    const Vec3 ndc = viewProjection.ProjectPoint(world);
    // Normalised coordinates run from -1 to 1 with y up, while pixel rows run down, hence the
    // flipped sign. The centre (0, 0) lands on (640, 360), and y = 1 on row 0.
    return {(ndc.x + 1.0f) * 0.5f * kWidth, (1.0f - ndc.y) * 0.5f * kHeight};
  }

  // Declared first and so destroyed last, after the session that was given paths inside it.
  testing::ScratchDirectory folder{"frames"};
  FirefightingAssets assets;
  std::unique_ptr<HeadlessView> view;
  std::unique_ptr<GameSession> session;
};

TEST_F(RenderedFramesTest, TheTitleAndTheHudLabelsStandOutFromTheFloor) {
  // Nobody touches the title: it stays up.
  Begin(false);
  session->Step(1.0f / 60.0f);
  PixelImage title = Shoot("home");
  const GameObject* titleLabel = session->scene().FindObject("Title");
  ASSERT_NE(titleLabel, nullptr);
  EXPECT_GT(CountIn(title, ScreenRectOf(*titleLabel), NearWhite), 400) << "\"Fire Crew\" is written on the title";

  session->StartPlay();
  // Both halves are needed: the HUD being active does not by itself say that the home screen has
  // gone.
  ASSERT_TRUE(
      RunUntil([&] { return ui().gamePlayScreen->activeInHierarchy() && !ui().homeScreen->homeScreenOn; }, 10.0f));
  // The condition is never true, so this just plays 120 more frames; the false it returns is
  // expected and ignored.
  RunUntil([] { return false; }, 2.0f);
  const PixelImage hud = Shoot("hud");
  for (const TextLabel* label : {ui().levelText, ui().levelText1, ui().levelProgressText}) {
    ASSERT_FALSE(label->text().empty()) << label->gameObject().name();
    const Rect rect = ScreenRectOf(label->gameObject());
    // Together with the upper limit below this brackets the label: in a rect of 100 by 40 pixels,
    // 41 to 2399 may be near white. Missing letters fail the first check, a white patch the
    // second.
    EXPECT_GT(CountIn(hud, rect, NearWhite), 40) << label->gameObject().name() << " \"" << label->text() << "\"";
    // The label's rect is not all white: the text is drawn over the floor.
    EXPECT_LT(CountIn(hud, rect, NearWhite), static_cast<int>(rect.width * rect.height * 0.6f))
        << label->gameObject().name();
  }
}

TEST_F(RenderedFramesTest, AFiresPlaceOnScreenHoldsFlameColours) {
  AIManager& director = *session->objects().director;
  const FlameObject* seen = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        for (const FlameObject* fire : director.generatedFlameObjects) {
          const Vec2 at = OnScreen(fire->transform().position());
          // The null check has to come before the particle count is read. Ten live particles make
          // sure that there is something to draw, not just a fire that has been switched on.
          const bool burning = fire->gameObject().activeInHierarchy() && fire->flameParticleSystem != nullptr &&
                               fire->flameParticleSystem->particleCount() >= 10;
          // The margins keep the whole rect counted below inside the frame: a fire at (81, 201)
          // gives columns 41 to 121 and rows 141 to 221, so nothing is cut off.
          if (burning && at.x > 80 && at.x < kWidth - 80 && at.y > 200 && at.y < kHeight - 80) {
            seen = fire;
            return true;
          }
        }
        return false;
      },
      30.0f));
  const PixelImage frame = Shoot("fires");
  const Vec2 at = OnScreen(seen->transform().position());
  // Reaches 60 pixels above the fire's point and 20 below it, since flames rise and rows count
  // downwards.
  const Rect around{at.x - 40.0f, at.y - 60.0f, 80.0f, 80.0f};
  EXPECT_GT(CountIn(frame, around, FlameColoured), 150) << "at " << at.x << ", " << at.y;
  // Far from every fire, no flame colours.
  EXPECT_EQ(CountIn(frame, Rect{0.0f, kHeight - 8.0f, 8.0f, 8.0f}, FlameColoured), 0);
}

TEST_F(RenderedFramesTest, TheBlackOverlayIsBlackAtThePeakOfItsFade) {
  Image* overlay = ui().levelUpScreen->blackOverlay;
  ASSERT_NE(overlay, nullptr);
  // RunUntil stops on the very step that reaches the peak, before the fade can turn back. The
  // limit lies just under 1 so that the test does not hang on exact float equality; what shows
  // through at 0.999 is at most 0.001 of a channel.
  ASSERT_TRUE(RunUntil([&] { return overlay->color.a >= 0.999f; }, 240.0f)) << "a level end or game over fades out";
  const PixelImage frame = Shoot("black-overlay");
  // The centre and two opposite corners, so an overlay that leaves an edge of the screen bare is
  // noticed.
  for (const auto& [x, y] : {std::pair{kWidth / 2, kHeight / 2}, std::pair{2, 2}, std::pair{kWidth - 3, kHeight - 3}}) {
    const Rgba c = frame.At(x, y);
    EXPECT_LT(std::max({c.r, c.g, c.b}), 0.02f) << x << ", " << y;
  }
}

TEST_F(RenderedFramesTest, ThePanelsButtonsShowThePowersOnOffer) {
  const GameObject* panel = session->scene().FindObject("PausePanel");
  ASSERT_NE(panel, nullptr);
  // The panel has slid in when its rect is centred on the screen, and its
  // buttons are lit once they take touches.
  ASSERT_TRUE(RunUntil(
      [&] {
        const Vec2 centre = ScreenRectOf(*panel).center();
        // One pixel of tolerance on each axis lets the slide end with a rounding error. The first
        // button stands for all of them, and the wait ends on the first frame that fits, so the
        // panel is still open for the shot.
        return std::abs(centre.x - kWidth / 2.0f) < 1.0f && std::abs(centre.y - kHeight / 2.0f) < 1.0f &&
               ui().resumePowerButton.front().resumeBtn->interactable;
      },
      240.0f))
      << "the upgrade bar fills and the panel slides in";
  const PixelImage frame = Shoot("upgrade-panel");
  std::vector<std::string> powerNames;
  // The names are read after the wait, from the same state that the frame shows.
  for (const PowerObject& power : ui().availablePowers) powerNames.push_back(power.powerName);
  for (const ButtonObject& button : ui().resumePowerButton) {
    const std::string& name = button.resumeText->text();
    EXPECT_THAT(powerNames, ::testing::Contains(name)) << name;
    const Rect labelRect = ScreenRectOf(button.resumeText->gameObject());
    // Blue may go a little higher than red and green, so letters of a dark blue shade count as
    // dark too.
    const int dark = CountIn(frame, labelRect, [](Rgba c) { return c.r < 0.25f && c.g < 0.25f && c.b < 0.35f; });
    EXPECT_GT(dark, 150) << "the dark letters of \"" << name << "\"";
    // The card behind the letters is light.
    const Rect card = ScreenRectOf(button.resumeImage->gameObject());
    // A sum above 1.8 is a mean channel above 0.6. Only 40% of the card has to be that light,
    // which leaves room for the letters and whatever else lies on it: 8000 pixels of a card of 200
    // by 100.
    EXPECT_GT(CountIn(frame, card, [](Rgba c) { return c.r + c.g + c.b > 1.8f; }),
              static_cast<int>(card.width * card.height * 0.4f))
        << name;
  }
}

TEST_F(RenderedFramesTest, TheEndScreensWriteTheirWordsOverTheGame) {
  Player& player = *session->objects().player;
  AIManager& director = *session->objects().director;
  // A fire group burning at a point, as the director places them.
  auto placeFire = [&](Vec3 at) {
    // The order matters: the group leaves its parent and gets its place first, so
    // InitializeFlameGroup already finds it where it will burn. Adding it to the director's list
    // and handing over generatedFlameObjects makes the director know the group and its flames.
    FlameGroup* group = director.fireGroupObjectPool->Get(true);
    group->transform().SetParent(nullptr, true);
    group->transform().setPosition(at);
    director.allRunningFireGroups.push_back(group);
    group->InitializeFlameGroup(player, 1.0f, director.levelData.FlameLife, &director.generatedFlameObjects);
  };
  // The element and the trigger are functions so that they are evaluated when their turn comes,
  // not when the table is built. Both cases share one session, so the second starts from whatever
  // the first left behind.
  struct Case {
    const char* shot;
    const char* label;
    std::function<GameObject*()> element;
    std::function<void()> bringUp;
  } cases[] = {
      {"game-over", "GameOverText", [&] { return ui().gameOverScreen->gameOverElement; },
       [&] { placeFire(player.transform().position()); }},
      {"level-up", "LevelCompleteText", [&] { return ui().levelUpScreen->levelUpElement; },
       [&] {
         player.flameDeductionAmount = 100.0f;
         // One short of the total, say 11 of 12, so that a single further point completes the
         // level.
         player.currentLevelProgress = player.totalLevelProgress - 1;
         // Five units away from the player, because a fire right on the player is what brings up
         // the game over in the other case.
         placeFire(player.transform().position() + Vec3{0.0f, 0.0f, 5.0f});
       }},
  };
  ASSERT_TRUE(RunUntil([&] { return player.characterShouldStartMoving; }, 10.0f)) << "play has started";
  for (const Case& c : cases) {
    GameObject* element = c.element();
    ASSERT_NE(element, nullptr) << c.shot;
    // Returns at once in the first round. In the second it waits until play has resumed after the
    // game over; a fire placed earlier would not meet a running game.
    ASSERT_TRUE(RunUntil([&] { return player.characterShouldStartMoving; }, 10.0f)) << c.shot << ": in play";
    c.bringUp();
    // The screen is up and no fade darkens it.
    const Image* overlay = ui().levelUpScreen->blackOverlay;
    // The same overlay is watched for both screens. It has to be nearly clear because black over
    // white letters lowers them: at alpha 0.2 white drops to 0.8 and NearWhite no longer counts
    // it.
    ASSERT_TRUE(RunUntil([&] { return element->activeInHierarchy() && overlay->color.a < 0.02f; }, 30.0f)) << c.shot;
    const PixelImage frame = Shoot(c.shot);
    const GameObject* label = nullptr;
    // Searches only the element's direct children, so a label nested deeper would not be found.
    for (Transform* child : element->transform().children()) {
      if (child->gameObject().name() == c.label) label = &child->gameObject();
    }
    ASSERT_NE(label, nullptr) << c.label;
    const Rect rect = ScreenRectOf(*label);
    EXPECT_GT(CountIn(frame, rect, NearWhite), 600) << c.shot << ": the big words are written";
  }
}

TEST_F(RenderedFramesTest, ACrewMemberIsDrawnInItsKindsColour) {
  AIManager& director = *session->objects().director;
  const MeshRenderer* body = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        for (const PositionTracker* member : director.allPositionTrackers) {
          // Without a charCollision there is no way to the renderer whose colour is compared
          // later.
          if (member->charCollision == nullptr) continue;
          const Vec3 where = member->transform().position();
          const Vec3 player = session->objects().player->transform().position();
          const Vec2 at = OnScreen(where);
          // Away from the fire-fighter, so that only the member is looked at.
          const bool apart = (where - player).Length() > 4.0f;
          // The frame edges are kept 60 pixels away, so the member is well in view. The position
          // is the tracker's; the rect below is worked out afresh from the body itself.
          if (apart && at.x > 60 && at.x < kWidth - 60 && at.y > 200 && at.y < kHeight - 60) {
            body = member->charCollision->gameObject().GetComponent<MeshRenderer>();
            return body != nullptr;
          }
        }
        return false;
      },
      900.0f))
      << "a civilian is freed and joins the crew";
  const PixelImage frame = Shoot("crew");
  const Rgba tint = body->material.color;
  // Raised by 1.2 units so that the rect lies on the body and not around the point on the ground.
  const Vec2 at = OnScreen(body->transform().position() + Vec3{0.0f, 1.2f, 0.0f});
  // Lit or in shade, the clothes keep the tint's hue: its green share of red.
  const int clothes = CountIn(frame, Rect{at.x - 30.0f, at.y - 40.0f, 60.0f, 70.0f}, [&](Rgba c) {
    // Light scales all channels alike, so ratios survive it: a tint of (0.8, 0.4, 0.2) at half
    // light is (0.4, 0.2, 0.1), and both give 0.5 and 0.25. The floor on red is tested first,
    // which keeps the division away from zero and drops dark pixels with unsteady ratios. The tint
    // itself needs some red for the same reason.
    return c.r > 0.35f && std::abs(c.g / c.r - tint.g / tint.r) < 0.12f &&
           std::abs(c.b / c.r - tint.b / tint.r) < 0.12f;
  });
  EXPECT_GT(clothes, 25) << body->mesh << " at " << at.x << ", " << at.y;
}

TEST_F(RenderedFramesTest, WaterInFlightIsDrawnAsBlueStreams) {
  const ParticleSystem* head = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        for (const ParticleSystem* emitter : session->scene().FindAll<ParticleSystem>()) {
          // Matched by prefix, so emitters whose names go on after it count too. Eight particles
          // are asked for so that a stream is really in the air.
          if (!emitter->gameObject().name().starts_with("WaterHead") || emitter->particleCount() < 8) continue;
          const Vec2 at = OnScreen(emitter->transform().position());
          if (at.x > 60 && at.x < kWidth - 60 && at.y > 200 && at.y < kHeight - 60) {
            head = emitter;
            return true;
          }
        }
        return false;
      },
      60.0f))
      << "the fire-fighter throws water at a fire";
  const PixelImage frame = Shoot("water");
  const Vec2 at = OnScreen(head->transform().position());
  // Blue must lead red clearly but green only slightly, so light blue such as (0.5, 0.7, 0.8)
  // passes, while white and grey, with equal channels, do not.
  const int blue = CountIn(frame, Rect{at.x - 40.0f, at.y - 40.0f, 80.0f, 80.0f},
                           [](Rgba c) { return c.b > c.r + 0.2f && c.b > c.g + 0.05f; });
  EXPECT_GT(blue, 40) << "at " << at.x << ", " << at.y;
}

TEST_F(RenderedFramesTest, AFireHitByWaterFlashesWhite) {
  AIManager& director = *session->objects().director;
  const FlameObject* flashing = nullptr;
  const auto white = [](const FlameObject* fire) {
    // The flash is read from the first colour key of the flame's gradient and compared exactly, so
    // this tells the game's state, not the picture; the pixel count at the end checks the picture.
    const auto& keys = fire->flameParticleSystem->colorOverLifetime().color.gradientMin.colorKeys();
    return !keys.empty() && keys.front().color == Rgba::White();
  };
  ASSERT_TRUE(RunUntil(
      [&] {
        for (const FlameObject* fire : director.generatedFlameObjects) {
          const Vec2 at = OnScreen(fire->transform().position());
          // All conditions must hold on the same step, and the search ends there, so the frame is
          // drawn while the key is still white.
          if (white(fire) && fire->flameParticleSystem->particleCount() >= 10 && at.x > 80 && at.x < kWidth - 80 &&
              at.y > 200 && at.y < kHeight - 80) {
            flashing = fire;
            return true;
          }
        }
        return false;
      },
      60.0f))
      << "water reaches a fire in view";
  const PixelImage frame = Shoot("fire-flash");
  const Vec2 at = OnScreen(flashing->transform().position());
  // Pale and bright: white at half opacity over the flame and the floor.
  const int pale = CountIn(frame, Rect{at.x - 40.0f, at.y - 70.0f, 80.0f, 90.0f}, [](Rgba c) {
    // The lowest channel makes it bright, the small spread makes it pale: (0.95, 0.85, 0.75)
    // passes with a spread of 0.2, while a plain flame of (1.0, 0.6, 0.2) fails both.
    return std::min({c.r, c.g, c.b}) > 0.7f && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0.25f;
  });
  EXPECT_GT(pale, 60) << "at " << at.x << ", " << at.y;
}

TEST_F(RenderedFramesTest, TheTitleShowsTheFireFighterOnAPortraitScreenToo) {
  std::string error;
  // A second view is needed because the fixture's own is fixed at the landscape size; for the same
  // reason the frame is drawn here directly and not through Shoot.
  auto portrait = HeadlessView::Create(540, 960, DefaultFontPath(), &error);
  ASSERT_NE(portrait, nullptr) << error;
  Begin(false);
  // Has to follow Begin, which sets the landscape size, and come before the step, so that the step
  // already runs with the portrait shape.
  session->SetScreenSize(540, 960);
  session->Step(1.0f / 60.0f);
  portrait->Render(session->scene());
  const PixelImage frame = portrait->Capture();
  // The whole frame is searched, since only the presence of the suit matters and not its place.
  // The low limit on green keeps orange out.
  const int suit =
      CountIn(frame, Rect{0.0f, 0.0f, 540.0f, 960.0f}, [](Rgba c) { return c.r > 0.45f && c.g < 0.2f && c.b < 0.2f; });
  EXPECT_GT(suit, 400) << "the red suit is in the title view";
}

}  // namespace
}  // namespace fc
