// The whole fire-fighting loop in the real scene: a group of fires inside
// the fire-fighter's reach is aimed at, soaked and put out; kills fill the
// level count and the upgrade bar; a full bar offers powers and pauses
// play; pressing a power applies it, saves it and resumes play.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/data/firefighting_assets.h"
#include "app/game_session.h"
#include "crew/crew_pools.h"
#include "fire/fire_pools.h"
#include "fire/flame_group.h"
#include "fire/flame_object.h"
#include "game/ai_manager.h"
#include "game/constants.h"
#include "platform/core/game_object.h"
#include "platform/core/scratch_directory.h"
#include "platform/core/settings_store.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "player/player.h"
#include "ui/ui_manager.h"

namespace fc {
namespace {

class FirefightFlow : public ::testing::Test {
 protected:
  FirefightFlow() : assets(LoadFirefightingAssets(FIRECREW_TEST_ASSETS)) {}

  void Start(std::uint32_t seed = 3) {
    session = std::make_unique<GameSession>(assets, SessionPaths{folder / "prefs.json", folder / "events.jsonl"}, seed);
    // Play is not started: no wave comes, so only the test's own fires burn.
    // The fire-fighter aims and throws all the same.
    Frames(1);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) session->Step(1.0f / 60.0f);
  }
  // Places a group of fires at a point and lets it burn there.
  FlameGroup& SpawnGroup(Vec3 at, int fires) {
    AIManager& director = *session->objects().director;
    FlameGroup* group = director.fireGroupObjectPool->Get(true);
    group->transform().SetParent(nullptr, true);
    group->transform().setPosition(at);
    group->InitializeFlameGroup(*session->objects().player, static_cast<float>(fires), director.levelData.FlameLife,
                                &director.generatedFlameObjects);
    return *group;
  }
  // Frames until the condition holds, at most the given seconds.
  template <typename Condition>
  bool RunUntil(Condition condition, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      if (condition()) return true;
      Frames(1);
    }
    return condition();
  }

  testing::ScratchDirectory folder{"flow"};
  FirefightingAssets assets;
  std::unique_ptr<GameSession> session;
};

TEST_F(FirefightFlow, AGroupWithinReachIsAimedAtSoakedAndPutOut) {
  Start();
  Player& player = *session->objects().player;
  AIManager& director = *session->objects().director;
  FlameGroup& group = SpawnGroup({0.0f, 0.0f, 5.0f}, 1);
  ASSERT_EQ(group.allEnemies.size(), 1u);
  FlameObject& fire = *group.allEnemies[0];
  const float startMax = fire.flameParticleSystem->main().startSize.constantMax;

  ASSERT_TRUE(RunUntil([&] { return player.isShootingEnemy; }, 1.0f)) << "the fire-fighter takes aim";
  EXPECT_EQ(player.currentClosestEnemy, &fire.gameObject());
  ASSERT_TRUE(RunUntil([&] { return fire.currentFlameLife > 0.0f; }, 3.0f)) << "the water reaches the fire";
  EXPECT_LT(fire.flameParticleSystem->main().startSize.constantMax, startMax) << "the flame shrinks";
  // The flash: both gradients white at half opacity for a tenth of a second.
  const MinMaxGradient& colour = fire.flameParticleSystem->colorOverLifetime().color;
  EXPECT_EQ(colour.gradientMin.colorKeys().front().color, Rgba::White());
  EXPECT_FLOAT_EQ(colour.gradientMin.alphaKeys().front().alpha, 0.5f);
  Frames(8);
  EXPECT_LT(colour.gradientMin.colorKeys().front().color.r, 1.0f) << "a step darker after the flash";

  ASSERT_TRUE(RunUntil([&] { return director.firesPutOut == 1; }, 20.0f)) << "the fire goes out";
  EXPECT_FALSE(fire.collider->enabled());
  EXPECT_TRUE(director.generatedFlameObjects.empty());
  EXPECT_EQ(session->objects().ui->levelProgressText->text(),
            "1/" + std::to_string(director.levelData.TotalLevelProgress));
  EXPECT_EQ(director.progress, director.rewardAmount);
  EXPECT_TRUE(group.allEnemies.empty());
}

