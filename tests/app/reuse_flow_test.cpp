// Pooled actors used a second and a third time, and flows that overlap, in
// the real scene: a crew member lost mid-throw and merged again as another
// kind and then as its first kind puts fires out every time; a civilian
// freed while its ring burns is cleared by a level end or a restart; a
// power chosen after the fire-fighter died leaves it dead until the
// game-over screen restarts play; the pause lists stay bounded.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_session.h"
#include "app/screen_session.h"
#include "app/sim/sim_summary.h"
#include "crew/crew_pools.h"
#include "crew/enemy_object.h"
#include "crew/position_tracker.h"
#include "fire/fire_pools.h"
#include "fire/flame_group.h"
#include "fire/flame_object.h"
#include "game/ai_manager.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/ui/button.h"
#include "player/character_collison.h"
#include "player/node_object.h"
#include "player/player.h"
#include "ui/game_over_screen.h"
#include "ui/level_up_screen.h"
#include "ui/ui_manager.h"

namespace fc {
namespace {

class ReuseFlow : public testing::ScreenSession {
 protected:
  // Play is not started unless a test starts it: no wave comes, so only the
  // test's own fires burn.
  void Start(std::uint32_t seed = 3) {
    ScreenSession::Start(seed);
    Frames(1);
  }
  template <typename Condition>
  bool RunUntil(Condition condition, float seconds) {
    return FramesUntil(condition, seconds) >= 0;
  }
  UIManager& ui() { return *session->objects().ui; }

  // One fire in a group of its own, not listed among the running groups, so
  // the steering leaves it where it is put.
  FlameObject& SpawnFire(Vec3 at) {
    FlameGroup* group = director().fireGroupObjectPool->Get(true);
    group->transform().SetParent(nullptr, true);
    group->transform().setPosition(at);
    group->InitializeFlameGroup(player(), 1.0f, director().levelData.FlameLife, &director().generatedFlameObjects);
    return *group->allEnemies.front();
  }

  // The fire-fighter's own reach is switched off, so that only crew water
  // reaches the fires.
  void FireFighterHoldsItsWater() { player().gameObject().GetComponent<SphereCollider>()->setEnabled(false); }

  // A freed civilian of the given kind joins the crew, as the merge after a
  // civilian's release does.
  PositionTracker& Merge(FriendType kind) {
    EnemyObject& standIn = *director().whiteFriendsObjectPool->m_freeList.front();
    director().MergeByCollision(standIn, kind);
    return *director().gm;
  }

  // Frames until the member has put one more fire out, standing beside it.
  bool PutsAFireOut(PositionTracker& member) {
    const int before = director().crewKills;
    SpawnFire(member.transform().position() + Vec3{2.5f, 0.0f, -2.0f});
    return RunUntil([&] { return director().crewKills > before; }, 6.0f);
  }

  // A fire touching the member's model loses it to that fire.
  void LoseToFire(PositionTracker& member, FlameObject& fire) { member.charCollision->OnTriggerEnter(*fire.collider); }

  bool HeadsFlyInWorldSpace(const PositionTracker& member) {
    for (const GameObject* head : member.waterShootingPistols) {
      if (head->transform().parent() != nullptr) return false;
    }
    return !member.waterShootingPistols.empty();
  }

