// The HUD at scene start and its level and tier labels.

#include <gtest/gtest.h>

#include "hud_fixture.h"

namespace fc {
namespace {

using testing::HudScene;

TEST(HudStart, ShowsTheHomeScreenHidesTheHudAndEmptiesTheBar) {
  HudScene hud;
  hud.Build();
  // The home screen and the bar are put in the opposite state after Build, so the expectations
  // below hold only if the first frame sets them itself.
  hud.ui->homeScreen->gameObject().SetActive(false);
  hud.ui->progressSlider->setValue(0.7f);
  hud.Frames(1);
  EXPECT_TRUE(hud.ui->homeScreen->gameObject().activeSelf());
  EXPECT_FALSE(hud.ui->gamePlayScreen->activeSelf());
  EXPECT_EQ(hud.ui->progressSlider->value(), 0.0f);
  EXPECT_EQ(UIManager::Instance(), hud.ui);
}

TEST(HudLabels, ShowTheTierAsLvlAndTheLevelAsStage) {
  HudScene hud;
  hud.Build();
  hud.Frames(1);
  EXPECT_EQ(hud.ui->levelText->text(), "LVL 1") << "the director shows the saved levels at start";
  EXPECT_EQ(hud.ui->levelText1->text(), "Stage 1");

  // The first number is the level, shown as "Stage" on two labels; the second is the tier, shown
  // as "LVL" on two others. Different values reveal a swap.
  hud.ui->ShowCurrentLevel(12, 7);
  EXPECT_EQ(hud.ui->levelText->text(), "LVL 7");
  EXPECT_EQ(hud.ui->levelTextInPausePanel->text(), "LVL 7");
  EXPECT_EQ(hud.ui->levelText1->text(), "Stage 12");
  EXPECT_EQ(hud.ui->homeScreen->levelText->text(), "Stage 12");
}

}  // namespace
}  // namespace fc
