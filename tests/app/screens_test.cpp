// The level-up and game-over flows in the real scene: when each screen
// shows, what a held touch does, what is cleared and handed back, and what
// carries over into the next level or the restarted run.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "app/screen_session.h"
#include "crew/crew_pools.h"
#include "crew/enemy_object.h"
#include "crew/position_tracker.h"
#include "fire/black_skid_mark.h"
#include "fire/flame_object.h"
#include "game/constants.h"
#include "game/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "player/character_collison.h"
#include "ui/game_over_screen.h"
#include "ui/home_screen.h"
#include "ui/level_up_screen.h"
#include "ui/ui_manager.h"

namespace fc {
namespace {

using testing::ScreenSession;

// Every item of a pool is either free or handed out, exactly once.
template <typename Pool>
void ExpectPoolWhole(const Pool* pool, const char* name) {
  ASSERT_NE(pool, nullptr) << name;
  EXPECT_EQ(static_cast<int>(pool->m_freeList.size() + pool->m_usedList.size()), pool->m_size) << name;
  for (auto* item : pool->m_usedList) {
    EXPECT_EQ(std::count(pool->m_freeList.begin(), pool->m_freeList.end(), item), 0) << name << ": free and used";
  }
}

class ScreenFlow : public ScreenSession {
 protected:
  LevelUpScreen& levelUp() { return *session->objects().ui->levelUpScreen; }
  GameOverScreen& gameOver() { return *session->objects().ui->gameOverScreen; }
  bool LevelUpShown() { return levelUp().gameObject().activeSelf(); }
  bool GameOverShown() { return gameOver().gameObject().activeSelf(); }
  // One crew member, freed from a civilian as a merge does.
  PositionTracker& AddCrewMember() {
    EnemyObject* civilian = director().whiteFriendsObjectPool->Get(true);
    director().MergeByCollision(*civilian, FriendType::male);
    return *director().allPositionTrackers.back();
  }
  void ExpectEveryPoolWhole() {
    ExpectPoolWhole(director().fireObjectPool, "fires");
    ExpectPoolWhole(director().fireGroupObjectPool, "fire groups");
    ExpectPoolWhole(director().blackSkidMarkObjectPool, "burn marks");
    ExpectPoolWhole(director().whiteFriendsObjectPool, "civilians");
    ExpectPoolWhole(director().m_explosionPool, "crew");
  }
  std::vector<nlohmann::json> FinishedEvents() {
    std::vector<nlohmann::json> finished;
    for (const std::string& line : EventLines()) {
      nlohmann::json event = nlohmann::json::parse(line);
      if (event["event"] == "game_finished") finished.push_back(event);
    }
    return finished;
  }
};

// ---------------------------------------------------------------- level up

class LevelUpScreenFlow : public ScreenFlow {
 protected:
  // Play has started, so a touch reaches only the screen under test.
  void SetUp() override {
    Start();
    Frames(1);
    session->StartPlay();
  }
};

TEST_F(LevelUpScreenFlow, ShowsOneSecondAfterTheLastKillNotAtOnce) {
  ASSERT_TRUE(FinishLevelWithOneKill());
  EXPECT_TRUE(levelUp().virtualLevelUpScreenOn) << "the level end starts with the kill";
  EXPECT_EQ(player().StateName(), "frozen");
  EXPECT_FALSE(LevelUpShown()) << "the fires shrink first";
  Seconds(0.9f);
  EXPECT_FALSE(LevelUpShown());
  Seconds(0.2f);
  EXPECT_TRUE(LevelUpShown());
  EXPECT_TRUE(director().generatedFlameObjects.empty());
  EXPECT_TRUE(director().allRunningFireGroups.empty());
}

TEST_F(LevelUpScreenFlow, FinishedLevelShowsAtOnceAndTheNextOnlyWithAFullBar) {
  const int level = session->objects().levelManager->GetCurrentLevel();
  ASSERT_TRUE(FinishLevelWithOneKill());
  ASSERT_GE(FramesUntil([&] { return LevelUpShown(); }, 1.5f), 0);
  EXPECT_EQ(levelUp().prevLevelTxt->text(), std::to_string(level));
  EXPECT_EQ(levelUp().nextLevelTxt->text(), "");
  EXPECT_FALSE(levelUp().isLevelUpScreenOn);
  Seconds(0.4f);
  EXPECT_EQ(levelUp().nextLevelTxt->text(), "") << "the bar is still filling";
  EXPECT_LT(levelUp().slider->value(), 1.0f);
  Seconds(0.15f);
  EXPECT_EQ(levelUp().nextLevelTxt->text(), std::to_string(level + 1));
  EXPECT_TRUE(levelUp().isLevelUpScreenOn);
}

TEST_F(LevelUpScreenFlow, NoTouchKeepsTheScreenWaiting) {
  ASSERT_TRUE(FinishLevelWithOneKill());
  Seconds(4.0f);
  EXPECT_TRUE(levelUp().isLevelUpScreenOn);
  EXPECT_TRUE(levelUp().levelUpElement->activeSelf());
  EXPECT_EQ(player().StateName(), "frozen");
}

TEST_F(LevelUpScreenFlow, ATouchHeldWhenTheBarCompletesPassesTheScreenAtOnce) {
  ASSERT_TRUE(FinishLevelWithOneKill());
  Hold(true);  // held through the whole level end
  ASSERT_GE(FramesUntil([&] { return levelUp().nextLevelTxt->text() != ""; }, 3.0f), 0);
  // The bar completed during a frame; the held touch is seen by the next.
  const int passed = FramesUntil([&] { return !levelUp().levelUpElement->activeSelf(); }, 0.05f);
  EXPECT_GE(passed, 0) << "the held touch passes the screen";
  EXPECT_LE(passed, 1);
  EXPECT_FALSE(levelUp().isLevelUpScreenOn);
  EXPECT_FALSE(levelUp().virtualLevelUpScreenOn);
}

TEST_F(LevelUpScreenFlow, TheCrewIsGoneBeforeThePictureFadesBackIn) {
  PositionTracker& member = AddCrewMember();
  ASSERT_TRUE(member.gameObject().activeSelf());
  ASSERT_TRUE(FinishLevelWithOneKill());
  ASSERT_EQ(director().allPositionTrackers.size(), 1u) << "the member is still in the crew";
  EXPECT_FALSE(member.isShootingEnemy) << "the crew stops aiming at the level end";
  EXPECT_EQ(member.currentClosestEnemy, nullptr);
  ASSERT_GE(FramesUntil([&] { return levelUp().isLevelUpScreenOn; }, 3.0f), 0);
  Hold(true);
  Frames(1);
  Hold(false);
  const Image& overlay = *levelUp().blackOverlay;
  // Fade to black, then the switch of level.
  ASSERT_GE(FramesUntil([&] { return overlay.color.a >= 1.0f; }, 1.5f), 0);
  Frames(2);
  EXPECT_TRUE(director().allPositionTrackers.empty());
  EXPECT_FALSE(member.gameObject().activeSelf());
  const auto& used = director().m_explosionPool->m_usedList;
  EXPECT_EQ(std::count(used.begin(), used.end(), &member), 0) << "back in the crew pool";
  EXPECT_GT(overlay.color.a, 0.9f) << "still black";
  ExpectEveryPoolWhole();
}

TEST_F(LevelUpScreenFlow, NoBurnMarkStaysOnScreen) {
  // Fires that went out earlier in the level, and one still burning.
  player().flameDeductionAmount = 100.0f;
  SpawnGroup(player().transform().position() + Vec3{0.0f, 0.0f, 5.0f}, 3);
  ASSERT_GE(FramesUntil([&] { return director().firesPutOut >= 3; }, 30.0f), 0);
  ASSERT_FALSE(director().shootedFlameObjects.empty());
  std::vector<FlameObject*> fires = director().shootedFlameObjects;
  ASSERT_TRUE(FinishLevelWithOneKill());
  for (FlameObject* fire : director().shootedFlameObjects) fires.push_back(fire);
  ASSERT_GE(FramesUntil([&] { return LevelUpShown(); }, 1.5f), 0);
  for (FlameObject* fire : fires) {
    ASSERT_NE(fire->blackSkidMarkFx, nullptr);
    EXPECT_FALSE(fire->blackSkidMarkFx->gameObject().activeSelf()) << fire->gameObject().name();
  }
}

TEST_F(LevelUpScreenFlow, AfterTheTouchTheNextLevelIsSavedAndANewWaveComes) {
  LevelManager& levels = *session->objects().levelManager;
  const int level = levels.GetCurrentLevel();
  ASSERT_TRUE(FinishLevelWithOneKill());
  ASSERT_GE(FramesUntil([&] { return levelUp().isLevelUpScreenOn; }, 3.0f), 0);
  Hold(true);
  Frames(1);
  Hold(false);
  // 1 s to black, 0.5 s black, 1 s back in.
  ASSERT_GE(FramesUntil([&] { return !LevelUpShown(); }, 3.0f), 0);
  EXPECT_EQ(levels.GetCurrentLevel(), level + 1);
  EXPECT_EQ(session->store().GetInt(Constants::PREFS_CURRENT_LEVEL), level + 1);
  EXPECT_EQ(player().currentLevelProgress, 0) << "the new level's count starts over";
  EXPECT_FLOAT_EQ(levelUp().blackOverlay->color.a, 0.0f);
  EXPECT_NE(player().StateName(), "frozen");
  EXPECT_NE(player().StateName(), "dead");
  EXPECT_GE(FramesUntil([&] { return !director().generatedFlameObjects.empty(); }, 3.0f), 0)
      << "the new level's opening wave";
  EXPECT_FALSE(levelUp().levelEnding()) << "the new level can end again";
  ExpectEveryPoolWhole();
}

// --------------------------------------------------------------- game over

class GameOverScreenFlow : public ScreenFlow {
 protected:
  // Play has started, so a touch reaches only the screen under test.
  void SetUp() override {
    Start();
    Frames(1);
    session->StartPlay();
  }
};

TEST_F(GameOverScreenFlow, FieldClearsAfterOneSecondAndTheScreenShowsAfterTwo) {
  // Another group burning away from the fire-fighter.
  SpawnGroup(player().transform().position() + Vec3{0.0f, 0.0f, 12.0f}, 3);
  ASSERT_TRUE(BurnTheFireFighter());
  EXPECT_FALSE(GameOverShown());
  EXPECT_FALSE(director().generatedFlameObjects.empty());
  Seconds(0.9f);
  EXPECT_FALSE(director().generatedFlameObjects.empty()) << "the fires are still shrinking";
  Seconds(0.2f);
  EXPECT_TRUE(director().generatedFlameObjects.empty());
  EXPECT_TRUE(director().allRunningFireGroups.empty());
  EXPECT_TRUE(director().generatedEnemyObjects.empty());
  EXPECT_TRUE(director().fireGroupObjectPool->m_usedList.empty()) << "the groups are back in their pool";
  EXPECT_TRUE(director().fireObjectPool->m_usedList.empty()) << "the group fires are back in theirs";
  EXPECT_FALSE(GameOverShown());
  EXPECT_FALSE(gameOver().gameOverOn);
  Seconds(0.8f);
  EXPECT_FALSE(GameOverShown());
  Seconds(0.2f);
  EXPECT_TRUE(GameOverShown());
  EXPECT_TRUE(gameOver().gameOverElement->activeSelf());
  EXPECT_TRUE(gameOver().gameOverOn);
  ExpectEveryPoolWhole();
}

TEST_F(GameOverScreenFlow, AHeldTouchPassesTheScreenAtOnce) {
  ASSERT_TRUE(BurnTheFireFighter());
  Hold(true);
  ASSERT_GE(FramesUntil([&] { return gameOver().gameOverOn; }, 2.5f), 0);
  const int passed = FramesUntil([&] { return !gameOver().gameOverOn; }, 0.05f);
  EXPECT_GE(passed, 0);
  EXPECT_LE(passed, 1);
}

TEST_F(GameOverScreenFlow, TheBlackFadesInOverOneSecondAndGoesAtOnce) {
  ASSERT_TRUE(BurnTheFireFighter());
  ASSERT_GE(FramesUntil([&] { return gameOver().gameOverOn; }, 2.5f), 0);
  Hold(true);
  Frames(1);
  Hold(false);
  const Image& overlay = *gameOver().blackOverlay;
  Seconds(0.5f);
  EXPECT_GT(overlay.color.a, 0.0f);
  EXPECT_LT(overlay.color.a, 1.0f) << "half way through the fade";
  ASSERT_GE(FramesUntil([&] { return overlay.color.a >= 1.0f; }, 0.6f), 0);
  // Black for half a second, then gone in a single frame.
  float previous = overlay.color.a;
  bool stepped = false;
  for (int i = 0; i < 60 && !stepped; ++i) {
    Frames(1);
    if (overlay.color.a < previous) {
      EXPECT_FLOAT_EQ(previous, 1.0f);
      EXPECT_FLOAT_EQ(overlay.color.a, 0.0f);
      stepped = true;
    }
    previous = overlay.color.a;
  }
  EXPECT_TRUE(stepped) << "the black is removed";
  EXPECT_FALSE(GameOverShown());
}

TEST_F(GameOverScreenFlow, TheRestartKeepsTheLevelLabelsAndTheCount) {
  UIManager& ui = *session->objects().ui;
  player().currentLevelProgress = 7;
  ui.SetLevelProgress(0.0f, "7/" + std::to_string(player().totalLevelProgress), false);
  const std::string progressText = ui.levelProgressText->text();
  const std::string stage = ui.levelText1->text();
  const std::string tier = ui.levelText->text();
  const std::string home = ui.homeScreen->levelText->text();
  const int level = session->objects().levelManager->GetCurrentLevel();
  ASSERT_TRUE(BurnTheFireFighter());
  ASSERT_GE(FramesUntil([&] { return gameOver().gameOverOn; }, 2.5f), 0);
  Hold(true);
  Frames(1);
  Hold(false);
  ASSERT_GE(FramesUntil([&] { return !GameOverShown(); }, 3.0f), 0);
  EXPECT_EQ(ui.levelProgressText->text(), progressText);
  EXPECT_EQ(ui.levelText1->text(), stage);
  EXPECT_EQ(ui.levelText->text(), tier);
  EXPECT_EQ(ui.homeScreen->levelText->text(), home);
  EXPECT_EQ(player().currentLevelProgress, 7);
  EXPECT_EQ(session->objects().levelManager->GetCurrentLevel(), level);
  EXPECT_NE(player().StateName(), "dead");
  EXPECT_GE(FramesUntil([&] { return !director().generatedFlameObjects.empty(); }, 3.0f), 0)
      << "the opening wave comes again";
}

TEST_F(GameOverScreenFlow, TheFinishedEventCarriesTheLevelNotTheKills) {
  // A later level and a kill count that differs from it.
  session->store().SetInt(Constants::PREFS_CURRENT_LEVEL, 4);
  player().currentLevelProgress = 9;
  ASSERT_TRUE(BurnTheFireFighter());
  const std::vector<nlohmann::json> finished = FinishedEvents();
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0]["score"], 4);
  EXPECT_EQ(finished[0]["level"], 4);
}