TEST_F(FirefightFlow, AFullBarOffersDistinctPowersPausesAndAPressAppliesAndResumes) {
  Start();
  AIManager& director = *session->objects().director;
  UIManager& ui = *session->objects().ui;
  Player& player = *session->objects().player;
  // One fire short of a full bar.
  director.progress = 100.0f - director.rewardAmount;
  SpawnGroup({0.0f, 0.0f, 5.0f}, 1);
  ASSERT_TRUE(RunUntil([&] { return director.firesPutOut == 1; }, 20.0f));

  EXPECT_EQ(session->store().GetInt(Constants::PREFS_CURRENT_UPGRADE_LEVEL), 2);
  EXPECT_EQ(director.progress, 0.0f);
  std::vector<std::string> offered;
  for (const ButtonObject& button : ui.resumePowerButton) offered.push_back(button.resumeText->text());
  ASSERT_EQ(offered.size(), 3u);
  std::sort(offered.begin(), offered.end());
  EXPECT_EQ(std::unique(offered.begin(), offered.end()), offered.end()) << "no power on two buttons";

  EXPECT_EQ(session->scene().time().timeScale(), 1.0f) << "play goes on for 0.95 s";
  ASSERT_TRUE(RunUntil([&] { return session->scene().time().timeScale() == 0.0f; }, 1.5f)) << "then pauses";
  EXPECT_EQ(player.StateName(), "frozen");

  const float speedBefore = player.moveSpeed;
  const int tierBefore = player.powerShootIndex;
  ui.resumePowerButton[0].resumeBtn->onClick().Invoke();
  // The panel slides out on unscaled time; its end resumes play.
  ASSERT_TRUE(RunUntil([&] { return session->scene().time().timeScale() == 1.0f; }, 3.0f));
  EXPECT_NE(player.StateName(), "frozen");
  const std::string chosen = ui.resumePowerButton[0].resumeText->text();
  SettingsStore reread(session->store().path());
  reread.Load();
  if (chosen == "Faster walking") {
    EXPECT_GT(player.moveSpeed, speedBefore);
    EXPECT_EQ(reread.GetFloat(Constants::PREFS_CURRENT_PLAYER_SPEED), player.moveSpeed);
  } else if (chosen == "More water streams") {
    EXPECT_EQ(player.powerShootIndex, tierBefore + 1);
    EXPECT_EQ(reread.GetInt(Constants::PREFS_CURRENT_POWER_SHOOT_INDEX), player.powerShootIndex);
  } else if (chosen == "Stronger water") {
    EXPECT_EQ(reread.GetFloat(Constants::PREFS_CURRENT_FLAME_DEDUCTION_AMOUNT), player.flameDeductionAmount);
  } else {
    EXPECT_EQ(reread.GetFloat(Constants::PREFS_CURRENT_WATER_THROW_SPEED), player.speedWaterThrow);
  }
}

TEST_F(FirefightFlow, APowerChosenWhileThePanelSlidesInDoesNotLeavePlayPaused) {
  Start();
  AIManager& director = *session->objects().director;
  UIManager& ui = *session->objects().ui;
  director.progress = 100.0f - director.rewardAmount;
  SpawnGroup({0.0f, 0.0f, 5.0f}, 1);
  ASSERT_TRUE(RunUntil([&] { return director.firesPutOut == 1; }, 20.0f));
  Frames(10);  // the panel is on its way in; play has not paused yet
  ASSERT_EQ(session->scene().time().timeScale(), 1.0f);
  ui.resumePowerButton[0].resumeBtn->onClick().Invoke();
  Frames(120);
  EXPECT_EQ(session->scene().time().timeScale(), 1.0f) << "nothing would resume a pause after the choice";
  EXPECT_NE(session->objects().player->StateName(), "frozen");
}

}  // namespace
}  // namespace fc