  nlohmann::json Summary() { return BuildSimSummary(*session, RunFacts{"firefighting", 0, 0.0}); }
};

// --- A crew member used again ----------------------------------------------

TEST_F(ReuseFlow, AMemberLostMidThrowAndMergedAgainAsAnotherKindAndAsItsFirstPutsFiresOutEachTime) {
  Start();
  FireFighterHoldsItsWater();
  player().flameDeductionAmount = 1000.0f;  // one hit puts a fire out

  PositionTracker& first = Merge(FriendType::female);
  CharacterCollison* womanModel = first.charCollision;
  ASSERT_TRUE(PutsAFireOut(first)) << "a new member throws water";
  EXPECT_TRUE(HeadsFlyInWorldSpace(first));

  // Lost while it turns to throw at a fire: its shot never ends.
  FlameObject& target = SpawnFire(first.transform().position() + Vec3{-2.5f, 0.0f, -2.0f});
  ASSERT_TRUE(RunUntil([&] { return first.isShootingEnemy; }, 3.0f));
  LoseToFire(first, target);
  ASSERT_FALSE(first.gameObject().activeSelf());
  Frames(2);

  PositionTracker& second = Merge(FriendType::male);
  ASSERT_EQ(&second, &first) << "the pool hands out the member given back last";
  EXPECT_NE(second.charCollision, womanModel);
  EXPECT_FALSE(second.isShootingEnemy) << "it starts with a clean targeting state";
  EXPECT_TRUE(PutsAFireOut(second)) << "merged again as another kind, it throws water";
  EXPECT_TRUE(HeadsFlyInWorldSpace(second));

  FlameObject& next = SpawnFire(second.transform().position() + Vec3{-2.5f, 0.0f, -2.0f});
  ASSERT_TRUE(RunUntil([&] { return second.isShootingEnemy; }, 3.0f));
  LoseToFire(second, next);
  Frames(2);

  PositionTracker& third = Merge(FriendType::female);
  ASSERT_EQ(&third, &first);
  EXPECT_EQ(third.charCollision, womanModel);
  EXPECT_EQ(third.waterShootingPistols, womanModel->waterShootingPistols)
      << "it throws the heads of the model it wears now";
  EXPECT_TRUE(PutsAFireOut(third)) << "merged again as its first kind, it throws water";
}

TEST_F(ReuseFlow, AMemberSentBackByTheRestartsThrowsWaterAsAnotherKindAndThenAsItsFirst) {
  Start();
  FireFighterHoldsItsWater();
  player().flameDeductionAmount = 1000.0f;
  auto touch = [&] {
    Hold(true);
    Frames(2);
    Hold(false);
  };

  PositionTracker& first = Merge(FriendType::kids);
  CharacterCollison* childModel = first.charCollision;
  ASSERT_TRUE(PutsAFireOut(first));
  // A game over while the member turns to throw; the restart sends the crew
  // back to its pool.
  SpawnFire(first.transform().position() + Vec3{-2.5f, 0.0f, -2.0f});
  ASSERT_TRUE(RunUntil([&] { return first.isShootingEnemy; }, 3.0f));
  ASSERT_TRUE(BurnTheFireFighter());
  ASSERT_TRUE(RunUntil([&] { return ui().gameOverScreen->gameOverOn; }, 4.0f));
  touch();
  ASSERT_TRUE(RunUntil([&] { return !ui().gameOverScreen->running(); }, 4.0f));
  ASSERT_FALSE(first.gameObject().activeSelf());

  PositionTracker& second = Merge(FriendType::male);
  ASSERT_EQ(&second, &first) << "the pool hands out the member given back last";
  EXPECT_TRUE(PutsAFireOut(second)) << "after the game over's restart, as another kind";

  // A level end: the fire-fighter's own water ends it, then the next level's
  // restart sends the crew back again.
  player().gameObject().GetComponent<SphereCollider>()->setEnabled(true);
  ASSERT_TRUE(FinishLevelWithOneKill());
  ASSERT_TRUE(RunUntil([&] { return ui().levelUpScreen->isLevelUpScreenOn; }, 6.0f));
  touch();
  ASSERT_TRUE(RunUntil([&] { return !ui().levelUpScreen->flowRunning(); }, 6.0f));
  FireFighterHoldsItsWater();

  PositionTracker& third = Merge(FriendType::kids);
  ASSERT_EQ(&third, &first);
  EXPECT_EQ(third.charCollision, childModel);
  EXPECT_EQ(third.waterShootingPistols, childModel->waterShootingPistols);
  EXPECT_TRUE(PutsAFireOut(third)) << "after the level-up's restart, as its first kind";
}

// --- A civilian freed while its ring burns ---------------------------------

enum class FieldEnd { LevelUp, GameOver };

class ReuseFlowFieldEnd : public ReuseFlow, public ::testing::WithParamInterface<FieldEnd> {
 protected:
  // Places a civilian beside the fire-fighter, as the civilian loop does.
  EnemyObject& PlaceCivilian(Vec3 at) {
    cell = std::make_unique<NodeObject>(at, 4.0f);
    cell->occupied = true;
    EnemyObject* civilian = director().whiteFriendsObjectPool->Get(true);
    civilian->transform().setPosition(at);
    director().generatedEnemyObjects.push_back(civilian);
    civilian->InitializeEnemyObject(&player(), director().levelData.FlameLife, cell.get());
    return *civilian;
  }