TEST_F(GameOverScreenFlow, ASecondContactDuringTheFlowStartsNothing) {
  ASSERT_TRUE(BurnTheFireFighter());
  ASSERT_TRUE(gameOver().running());
  // More contacts on the body while the flow runs: before and after the
  // field is cleared.
  FlameGroup& group = SpawnGroup(player().transform().position(), 1);
  ASSERT_FALSE(group.allEnemies.empty());
  Collider& fire = *group.allEnemies[0]->collider;
  player().charCollision->OnTriggerEnter(fire);
  Seconds(1.5f);
  player().charCollision->OnTriggerEnter(fire);
  ASSERT_GE(FramesUntil([&] { return gameOver().gameOverOn; }, 1.5f), 0);
  Hold(true);
  Frames(1);
  Hold(false);
  ASSERT_GE(FramesUntil([&] { return !gameOver().running(); }, 3.0f), 0);
  Seconds(1.0f);
  EXPECT_EQ(FinishedEvents().size(), 1u) << "one game-finished event";
  EXPECT_EQ(gameOver().gameOvers, 1);
  EXPECT_EQ(director().groupLoopsAlive(), 1) << "one restart, one group loop";
  EXPECT_FALSE(GameOverShown());
  EXPECT_FALSE(gameOver().gameOverOn);
}

