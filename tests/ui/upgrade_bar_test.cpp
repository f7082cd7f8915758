// The upgrade bar: every fire put out tweens it on unscaled time; a full
// bar raises the upgrade tier, resets the count, offers distinct powers on
// the panel's buttons, slides the panel in and pauses play.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "game/constants.h"
#include "hud_fixture.h"

namespace fc {
namespace {

using testing::HudScene;

// Names a table case in failure messages.
template <typename Case>
requires requires(const Case& c) { std::string(c.name); }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Out-quad, the tweens' default curve.
float OutQuad(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

// The slider is put at start and the bar is then filled to target, which may lie above 1, as the
// last case does.
struct BarTweenCase {
  const char* name;
  float start;
  float target;
  float timeScale;
};

class UpgradeBarTween : public ::testing::TestWithParam<BarTweenCase> {};

TEST_P(UpgradeBarTween, MovesToTheValueInATenthOfASecondOfUnscaledTime) {
  const BarTweenCase& c = GetParam();
  HudScene hud;
  hud.Build();
  hud.Frames(1);
  hud.ui->progressSlider->setValue(c.start);
  // With a scale of 0, a tween on scaled time would never leave its start, so the paused cases
  // prove that unscaled time is used.
  hud.scene.time().setTimeScale(c.timeScale);

  hud.FillBar(c.target);
  hud.Frames(5);  // half of the tween
  // The slider's range ends at 1, so a target of 1.08 must show as 1.
  const float shown = std::min(c.target, 1.0f);
  // Half of the time gives OutQuad(0.5) = 0.75 of the way: 0 to 0.5 stands at 0.375, and 0.3 to
  // 0.9 at 0.75. From 0.96 to 1.08 it would be 1.05, which the slider shows as 1.
  EXPECT_NEAR(hud.ui->progressSlider->value(), std::min(c.start + (c.target - c.start) * OutQuad(0.5f), 1.0f), 1e-3f);
  // Eleven frames in all, 0.11 s, one more than the tween needs.
  hud.Frames(6);
  EXPECT_FLOAT_EQ(hud.ui->progressSlider->value(), shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, UpgradeBarTween,
                         ::testing::Values(BarTweenCase{"FromEmptyAtNormalSpeed", 0.0f, 0.5f, 1.0f},
                                           BarTweenCase{"WhilePlayIsPaused", 0.3f, 0.9f, 0.0f},
                                           BarTweenCase{"PastFullShowsFullWhilePaused", 0.96f, 1.08f, 0.0f}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

class UpgradeBar : public ::testing::Test {
 protected:
  void SetUp() override {
    hud.Build();
    hud.Frames(1);
  }
  HudScene hud;
};

TEST_F(UpgradeBar, BelowFullOnlyTweens) {
  // A count other than zero is set, so that a wrong reset would be noticed.
  hud.director->progress = 60.0f;
  hud.FillBar(0.6f);
  // Waits past 0.95 s, when a full bar would have paused play, so a pause started by mistake would
  // show up in the checks.
  hud.Seconds(1.5f);
  EXPECT_FLOAT_EQ(hud.ui->progressSlider->value(), 0.6f);
  EXPECT_FALSE(hud.store.HasKey(Constants::PREFS_CURRENT_UPGRADE_LEVEL));
  EXPECT_EQ(hud.director->progress, 60.0f);
  EXPECT_EQ(hud.director->rewardAmount, 12.0f);
  EXPECT_EQ(hud.ButtonLabels(), std::vector<std::string>(4, ""));
  EXPECT_EQ(hud.panelAnimator->currentStateName(), "Hidden");
  EXPECT_EQ(hud.scene.time().timeScale(), 1.0f);
  EXPECT_FALSE(hud.director->PauseGamePlay);
  EXPECT_EQ(hud.ui->upgradeTiersGained, 0);
}

TEST_F(UpgradeBar, AFullBarRaisesTheTierAndOffersPowersThenSlidesInAndPausesPlay) {
  ASSERT_EQ(hud.director->rewardAmount, 12.0f);
  // The count is in percent and the bar in fractions: 108 here matches the 1.08 passed to the bar,
  // as nine fires at 12 each would give.
  hud.director->progress = 108.0f;
  hud.FillBar(1.08f);

  // At once: the tier, the new reward per fire, the emptied count, the labels.
  EXPECT_EQ(hud.store.GetInt(Constants::PREFS_CURRENT_UPGRADE_LEVEL), 2);
  EXPECT_EQ(hud.director->rewardAmount, 20.0f) << "the second tier fills the bar with 5 fires";
  // The count starts again at zero; the 8 above 100 are not carried over into the next tier.
  EXPECT_EQ(hud.director->progress, 0.0f);
  EXPECT_EQ(hud.ui->levelText->text(), "LVL 2");
  EXPECT_EQ(hud.ui->levelTextInPausePanel->text(), "LVL 2");
  EXPECT_TRUE(hud.ui->charUpgradeEffect->activeSelf());
  const std::vector<std::string> labels = hud.ButtonLabels();
  // A set drops duplicates, so it is as large as the list only when the labels all differ.
  EXPECT_EQ(std::set<std::string>(labels.begin(), labels.end()).size(), labels.size()) << "no power on two buttons";
  for (const std::string& label : labels) EXPECT_NE(label, "");

  // The panel slides in 0.1 s later; play goes on until 0.95 s.
  hud.Frames(8);
  EXPECT_EQ(hud.panelAnimator->currentStateName(), "Hidden");
  hud.Frames(4);
  EXPECT_EQ(hud.panelAnimator->currentStateName(), "PauseIn");
  EXPECT_FLOAT_EQ(hud.ui->progressSlider->value(), 1.0f);
  hud.Frames(78);  // 0.90 s after the bar filled
  EXPECT_EQ(hud.scene.time().timeScale(), 1.0f);
  EXPECT_FALSE(hud.director->PauseGamePlay);
  // 90 + 7 frames: together with the check at 0.90 s this brackets the pause between 0.90 and 0.97
  // s.
  hud.Frames(7);  // 0.97 s
  EXPECT_EQ(hud.scene.time().timeScale(), 0.0f) << "the fire-fighter's pause handler stops time";
  EXPECT_TRUE(hud.director->PauseGamePlay);
  EXPECT_EQ(hud.player->StateName(), "frozen");
  EXPECT_EQ(hud.ui->upgradeTiersGained, 1);
}

// 8 x 12 = 96 leaves the bar short of full, and the ninth fire brings 108. The test goes through
// the real path of a fire being put out, where the others set the count by hand.
TEST_F(UpgradeBar, TheNinthFireAtTwelvePercentFillsTheBar) {
  for (int fire = 1; fire <= 8; ++fire) hud.PutOutAFire();
  // Exact comparison is right here, because small whole numbers add up in float without rounding.
  EXPECT_EQ(hud.director->progress, 96.0f);
  // Ten frames are the tween's whole 0.1 s.
  hud.Frames(10);
  EXPECT_NEAR(hud.ui->progressSlider->value(), 0.96f, 1e-5f);
  EXPECT_FALSE(hud.store.HasKey(Constants::PREFS_CURRENT_UPGRADE_LEVEL));

  hud.PutOutAFire();
  EXPECT_EQ(hud.store.GetInt(Constants::PREFS_CURRENT_UPGRADE_LEVEL), 2);
  EXPECT_EQ(hud.director->progress, 0.0f);
  EXPECT_EQ(hud.director->rewardAmount, 20.0f);
  hud.Frames(10);
  EXPECT_FLOAT_EQ(hud.ui->progressSlider->value(), 1.0f) << "1.08 shows as a full bar";
  hud.Seconds(1.0f);
  EXPECT_EQ(hud.scene.time().timeScale(), 0.0f);
  EXPECT_EQ(hud.panelAnimator->currentStateName(), "PauseIn");
}

TEST_F(UpgradeBar, FiresPutOutBeforeThePauseAddToTheEmptiedCount) {
  hud.director->progress = 100.0f;
  hud.FillBar(1.0f);
  hud.Frames(20);
  hud.PutOutAFire();
  EXPECT_EQ(hud.director->progress, 20.0f);
  hud.Frames(10);
  EXPECT_NEAR(hud.ui->progressSlider->value(), 0.2f, 1e-5f);
}

// Which powers the panel's buttons show after each fill.
struct FillCase {
  const char* name;
  // Must not exceed the number of powers, or no fill could show distinct ones.
  int buttons;
  std::vector<std::string> powers;
};

class PanelFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(PanelFill, EveryFillShowsDistinctPowersAndReplacesTheListeners) {
  const FillCase& c = GetParam();
  HudScene hud;
  hud.buttonCount = c.buttons;
  hud.powerNames = c.powers;
  hud.Build();
  hud.Frames(1);

  std::set<std::string> everShown;
  // Many fills are needed for the last check. With one button and five powers, if each is equally
  // likely, a given power is missing from all 40 with a chance of 0.8^40, about 1 in 7500.
  for (int fill = 0; fill < 40; ++fill) {
    hud.FillBar();
    std::set<std::string> shown;
    for (const ButtonObject& button : hud.ui->resumePowerButton) {
      const std::string& label = button.resumeText->text();
      ASSERT_THAT(c.powers, ::testing::Contains(label)) << label;
      EXPECT_EQ(button.resumeImage->sprite, "picture of " + label);
      // If listeners piled up, one press would also run the powers offered by earlier fills.
      EXPECT_EQ(button.resumeBtn->onClick().listenerCount(), 1u) << "the last fill's listener was removed";
      shown.insert(label);
    }
    // Stops at the first fill that repeats a power, as the set is then smaller than the number of
    // buttons.
    ASSERT_EQ(shown.size(), static_cast<size_t>(c.buttons)) << "fill " << fill << " showed a power twice";
    everShown.insert(shown.begin(), shown.end());
  }
  EXPECT_EQ(everShown.size(), c.powers.size()) << "the draw reaches every power";
}

// As many buttons as powers leaves no choice but to use each power once; fewer buttons test that
// the draw varies between fills.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelFill,
    ::testing::Values(FillCase{"ThreeButtonsFourPowers", 3, {"streams", "damage", "water speed", "walking"}},
                      FillCase{"AsManyButtonsAsPowers", 4, {"streams", "damage", "water speed", "walking"}},
                      FillCase{"OneButtonFivePowers", 1, {"streams", "damage", "water speed", "walking", "extra"}},
                      FillCase{"ThreeButtonsFivePowers", 3, {"streams", "damage", "water speed", "walking", "extra"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Invokes the listeners directly, so neither the pointer nor the pause that opens the panel to
// taps plays a part.
TEST_F(UpgradeBar, AButtonRunsThePowerOnItsLabelEveryTimeItIsPressed) {
  hud.FillBar();
  for (ButtonObject& button : hud.ui->resumePowerButton) {
    // Cleared for each button, so the two entries expected below can come from this button alone.
    hud.chosenPowers.clear();
    button.resumeBtn->onClick().Invoke();
    button.resumeBtn->onClick().Invoke();
    EXPECT_EQ(hud.chosenPowers, std::vector<std::string>(2, button.resumeText->text()));
  }
}

}  // namespace
}  // namespace fc
