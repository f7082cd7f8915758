// Choosing a power on the upgrade panel: the press applies the power to the
// fire-fighter within its limits, writes the settings store, logs, empties
// the bar and slides the panel out; the end of the slide resumes play.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/constants.h"
#include "hud_fixture.h"
#include "platform/core/log.h"

namespace fc {
namespace {

using testing::HudScene;

// Names a table case in failure messages.
template <typename Case>
requires requires(const Case& c) { std::string(c.name); }
// GoogleTest finds this overload by looking in the namespace of the case type. The constraint
// limits it to types whose name converts to a string, so other types keep GoogleTest's own
// printing.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A label does two jobs: the test finds the button by it, and the recorded choice is compared with
// it, so the text has to match the label on the button exactly.
constexpr const char* kStreams = "More water streams";
constexpr const char* kDamage = "Stronger water";
constexpr const char* kWaterSpeed = "Faster water";
constexpr const char* kWalking = "Faster walking";

// One row is one press: prepare puts the fire-fighter in the starting state, value reads the
// changed property back, and the rest says what the store and the log must hold afterwards.
struct PowerCase {
  const char* name;
  const char* power;  // the label of the button pressed
  // Runs after the scene's first frame, so nothing set during that frame can replace the starting
  // values.
  std::function<void(Player&)> prepare;
  std::function<float(const Player&)> value;  // what the power changes
  float expected;
  const char* key;
  std::optional<float> stored;         // none: the key is not written
  const char* logTopic;                // how every line of this power begins
  std::optional<std::string> logLine;  // none: nothing is logged
};

// The tier is converted to float so that one expected column and one comparison serve all four
// powers.
float StreamTier(const Player& p) { return static_cast<float>(p.powerShootIndex); }
float Damage(const Player& p) { return p.flameDeductionAmount; }
// This is a time, so a smaller number means faster water: the power lowers it, and its limit is a
// minimum.
float ThrowTime(const Player& p) { return p.speedWaterThrow; }
// Reads through Speed(), while the rows set moveSpeed directly.
float WalkingSpeed(const Player& p) { return p.Speed(); }

// Captures by copy, because the returned function runs long after these parameters are gone.
std::function<void(Player&)> ThrowTimeOf(float time, float rate, float minimum) {
  return [=](Player& p) {
    p.speedWaterThrow = time;
    p.rateSpeedWaterThrow = rate;
    p.minSpeedWaterThrow = minimum;
  };
}

const char* const kThrowKey = Constants::PREFS_CURRENT_WATER_THROW_SPEED;
const char* const kDamageKey = Constants::PREFS_CURRENT_FLAME_DEDUCTION_AMOUNT;
// This key also tells the test how to read the store: its value is read as an integer, the values
// of the other keys as floats.
const char* const kTierKey = Constants::PREFS_CURRENT_POWER_SHOOT_INDEX;
const char* const kSpeedKey = Constants::PREFS_CURRENT_PLAYER_SPEED;

// Rows come in pairs around each limit. Damage 5 + 10 gives 15, but 25 + 10 = 35 is held at 30.
// Water 0.35 - 0.1 gives 0.25, but 0.25 - 0.1 = 0.15 is held at 0.2. Walking 8 + 0.5 gives 8.5,
// but 13.8 + 0.5 = 14.3 is held at 14. At their limits streams and damage are still written and
// logged, whereas water is neither.
const std::vector<PowerCase> kPowerCases = {
    {"StreamsRiseOneTier", kStreams, [](Player& p) { p.powerShootIndex = 0; }, StreamTier, 1.0f, kTierKey, 1.0f,
     "water stream", "water stream ncreased"},
    {"StreamsAtTheLastTierStayAndAreWrittenAgain", kStreams, [](Player& p) { p.powerShootIndex = 2; }, StreamTier, 2.0f,
     kTierKey, 2.0f, "water stream", "water stream ncreased"},
    {"DamageRisesByTen", kDamage, [](Player& p) { p.flameDeductionAmount = 5.0f; }, Damage, 15.0f, kDamageKey, 15.0f,
     "damage", "damage increase"},
    {"DamageIsHeldAtTheLevelsFireLife", kDamage, [](Player& p) { p.flameDeductionAmount = 25.0f; }, Damage, 30.0f,
     kDamageKey, 30.0f, "damage", "damage increase"},
    {"DamageAtTheFireLifeStaysAndIsWrittenAgain", kDamage, [](Player& p) { p.flameDeductionAmount = 30.0f; }, Damage,
     30.0f, kDamageKey, 30.0f, "damage", "damage increase"},
    {"DamageAboveTheFireLifeComesDownToIt", kDamage, [](Player& p) { p.flameDeductionAmount = 31.0f; }, Damage, 30.0f,
     kDamageKey, 30.0f, "damage", "damage increase"},
    {"WaterGetsFasterByTheRate", kWaterSpeed, ThrowTimeOf(0.35f, 0.1f, 0.2f), ThrowTime, 0.25f, kThrowKey, 0.25f,
     "water shoot speed", "water shoot speed increase0.25"},
    {"WaterIsHeldAtTheMinimumTime", kWaterSpeed, ThrowTimeOf(0.25f, 0.1f, 0.2f), ThrowTime, 0.2f, kThrowKey, 0.2f,
     "water shoot speed", "water shoot speed increase0.2"},
    {"WaterAtTheMinimumIsLeftAloneUnwrittenAndUnlogged", kWaterSpeed, ThrowTimeOf(0.2f, 0.1f, 0.2f), ThrowTime, 0.2f,
     kThrowKey, std::nullopt, "water shoot speed", std::nullopt},
    {"WaterBelowTheMinimumIsLeftAlone", kWaterSpeed, ThrowTimeOf(0.15f, 0.1f, 0.2f), ThrowTime, 0.15f, kThrowKey,
     std::nullopt, "water shoot speed", std::nullopt},
    // 0.125 and 0.375 are exact in binary: true halves of a hundredth.
    {"AHalfHundredthGoesDownToTheEvenOne", kWaterSpeed, ThrowTimeOf(0.25f, 0.125f, 0.1f), ThrowTime, 0.12f, kThrowKey,
     0.12f, "water shoot speed", "water shoot speed increase0.12"},
    {"AHalfHundredthGoesUpToTheEvenOne", kWaterSpeed, ThrowTimeOf(0.5f, 0.125f, 0.1f), ThrowTime, 0.38f, kThrowKey,
     0.38f, "water shoot speed", "water shoot speed increase0.38"},
    {"WalkingGetsFasterByTheStep", kWalking, [](Player& p) { p.moveSpeed = 8.0f; }, WalkingSpeed, 8.5f, kSpeedKey, 8.5f,
     "player movement", "player movement speed increased"},
    {"WalkingIsHeldAtTheMaximumSpeed", kWalking, [](Player& p) { p.moveSpeed = 13.8f; }, WalkingSpeed, 14.0f, kSpeedKey,
     14.0f, "player movement", "player movement speed increased"},
};

// Compares whole lines. The count by topic shows that nothing else was logged for the power, and
// this one pins the exact text, including the number at the end of the water lines.
size_t LinesEqualTo(const LogCapture& log, const std::string& text) {
  size_t count = 0;
  for (const LogLine& line : log.lines()) count += line.text == text ? 1 : 0;
  return count;
}

class PowerChoice : public ::testing::TestWithParam<PowerCase> {};

// Each case builds its own scene, so a key written by one press cannot satisfy or spoil the store
// checks of another.
TEST_P(PowerChoice, APressAppliesThePowerWritesItAndSlidesThePanelOut) {
  const PowerCase& c = GetParam();
  HudScene hud;
  hud.Build();
  hud.Frames(1);
  // The table's limits of 30 for damage and 14 for walking come from the level and the player. If
  // those defaults change, the case stops here instead of failing with a puzzling value.
  ASSERT_EQ(hud.director->levelData.FlameLife, 30);
  ASSERT_EQ(hud.player->maxMoveSpeed, 14.0f);
  c.prepare(*hud.player);
  hud.FillBar();
  // One second covers the slide-in and the pause at 0.95 s. A tap before that pause picks nothing.
  hud.Seconds(1.0f);
  // Establishes that the bar is full, so the zero checked at the end must come from the press.
  ASSERT_FLOAT_EQ(hud.ui->progressSlider->value(), 1.0f);
  ASSERT_EQ(hud.panelAnimator->currentStateName(), "PauseIn");
  // Which button shows which power differs from fill to fill, so the button is looked up by label
  // and not by index.
  ButtonObject* button = hud.ButtonShowing(c.power);
  ASSERT_NE(button, nullptr) << "every power is on a button when there are as many buttons as powers";

  // Opened just before the tap, to keep the filling of the bar out of the counts.
  LogCapture log;
  hud.Tap(*button->resumeBtn);

  EXPECT_EQ(hud.chosenPowers, std::vector<std::string>{c.power});
  EXPECT_FLOAT_EQ(c.value(*hud.player), c.expected);
  if (c.stored) {
    // Converting to std::string compares the characters of the keys and not their addresses.
    const bool intKey = std::string(c.key) == kTierKey;
    // The fallback of -1 differs from every stored value in the table, so a missing key cannot
    // pass as a correct one.
    const float stored = intKey ? static_cast<float>(hud.store.GetInt(c.key, -1)) : hud.store.GetFloat(c.key, -1.0f);
    EXPECT_TRUE(hud.store.HasKey(c.key));
    EXPECT_FLOAT_EQ(stored, *c.stored);
  } else {
    // Leaving the value alone must also leave the store alone: even the unchanged value may not be
    // written.
    EXPECT_FALSE(hud.store.HasKey(c.key));
  }
  EXPECT_EQ(log.Count(c.logTopic), c.logLine ? 1u : 0u);
  if (c.logLine) {
    EXPECT_EQ(LinesEqualTo(log, *c.logLine), 1u) << *c.logLine;
  }
  // No frames are run between the tap and this check, so the bar must already be empty and not
  // still on its way down.
  EXPECT_EQ(hud.ui->progressSlider->value(), 0.0f);
  EXPECT_EQ(hud.panelAnimator->currentStateName(), "PauseOut");
}

// The case name becomes part of the test name, so it has to be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PowerChoice, ::testing::ValuesIn(kPowerCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

class PanelResume : public ::testing::Test {
 protected:
  void SetUp() override {
    hud.Build();
    hud.Frames(1);
  }
  HudScene hud;
};

// A frame is 0.01 s. Thirty frames after the tap the slide-out is still running and time must
// stand; six more pass the 0.35 s, and play must be running again.
TEST_F(PanelResume, PlayResumesWhenThePanelHasSlidOut) {
  hud.FillBar();
  hud.Seconds(1.0f);
  ASSERT_EQ(hud.scene.time().timeScale(), 0.0f);
  ASSERT_TRUE(hud.director->PauseGamePlay);

  // The panel animates on unscaled time, so it slides out while time stands.
  hud.Tap(*hud.ui->resumePowerButton[0].resumeBtn);
  EXPECT_EQ(hud.panelAnimator->currentStateName(), "PauseOut");
  hud.Frames(30);
  EXPECT_EQ(hud.scene.time().timeScale(), 0.0f) << "the slide-out takes 0.35 s";
  hud.Frames(6);
  EXPECT_EQ(hud.scene.time().timeScale(), 1.0f);
  EXPECT_FALSE(hud.director->PauseGamePlay);
  EXPECT_NE(hud.player->StateName(), "frozen");
  // The panel's resting state is checked two frames after play resumes, so the two need not fall
  // in the same frame.
  hud.Frames(2);
  EXPECT_EQ(hud.panelAnimator->currentStateName(), "Hidden");
}

TEST_F(PanelResume, APressOffTheButtonsChoosesNothing) {
  hud.FillBar();
  hud.Seconds(1.0f);
  // The point 5 units inside the panel's corner is on the panel but on no button.
  const Rect panel = hud.ui->pausePanelUpgradeAnimator->gameObject().GetComponent<RectTransform>()->ScreenRect();
  hud.input->SetPointer(true, {panel.x + 5.0f, panel.y + 5.0f});
  hud.Frames(1);
  hud.input->SetPointer(false);
  // Longer than the 0.35 s slide-out, so a panel wrongly sent away would be gone by the checks.
  hud.Seconds(1.0f);
  EXPECT_TRUE(hud.chosenPowers.empty());
  EXPECT_EQ(hud.panelAnimator->currentStateName(), "PauseIn");
  EXPECT_EQ(hud.scene.time().timeScale(), 0.0f);
  EXPECT_FLOAT_EQ(hud.ui->progressSlider->value(), 1.0f);
}

TEST_F(PanelResume, ATapWhileThePanelSlidesInOrRestsBeforeThePausePicksNothing) {
  hud.FillBar();
  for (const float wait : {0.2f, 0.3f}) {  // sliding in, then at rest with play still running
    hud.Seconds(wait);
    // Confirms that the tap falls before the pause; after it, the same tap would be a valid
    // choice.
    ASSERT_EQ(hud.scene.time().timeScale(), 1.0f);
    hud.Tap(*hud.ui->resumePowerButton[0].resumeBtn);
    EXPECT_TRUE(hud.chosenPowers.empty()) << "after " << wait << " s more";
  }
  // 0.2 + 0.3 + 0.6 = 1.1 s, which is past the pause at 0.95 s.
  hud.Seconds(0.6f);
  ASSERT_EQ(hud.scene.time().timeScale(), 0.0f);
  hud.Tap(*hud.ui->resumePowerButton[0].resumeBtn);
  EXPECT_EQ(hud.chosenPowers.size(), 1u) << "once play has stopped for the offer, a tap picks";
}

TEST_F(PanelResume, APressThatBeganBeforeThePanelShowedNeverPicksAPower) {
  // A finger held for steering, which the panel slides in under; it follows
  // the first button all the way and comes up over it.
  const Button& button = *hud.ui->resumePowerButton[0].resumeBtn;
  // Worked out anew at each call, because the button moves with the sliding panel.
  auto middle = [&button] { return button.gameObject().GetComponent<RectTransform>()->ScreenRect().center(); };
  hud.ui->homeScreen->gameObject().SetActive(false);  // in play, past the title
  hud.input->SetPointer(true, {500.0f, 1500.0f});
  hud.Frames(1);
  hud.FillBar();
  // Runs about 1.1 s frame by frame, past the pause, so the finger is still down when the offer
  // becomes open to taps.
  for (int frame = 0; static_cast<float>(frame) * testing::kHudFrame < 1.1f; ++frame) {
    hud.input->MovePointer(middle());
    hud.Frames(1);
  }
  ASSERT_EQ(hud.scene.time().timeScale(), 0.0f);
  // The release lands on a button that would now accept a tap; it must not count, because the
  // press began elsewhere.
  hud.input->SetPointer(false, middle());
  hud.Frames(2);
  EXPECT_TRUE(hud.chosenPowers.empty());
  EXPECT_EQ(hud.panelAnimator->currentStateName(), "PauseIn");
  hud.Tap(button);
  EXPECT_EQ(hud.chosenPowers.size(), 1u) << "the next tap picks";
}

TEST_F(PanelResume, TheSlidingOutPanelTakesNoSecondChoice) {
  hud.FillBar();
  hud.Seconds(1.0f);
  hud.Tap(*hud.ui->resumePowerButton[0].resumeBtn);
  // Taps a different button, so the test shows that the whole panel is closed to choices and not
  // just the button already used.
  hud.Tap(*hud.ui->resumePowerButton[1].resumeBtn);
  EXPECT_EQ(hud.chosenPowers.size(), 1u);
}

// Recording the choice belongs to the button's own callback; emptying the bar, writing the store
// and sliding out belong to the handlers of the four known powers. A fifth power without a handler
// shows the two apart.
TEST(PowerWithoutHandler, RunsOnlyItsOwnCallbacksAndLeavesThePanelIn) {
  HudScene hud;
  // With as many buttons as powers the extra one is sure to be offered.
  hud.buttonCount = 5;
  hud.powerNames.push_back("Extra");
  hud.Build();
  hud.Frames(1);
  hud.FillBar();
  hud.Seconds(1.0f);
  ButtonObject* button = hud.ButtonShowing("Extra");
  ASSERT_NE(button, nullptr);

  hud.Tap(*button->resumeBtn);
  EXPECT_EQ(hud.chosenPowers, std::vector<std::string>{"Extra"});
  EXPECT_FLOAT_EQ(hud.ui->progressSlider->value(), 1.0f);
  EXPECT_EQ(hud.panelAnimator->currentStateName(), "PauseIn");
  for (const char* key : {kThrowKey, kDamageKey, kTierKey, kSpeedKey}) EXPECT_FALSE(hud.store.HasKey(key)) << key;
}

}  // namespace
}  // namespace fc