TEST_F(GameOverScreenFlow, PoolsStayWholeAndBoundedOverSeveralRestarts) {
  Seconds(6.0f);  // the opening wave and the first civilians are out
  const int fires = director().fireObjectPool->m_size;
  const int groups = director().fireGroupObjectPool->m_size;
  const int civilians = director().whiteFriendsObjectPool->m_size;
  for (int run = 0; run < 4; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    ASSERT_TRUE(BurnTheFireFighter());
    ASSERT_GE(FramesUntil([&] { return gameOver().gameOverOn; }, 2.5f), 0);
    EXPECT_TRUE(director().generatedEnemyObjects.empty()) << "civilians are cleared";
    EXPECT_TRUE(director().fireGroupObjectPool->m_usedList.empty());
    ExpectEveryPoolWhole();
    Hold(true);
    Frames(1);
    Hold(false);
    ASSERT_GE(FramesUntil([&] { return !gameOver().running(); }, 3.0f), 0);
    Seconds(5.0f);
    ExpectEveryPoolWhole();
  }
  // A run refills what the last one handed back; it does not add to it.
  EXPECT_LE(director().fireObjectPool->m_size, 2 * fires);
  EXPECT_LE(director().fireGroupObjectPool->m_size, 2 * groups);
  EXPECT_LE(director().whiteFriendsObjectPool->m_size, 2 * civilians);
}

}  // namespace
}  // namespace fc