  void ExpectEveryHandedOutCivilianCounted(const std::string& when) {
    const nlohmann::json s = Summary();
    EXPECT_EQ(s["pools"]["WhiteFriendsObjectPool"]["used"].get<size_t>(),
              s["civilians"].get<size_t>() + s["civiliansFreedBurning"].get<size_t>())
        << when;
  }

  std::unique_ptr<NodeObject> cell;
};

TEST_P(ReuseFlowFieldEnd, ClearsACivilianFreedWhileItsRingBurnedAndItsRing) {
  Start();
  session->StartPlay();
  FireFighterHoldsItsWater();
  Frames(30);
  EnemyObject& civilian = PlaceCivilian(player().transform().position() + Vec3{8.0f, 0.0f, 0.0f});
  GameObject* ring = civilian.allFireFormats[static_cast<size_t>(civilian.fireFormatIndex)].fireMainObject;
  ExpectEveryHandedOutCivilianCounted("placed");

  // The fire-fighter walks into it before any fire of the ring is out.
  player().transform().setPosition(civilian.transform().position());
  ASSERT_TRUE(RunUntil([&] { return civilian.merged; }, 2.0f));
  ASSERT_TRUE(civilian.freedWithRingBurning());
  EXPECT_EQ(Summary()["civiliansFreedBurning"], 1);
  ExpectEveryHandedOutCivilianCounted("freed");

  if (GetParam() == FieldEnd::LevelUp) {
    ui().levelUpScreen->StartLevelUpScreen();
  } else {
    SpawnFire(player().transform().position());  // touches the fire-fighter
  }
  for (int frame = 0; frame < 4 * 60; ++frame) {
    Frames(1);
    ExpectEveryHandedOutCivilianCounted("frame " + std::to_string(frame) + " of the end");
  }

  auto& used = director().whiteFriendsObjectPool->m_usedList;
  EXPECT_THAT(used, ::testing::Not(::testing::Contains(&civilian))) << "the freed civilian is back in its pool";
  EXPECT_FALSE(ring->activeInHierarchy()) << "its ring no longer stands on the floor";
  EXPECT_EQ(Summary()["civiliansFreedBurning"], 0);
  EXPECT_FALSE(cell->occupied) << "its cell is free again";
}

INSTANTIATE_TEST_SUITE_P(Ends, ReuseFlowFieldEnd, ::testing::Values(FieldEnd::LevelUp, FieldEnd::GameOver),
                         [](const auto& tc) {
                           return std::string(tc.param == FieldEnd::LevelUp ? "LevelUp" : "GameOver");
                         });

// --- An upgrade pause that overlaps a game over ----------------------------

TEST_F(ReuseFlow, APowerChosenAfterTheFireFighterDiedLeavesItDeadUntilTheRestart) {
  Start();
  session->StartPlay();
  Frames(90);  // the camera's flight ends, play starts
  ASSERT_TRUE(player().characterShouldStartMoving);
  player().flameDeductionAmount = 1000.0f;
  director().progress = 100.0f - director().rewardAmount;
  SpawnFire(player().transform().position() + Vec3{0.0f, 0.0f, 5.0f});
  const int tiers = ui().upgradeTiersGained;
  ASSERT_TRUE(RunUntil([&] { return ui().upgradeTiersGained > tiers; }, 10.0f)) << "the bar fills";

  // The fire-fighter dies before the pause begins.
  SpawnFire(player().transform().position());
  ASSERT_TRUE(RunUntil([&] { return player().StateName() == "dead"; }, 0.5f));
  ASSERT_TRUE(RunUntil([&] { return session->scene().time().timeScale() == 0.0f; }, 2.0f)) << "the pause begins";

  ui().resumePowerButton[0].resumeBtn->onClick().Invoke();
  ASSERT_TRUE(RunUntil([&] { return session->scene().time().timeScale() == 1.0f; }, 3.0f)) << "the panel slides out";
  EXPECT_EQ(player().StateName(), "dead");
  const Vec3 before = player().transform().position();
  session->input().SetStick({1.0f, 0.0f});
  Frames(60);
  EXPECT_LT((player().transform().position() - before).Length(), 0.01f) << "a dead fire-fighter does not walk";
  EXPECT_EQ(player().StateName(), "dead");

  // The game-over screen's own restart brings it back.
  session->input().SetStick({0.0f, 0.0f});
  ASSERT_TRUE(RunUntil([&] { return ui().gameOverScreen->gameOverOn; }, 4.0f));
  session->input().SetPointer(true, {640.0f, 360.0f});
  Frames(2);
  session->input().SetPointer(false, {640.0f, 360.0f});
  ASSERT_TRUE(RunUntil([&] { return !ui().gameOverScreen->running(); }, 4.0f));
  EXPECT_NE(player().StateName(), "dead");
  EXPECT_TRUE(player().characterShouldStartMoving);
}

// --- Pause lists ------------------------------------------------------------

TEST_F(ReuseFlow, ThePauseListHoldsOneEntryPerActorHoweverOftenActorsAreReused) {
  Start();
  // Every pooled actor that can subscribe, plus the fire-fighter.
  size_t ringFires = 0;
  for (const EnemyObject* civilian : director().whiteFriendsObjectPool->m_freeList) {
    for (const auto& layout : civilian->allFireFormats) ringFires += layout.associatedFires.size();
  }
  auto bound = [&] {
    return static_cast<size_t>(director().fireObjectPool->m_size) + ringFires +
           static_cast<size_t>(director().m_explosionPool->m_size) + 1;
  };
  player().flameDeductionAmount = 1000.0f;
  // No upgrade pause and no level end: this is about reuse.
  director().rewardAmount = 0.0f;
  player().totalLevelProgress = 1000000;
  FlameObject& farFire = SpawnFire(player().transform().position() + Vec3{0.0f, 0.0f, 40.0f});
  int fireUses = 0;
  int crewUses = 0;
  for (int round = 0; round < 100; ++round) {
    // Fires used and put out again and again, crew members merged and lost.
    const int before = director().firesPutOut;
    for (int i = 0; i < 3; ++i) SpawnFire(player().transform().position() + Vec3{-3.0f + 3.0f * i, 0.0f, 5.0f});
    fireUses += 3;
    PositionTracker& member = Merge(round % 2 == 0 ? FriendType::kids : FriendType::female);
    ++crewUses;
    ASSERT_TRUE(RunUntil([&] { return director().firesPutOut >= before + 3; }, 10.0f)) << "round " << round;
    LoseToFire(member, farFire);
  }
  ASSERT_GT(fireUses + crewUses + 1, static_cast<int>(bound())) << "actors were reused past the pools' sizes";
  EXPECT_LE(director().pauseManager.size(), bound());
  EXPECT_EQ(Summary()["pauseCallbacks"].get<size_t>(), director().pauseManager.size());
}

}  // namespace
}  // namespace fc
