// The level-progress count on the HUD: how many fires a level needs, and
// the pulse of the label once the count is full.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "hud_fixture.h"

namespace fc {
namespace {

using testing::HudScene;

// Names a table case in failure messages.
template <typename Case>
requires requires(const Case& c) { std::string(c.name); }
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case types. The constraint keeps it from being picked for types without a usable `name`.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class LevelProgressCount : public ::testing::Test {
 protected:
  // The frame after Build lets the HUD and the director finish their own start-up, so it cannot
  // overwrite what a test sets afterwards.
  void SetUp() override {
    hud.Build();
    hud.Frames(1);
    hud.director->rewardAmount = 0.0f;  // keeps the upgrade bar out of these tests
  }
  HudScene hud;
};

TEST_F(LevelProgressCount, StartsAtZeroAndRunsTheActionOnceAfterTheLabelIsSet) {
  std::vector<std::string> labelsSeenByAction;
  hud.player->InitializeLevelProgressData(30, 3,
                                          [&] { labelsSeenByAction.push_back(hud.ui->levelProgressText->text()); });
  EXPECT_EQ(hud.ui->levelProgressText->text(), "0/30");
  // The action records the label as it finds it, so this one comparison proves both points: a
  // single entry means it ran once, and "0/30" means the text was already set.
  EXPECT_EQ(labelsSeenByAction, std::vector<std::string>{"0/30"});
  EXPECT_EQ(hud.player->currentLevelProgress, 0);
  EXPECT_EQ(hud.player->totalLevelProgress, 30);
  EXPECT_EQ(hud.player->levelIncreaseAtKill, 3);
}

// The length of `labels` is also the number of fires the level needs, since the test puts out one
// fire per label and expects a full count at the end.
struct CountCase {
  const char* name;
  int total;
  int killRate;
  std::vector<std::string> labels;  // after each fire put out
};

class LevelProgressKills : public ::testing::TestWithParam<CountCase> {};

TEST_P(LevelProgressKills, EachFirePutOutAdvancesTheCountUpToTheTotal) {
  const CountCase& c = GetParam();
  HudScene hud;
  hud.Build();
  hud.Frames(1);
  hud.director->rewardAmount = 0.0f;
  hud.player->InitializeLevelProgressData(c.total, c.killRate, {});
  ASSERT_EQ(hud.ui->levelProgressText->text(), "0/" + std::to_string(c.total));

  for (size_t kill = 0; kill < c.labels.size(); ++kill) {
    // The confetti stands in for "the count is full". Checking it before each fire makes the case
    // fail if the total is reached early, not just if it is missed.
    ASSERT_FALSE(hud.ui->confettiFx->activeSelf()) << "the count was full before fire " << kill + 1;
    hud.PutOutAFire();
    EXPECT_EQ(hud.ui->levelProgressText->text(), c.labels[kill]) << "after fire " << kill + 1;
  }
  EXPECT_EQ(hud.player->currentLevelProgress, c.total);
  EXPECT_TRUE(hud.ui->confettiFx->activeSelf()) << "a full count pulses";
  // One fire beyond the total must neither raise the count nor change the label.
  hud.PutOutAFire();
  EXPECT_EQ(hud.ui->levelProgressText->text(), c.labels.back()) << "a full count stays full";
}

// At 3 per fire, ten fires give exactly 30. At 4, seven give 28 and the eighth would give 32, so
// it is held at 30. A rate of 8 against a total of 5 is held at 5 on the first fire.
INSTANTIATE_TEST_SUITE_P(Cases, LevelProgressKills,
                         ::testing::Values(CountCase{"ThirtyAtThreeNeedsTen",
                                                     30,
                                                     3,
                                                     {"3/30", "6/30", "9/30", "12/30", "15/30", "18/30", "21/30",
                                                      "24/30", "27/30", "30/30"}},
                                           CountCase{
                                               "ThirtyAtFourNeedsEightTheLastClamped",
                                               30,
                                               4,
                                               {"4/30", "8/30", "12/30", "16/30", "20/30", "24/30", "28/30", "30/30"}},
                                           CountCase{"ARateAsLargeAsTheTotalNeedsOne", 10, 10, {"10/10"}},
                                           CountCase{"ARateAboveTheTotalNeedsOne", 5, 8, {"5/5"}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

class LevelProgressPulse : public ::testing::Test {
 protected:
  void SetUp() override {
    hud.Build();
    hud.Frames(1);
  }
  float LabelScale() const { return hud.ui->levelProgressText->transform().localScale().x; }
  HudScene hud;
};

TEST_F(LevelProgressPulse, APlainCountOnlySetsTheText) {
  hud.ui->SetLevelProgress(0.5f, "15/30", false);
  // Long enough for a pulse to show: one started by mistake would have the label at about 1.3 by
  // now.
  hud.Seconds(0.3f);
  EXPECT_EQ(hud.ui->levelProgressText->text(), "15/30");
  EXPECT_FALSE(hud.ui->confettiFx->activeSelf());
  EXPECT_FALSE(hud.ui->levelUpScreen->scaleUpDownSequence.IsValid());
  EXPECT_EQ(LabelScale(), 1.0f);
}

TEST_F(LevelProgressPulse, AFullCountPulsesTheLabelToOneAndAHalfAndBackWithoutEnd) {
  hud.ui->SetLevelProgress(1.0f, "30/30", true);
  EXPECT_EQ(hud.ui->levelProgressText->text(), "30/30");
  EXPECT_TRUE(hud.ui->confettiFx->activeSelf());
  // Linear, 0.5 s each way.
  const struct {
    int frames;  // more frames of 10 ms
    // Expected after the frames of this and all earlier steps: 1.25 at 0.25 s, 1.5 at 0.5 s, 1.25
    // at 0.75 s, 1.0 at 1 s and 1.1 at 1.1 s.
    float scale;
  } expected[] = {{25, 1.25f}, {25, 1.5f}, {25, 1.25f}, {25, 1.0f}, {10, 1.1f}};
  for (const auto& step : expected) {
    hud.Frames(step.frames);
    EXPECT_NEAR(LabelScale(), step.scale, 2e-3f) << "at " << hud.scene.time().time() << " s";
    EXPECT_NEAR(hud.ui->levelProgressText->transform().localScale().y, step.scale, 2e-3f);
  }
  // A full pulse takes 1 s, so 20 s is a whole number of pulses and the label must be back at the
  // 1.1 it had before. Any drift per loop would add up and show here.
  hud.Seconds(20.0f);
  EXPECT_TRUE(hud.ui->levelUpScreen->scaleUpDownSequence.IsActive());
  EXPECT_NEAR(LabelScale(), 1.1f, 2e-3f) << "still pulsing, in step, after 20 s";
}

TEST_F(LevelProgressPulse, ASecondPulseReplacesTheRunningOneAndTheKillEndsIt) {
  hud.ui->SetLevelProgress(1.0f, "30/30", true);
  hud.Frames(30);
  ASSERT_NEAR(LabelScale(), 1.3f, 2e-3f);
  // Keeps a handle to the first pulse, because the next call puts a new sequence in the screen's
  // field.
  const Sequence first = hud.ui->levelUpScreen->scaleUpDownSequence;

  hud.ui->SetLevelProgress(1.0f, "30/30", true);
  const Sequence second = hud.ui->levelUpScreen->scaleUpDownSequence;
  EXPECT_FALSE(first.IsActive()) << "the running pulse is killed";
  EXPECT_TRUE(second.IsActive());
  EXPECT_FALSE(first == second);
  EXPECT_EQ(LabelScale(), 1.0f) << "the killed pulse puts the label back";
  // Killing a pulse also hides the confetti, as the end of this test shows, so the old pulse has
  // to be killed before the confetti is switched on for the new one.
  EXPECT_TRUE(hud.ui->confettiFx->activeSelf()) << "the confetti shows while the new pulse runs";
  // 0.25 s into the new pulse gives 1.25. Had the old one carried on, it would be 0.55 s in and at
  // 1.45.
  hud.Frames(25);
  EXPECT_NEAR(LabelScale(), 1.25f, 2e-3f) << "one pulse drives the label, from its rest size";

  // The level-up screen ends the pulse: nothing moves the label after that.
  hud.ui->levelUpScreen->scaleUpDownSequence.Kill();
  // No frame is stepped between the kill and these checks, so the label and confetti must be reset
  // by the kill itself.
  EXPECT_EQ(LabelScale(), 1.0f);
  EXPECT_FALSE(hud.ui->confettiFx->activeSelf());
  hud.Seconds(2.0f);
  EXPECT_EQ(LabelScale(), 1.0f);
}

}  // namespace
}  // namespace fc
