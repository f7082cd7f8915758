// The HUD of the real scene as a player reads it: the stage's count as a
// bar, text with a rim over the game, and "Paused" while the window is away.

#include <gtest/gtest.h>

#include <string>

#include "app/screen_session.h"
#include "platform/core/game_object.h"
#include "platform/render/null_render_device.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_draw_order.h"
#include "platform/ui/ui_painter.h"
#include "ui/home_screen.h"
#include "ui/ui_manager.h"

namespace fc {
namespace {

// Reads the HUD's labels, bars and draw order from the built scene instead of from a picture. The
// Hud fixture passes over the title with StartPlay and runs two more frames, so its tests begin in
// play. The title test builds its own GameSession, because it needs the title still up. HudLook
// leaves Start to its test, so that the scene data can be changed before the screens are built
// from it.
class Hud : public testing::ScreenSession {
 protected:
  void SetUp() override {
    Start();
    Frames(1);
    session->StartPlay();
    Frames(2);
  }
  UIManager& ui() { return *session->objects().ui; }
};

TEST_F(Hud, TheStageBarFillsWithTheLevelCount) {
  ASSERT_NE(ui().stageProgressSlider, nullptr);
  EXPECT_EQ(ui().stageProgressSlider->value(), 0.0f);
  const int total = player().totalLevelProgress;
  player().flameDeductionAmount = 100.0f;
  // One short of half, so the single fire below brings the count exactly to total / 2. With a
  // total of 9 the count starts at 3, the kill makes it 4, the label reads "4/9" and the bar
  // stands at 4/9, not at one half.
  player().currentLevelProgress = total / 2 - 1;
  // The wait compares with the count before the fire was spawned, so only a newly put out fire
  // ends it.
  const int before = director().firesPutOut;
  SpawnGroup(player().transform().position() + Vec3{0.0f, 0.0f, 5.0f}, 1);
  ASSERT_GE(FramesUntil([&] { return director().firesPutOut > before; }, 20.0f), 0);
  EXPECT_EQ(ui().levelProgressText->text(), std::to_string(total / 2) + "/" + std::to_string(total));
  EXPECT_FLOAT_EQ(ui().stageProgressSlider->value(), static_cast<float>(total / 2) / static_cast<float>(total));
  ASSERT_TRUE(FinishLevelWithOneKill());
  EXPECT_FLOAT_EQ(ui().stageProgressSlider->value(), 1.0f);
}

TEST_F(Hud, TextOverTheGameHasARim) {
  for (const TextLabel* label : {ui().levelText1, ui().levelProgressText, ui().levelText}) {
    EXPECT_GT(label->outlineWidth, 0.0f) << label->gameObject().name();
  }
  const GameObject* caption = session->scene().FindObject("UpgradeBarCaption");
  ASSERT_NE(caption, nullptr) << "the upgrade bar says what it fills towards";
  EXPECT_FALSE(caption->GetComponent<TextLabel>()->text().empty());
}

TEST_F(Hud, PausedShowsOverEverythingWhileTheWindowIsAwayAndLeavesNoTrace) {
  const GameObject& paused = *ui().focusPausedScreen;
  EXPECT_FALSE(paused.activeInHierarchy());
  session->ShowFocusPaused(true);
  ASSERT_TRUE(paused.activeInHierarchy());
  // The list runs from the first drawn to the last drawn, so its back is what lies on top of
  // everything else.
  const std::vector<const GameObject*> order = UiObjectsInDrawOrder(session->scene());
  ASSERT_FALSE(order.empty());
  const GameObject* last = order.back();
  // The topmost object may be the overlay itself or a direct child of it, such as a text on its
  // dimming. Anything from another screen in that place means the overlay is partly covered.
  EXPECT_TRUE(last == &paused || last->transform().parent() == &paused.transform()) << "drawn over the black fade";
  const TextLabel* text = session->scene().FindObject("PausedText")->GetComponent<TextLabel>();
  EXPECT_EQ(text->text(), "Paused");

  NullRenderDevice device;
  const UiPainter painter(device, nullptr, false);
  // Counted while the overlay is up and again after it is hidden. The second count must be
  // smaller, which shows that the overlay's quads leave the picture and not just that its flag
  // changed.
  const size_t quadsPaused = painter.Paint(session->scene()).quads.size();
  session->ShowFocusPaused(false);
  EXPECT_FALSE(paused.activeInHierarchy());
  EXPECT_LT(painter.Paint(session->scene()).quads.size(), quadsPaused) << "the dimming goes with it";
}

TEST(HudTitle, TheTitleSaysHowToPlay) {
  const FirefightingAssets assets = LoadFirefightingAssets(FIRECREW_TEST_ASSETS);
  // Declared before the session, so it is destroyed after it and the folder outlives the session
  // that was given paths inside it.
  testing::ScratchDirectory folder{"title"};
  GameSession session(assets, SessionPaths{folder / "prefs.json", folder / "events.jsonl"}, 1);
  session.Step(1.0f / 60.0f);
  const GameObject* hint = session.scene().FindObject("HowToPlayText");
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->activeInHierarchy());
  // Only this one word is looked for, so the rest of the hint can be reworded in the data without
  // touching the test.
  EXPECT_NE(hint->GetComponent<TextLabel>()->text().find("Drag"), std::string::npos);
}

// The look is scene data: words, sizes, places and colours tuned in the
// data reach the built screens without a build of the program.
class HudLook : public testing::ScreenSession {};

TEST_F(HudLook, WordsLayoutAndColoursComeFromTheSceneData) {
  // A reference into the fixture's assets, not a copy. The edits have to come before Start, which
  // builds the screens from this data. The at() lookups throw on an unknown label name, so a
  // renamed entry fails here instead of quietly adding a new one.
  HudData& look = assets.scene.hud;
  look.home.at("StartText").text = "Tap to begin";
  look.home.at("StartText").fontSize = 72.0f;
  look.play.at("LevelText").alignment = TextAlign::Center;
  look.play.at("LevelText").position = {-40.0f, 200.0f};
  look.stageBar.top = 120.0f;
  look.stageBar.height = 50.0f;
  look.stageBar.fill = Rgba{0.5f, 0.25f, 0.0f, 1.0f};
  look.panelLabels.at("PowerName").color = Rgba{0.9f, 0.1f, 0.1f, 1.0f};
  look.textRim = 5.0f;
  Start();
  Frames(1);

  const TextLabel& start = *session->objects().ui->homeScreen->startText;
  EXPECT_EQ(start.text(), "Tap to begin");
  EXPECT_EQ(start.fontSize, 72.0f);
  EXPECT_EQ(start.outlineWidth, 5.0f);
  const TextLabel& level = *session->objects().ui->levelText;
  EXPECT_EQ(level.alignment, TextAlign::Center);
  const RectTransform& levelRect = *level.gameObject().GetComponent<RectTransform>();
  EXPECT_EQ(levelRect.anchoredPosition, (Vec2{-40.0f, 200.0f}));
  const Slider& stageBar = *session->objects().ui->stageProgressSlider;
  const RectTransform& barRect = *stageBar.gameObject().GetComponent<RectTransform>();
  EXPECT_EQ(barRect.anchoredPosition, (Vec2{0.0f, 145.0f})) << "the bar's middle, 120 + 50 / 2 below the top";
  EXPECT_EQ(barRect.sizeDelta.y, 50.0f);
  EXPECT_EQ(stageBar.fillImage->color, (Rgba{0.5f, 0.25f, 0.0f, 1.0f}));
  // Without this an empty button list would let the loop below pass with nothing checked.
  ASSERT_FALSE(session->objects().ui->resumePowerButton.empty());
  for (const ButtonObject& button : session->objects().ui->resumePowerButton) {
    EXPECT_EQ(button.resumeText->color, (Rgba{0.9f, 0.1f, 0.1f, 1.0f}));
    // The rim was set to 5 above and the start text takes it, so a 0 here shows that the buttons'
    // labels do not follow textRim.
    EXPECT_EQ(button.resumeText->outlineWidth, 0.0f) << "dark text on the card has no rim";
  }
}

}  // namespace
}  // namespace fc
