// What a fire going out does to the rest of the game: it leaves the target
// lists, its group or its civilian's ring, goes back to the fire pool when
// it came from there, and counts one kill on the level count and the
// upgrade bar.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fire_scene.h"
#include "platform/core/log.h"

namespace fc {
namespace {

using ::testing::Contains;
using testing::FireScene;
using ::testing::Not;

// Puts fires out in a FireScene and reads the results from the director's lists, the pools, the
// labels and the upgrade bar. A kill runs from the spending hit through the next frame, where the
// fire goes out and is taken off the lists. The level end takes another path:
// FlameStateOnLevelProgress spends and shrinks a fire without a kill, and stops a going-out that
// is still pending. The FlameLevelEnd fixture calls it directly, while the kill count tests reach
// the level end through a full count.
class FlameGoingOut : public ::testing::Test {
 protected:
  FireScene fires;
};

TEST_F(FlameGoingOut, AGroupFireLeavesItsGroupAndReturnsToThePoolWhereItStands) {
  FlameGroup& group = fires.SpawnGroup({4.0f, 0.0f, 8.0f}, 2.0f);
  ASSERT_EQ(group.allEnemies.size(), 2u);
  FlameObject& fire = *group.allEnemies.front();
  FlameObject& other = *group.allEnemies.back();
  FiresObjectPool& pool = *fires.director->fireObjectPool;
  // A copy taken before the kill, because the fire gets a new parent on its way back to the pool
  // and must not move with that.
  const Vec3 where = fire.transform().position();

  LogCapture log;
  fires.PutOut(fire);
  EXPECT_EQ(group.allEnemies, std::vector<FlameObject*>{&other});
  // Going back to the pool changes the list and the parent only. The object stays active and in
  // place, so a fire on the free list can still be visible.
  EXPECT_THAT(pool.m_usedList, Not(Contains(&fire)));
  EXPECT_EQ(pool.m_freeList.back(), &fire);
  EXPECT_EQ(fire.transform().parent(), &pool.transform());
  EXPECT_TRUE(fire.gameObject().activeSelf()) << "it fades out where it stands";
  EXPECT_EQ(fire.transform().position(), where);
  EXPECT_EQ(log.Count("Returned FireObject"), 1u);
  // The level is checked as well as the text: the return is logged as an error.
  const std::vector<LogLine> lines = log.lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const LogLine& line) {
    return line.level == LogLevel::Error && line.text == "Returned FireObject";
  }));

  // Water can still land on a fire that has gone out. A second return would put the same fire on
  // the free list twice, and the pool could then hand it to two places.
  fires.Hit(fire);
  fires.Frames(2);
  EXPECT_THAT(pool.m_freeList, Contains(&fire).Times(1)) << "a fire that has gone out is given back once";
  EXPECT_EQ(log.Count("Returned FireObject"), 1u);
}

TEST_F(FlameGoingOut, AFireLeavesTheTargetListsOfTheFireFighterAndTheCrew) {
  FlameObject& fire = fires.SpawnFire({0.0f, 0.0f, 5.0f});
  FlameObject& neighbour = fires.SpawnFire({3.0f, 0.0f, 5.0f});
  PositionTracker& holding = fires.AddCrewMember({1.0f, 0.0f, 0.0f});
  PositionTracker& notHolding = fires.AddCrewMember({-1.0f, 0.0f, 0.0f});
  // The fire stands last in one list, first in the next and is missing from the third, so removal
  // is checked at both ends and where there is nothing to remove.
  fires.player->allNearEnemies = {&neighbour.gameObject(), &fire.gameObject()};
  holding.allNearEnemies = {&fire.gameObject(), &neighbour.gameObject()};
  notHolding.allNearEnemies = {&neighbour.gameObject()};

  fires.PutOut(fire);
  EXPECT_EQ(fires.player->allNearEnemies, std::vector<GameObject*>{&neighbour.gameObject()});
  EXPECT_EQ(holding.allNearEnemies, std::vector<GameObject*>{&neighbour.gameObject()});
  EXPECT_EQ(notHolding.allNearEnemies, std::vector<GameObject*>{&neighbour.gameObject()});
  EXPECT_EQ(fires.director->generatedFlameObjects, std::vector<FlameObject*>{&neighbour});
  // The fire moves from the generated to the shooted list, so it is in just one of them.
  EXPECT_EQ(fires.director->shootedFlameObjects, std::vector<FlameObject*>{&fire});
}

TEST(FlameRingGoingOut, ARingFireStaysOutOfThePoolAndTheLastOneFreesItsCivilian) {
  const struct {
    const char* crate;
    bool freedWithTheRingOut;
  } cases[] = {{"none", true}, {"gone", true}, {"still there", false}};
  // Each crate state gets its own scene, because the kill count and the pools would carry over
  // otherwise.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("crate ") + c.crate);
    FireScene fires;
    NodeObject cell({-20.0f, 0.0f, 20.0f}, 15.0f);
    EnemyObject& civilian = fires.SpawnCivilian(cell, 2);
    // Compares as std::string, since comparing the const char* values would compare addresses and
    // not text.
    if (std::string(c.crate) != "none") {
      civilian.crateObject = &fires.scene.CreateObject("Crate", &civilian.transform());
      // A crate that exists but is inactive counts as gone; only an active one holds the civilian
      // back.
      civilian.crateObject->SetActive(std::string(c.crate) == "still there");
    }
    WhiteFriendsObjectPool& civilians = *fires.director->whiteFriendsObjectPool;
    const FiresObjectPool& firePool = *fires.director->fireObjectPool;
    // A copy, while firePool is a reference, so the check at the end compares the list before the
    // kills with the live one.
    const std::vector<FlameObject*> freeFires = firePool.m_freeList;
    // Both fires are taken before the first kill, which removes an entry from the ring and moves
    // the second fire to index 0.
    FlameObject& first = *civilian.surroundedFireObject[0];
    FlameObject& second = *civilian.surroundedFireObject[1];

    LogCapture log;
    fires.PutOut(first);
    EXPECT_TRUE(first.wentOut());
    EXPECT_EQ(civilian.surroundedFireObject, std::vector<FlameObject*>{&second});
    EXPECT_TRUE(cell.occupied) << "one ring fire still burns";
    EXPECT_THAT(civilians.m_usedList, Contains(&civilian));

    fires.PutOut(second);
    EXPECT_TRUE(civilian.surroundedFireObject.empty());
    // The cell follows the civilian: it is given up when the civilian is freed and stays occupied
    // while a crate still holds them.
    EXPECT_EQ(cell.occupied, !c.freedWithTheRingOut);
    if (c.freedWithTheRingOut) {
      EXPECT_THAT(civilians.m_freeList, Contains(&civilian));
      EXPECT_THAT(civilians.m_usedList, Not(Contains(&civilian)));
    } else {
      // With the crate in the way an empty ring frees nobody, so the civilian stays on the used
      // list.
      EXPECT_THAT(civilians.m_freeList, Not(Contains(&civilian)));
      EXPECT_THAT(civilians.m_usedList, Contains(&civilian));
    }
    EXPECT_EQ(firePool.m_freeList, freeFires) << "ring fires belong to their civilian, not to the fire pool";
    EXPECT_EQ(first.transform().parent(), &civilian.transform());
    EXPECT_FALSE(log.Contains("Returned FireObject"));
    // Ring fires skip the fire pool but count as kills like other fires, whether or not the
    // civilian was freed.
    EXPECT_EQ(fires.director->firesPutOut, 2);
  }
}

TEST(FlameKillCount, AKillAdvancesTheLevelCountUpToItsTotalAndTheUpgradeBarByTheReward) {
  const struct {
    int countBefore;
    int killRate;
    const char* text;
    // Expected both for the pulse and for the end of the level, which start together when the
    // count is full.
    bool pulses;
  } cases[] = {
      {0, 1, "1/30", false},
      {10, 2, "12/30", false},
      {28, 3, "30/30", true},  // clamped to the total
      {30, 1, "30/30", true},  // already full: unchanged
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    FireScene fires;
    // The rate is added to the count and the sum is capped at 30: 10 + 2 gives 12, while 28 + 3 =
    // 31 gives 30.
    fires.player->currentLevelProgress = c.countBefore;
    fires.player->levelIncreaseAtKill = c.killRate;
    fires.director->progress = 40.0f;
    FlameObject& fire = fires.SpawnFire({0.0f, 0.0f, 5.0f});

    fires.PutOut(fire);
    EXPECT_EQ(fires.levelProgressLabel->text(), c.text);
    EXPECT_EQ(fires.levelUpScreen->scaleUpDownSequence.IsActive(), c.pulses);
    EXPECT_EQ(fires.levelUpScreen->levelEnding(), c.pulses) << "a full count ends the level";
    // The bar's reward is 5 per kill whatever the kill rate: 40 + 5 = 45 in all four cases.
    EXPECT_EQ(fires.director->progress, 45.0f);
    // The progress changes with the kill, but the bar is read 12 frames (0.2 s) later, when it
    // shows 45 of 100 as 0.45.
    fires.Frames(12);
    EXPECT_NEAR(fires.upgradeBar->value(), 0.45f, 1e-5f);
  }
}

TEST_F(FlameGoingOut, FirstKillsOfALevelReadOneAndTwoOfThirty) {
  ASSERT_EQ(fires.levelProgressLabel->text(), "0/30");
  FlameObject& a = fires.SpawnFire({0.0f, 0.0f, 5.0f});
  FlameObject& b = fires.SpawnFire({3.0f, 0.0f, 5.0f});
  fires.PutOut(a);
  EXPECT_EQ(fires.levelProgressLabel->text(), "1/30");
  EXPECT_EQ(fires.player->currentLevelProgress, 1);
  EXPECT_EQ(fires.director->progress, 5.0f);
  fires.PutOut(b);
  EXPECT_EQ(fires.levelProgressLabel->text(), "2/30");
  EXPECT_EQ(fires.director->progress, 10.0f);
  EXPECT_FALSE(fires.levelUpScreen->scaleUpDownSequence.IsActive());
}

TEST_F(FlameGoingOut, WithoutTheLevelUpFlagAFullCountPulsesButEndsNothing) {
  fires.ui->shouldShowLevelUp = false;
  // One kill at the rate of 1 takes 29 to 30. The pulse depends on the count alone, the end of the
  // level also on the flag.
  fires.player->currentLevelProgress = 29;
  FlameObject& fire = fires.SpawnFire({0.0f, 0.0f, 5.0f});
  fires.PutOut(fire);
  EXPECT_EQ(fires.levelProgressLabel->text(), "30/30");
  EXPECT_TRUE(fires.levelUpScreen->scaleUpDownSequence.IsActive());
  EXPECT_FALSE(fires.levelUpScreen->levelEnding());
}

TEST_F(FlameGoingOut, KillsAfterTheCountIsFullStartTheLevelUpScreenOncePerLevel) {
  fires.player->currentLevelProgress = 29;
  FlameObject& last = fires.SpawnFire({0.0f, 0.0f, 5.0f});
  FlameObject& late = fires.SpawnFire({3.0f, 0.0f, 5.0f});
  // This fire takes no water, so its size shows how often the level end has shrunk the fires: 6 -
  // 6 = 0 after once, -6 after twice.
  FlameObject& untouched = fires.SpawnFire({6.0f, 0.0f, 5.0f});

  LogCapture log;
  fires.PutOut(last);
  ASSERT_TRUE(fires.levelUpScreen->levelEnding());
  EXPECT_FLOAT_EQ(untouched.flameParticleSystem->main().startSize.constantMax, 0.0f);

  // A drop already on its way still puts a fire out after the count is full
  // (the level end has left it spent).
  fires.Hit(late);
  // The level end itself lets no spent fire go out, but a hit that comes after it starts a new
  // going-out, which completes in this frame.
  fires.Frames(1);
  EXPECT_TRUE(late.wentOut());
  EXPECT_EQ(fires.player->currentLevelProgress, 30);
  EXPECT_EQ(fires.levelProgressLabel->text(), "30/30");
  EXPECT_TRUE(fires.levelUpScreen->scaleUpDownSequence.IsActive());
  EXPECT_EQ(fires.director->progress, 10.0f) << "every kill fills the upgrade bar";
  EXPECT_FLOAT_EQ(untouched.flameParticleSystem->main().startSize.constantMax, 0.0f)
      << "the level end shrinks the remaining fires once";

  // 1.5 s is longer than the one second the level end waits for its completion, so a second start
  // would show up in the log counts.
  fires.Frames(90);
  EXPECT_EQ(log.Count("player paused"), 1u);
  EXPECT_EQ(log.Count("level up screen enabled"), 1u);
  EXPECT_EQ(fires.director->firesPutOut, 2);
}

// Ends a level by hand, without the screens, so that the tests choose the exact frame in which it
// falls.
class FlameLevelEnd : public ::testing::Test {
 protected:
  // What the level-up and game-over screens do: every listed fire shrinks,
  // the last one carries the completion.
  void EndLevel() {
    // Works on a copy, so the loop and the choice of the last fire do not depend on changes to the
    // director's list.
    const std::vector<FlameObject*> listed = fires.director->generatedFlameObjects;
    for (size_t i = 0; i < listed.size(); ++i) {
      // Only the last fire gets a callable; the others get an empty std::function, so the
      // completion cannot run once per fire.
      listed[i]->FlameStateOnLevelProgress(i + 1 == listed.size() ? std::function<void()>([this] { ++completions; })
                                                                  : std::function<void()>{});
    }
  }

  FireScene fires;
  int completions = 0;
};

TEST_F(FlameLevelEnd, EveryFireShrinksAtOnceByItsFullSizeAndNoKillIsCounted) {
  FlameGroup& group = fires.SpawnGroup({0.0f, 0.0f, 8.0f}, 3.0f);
  ASSERT_EQ(group.allEnemies.size(), 3u);
  FlameObject& hitOnce = *group.allEnemies[0];
  fires.Hit(hitOnce);
  // Lets the hit's own shrink finish, so the level end meets a fire that is damaged but has no
  // shrink running.
  fires.Frames(1);

  EndLevel();
  for (FlameObject* fire : group.allEnemies) EXPECT_EQ(fire->currentFlameLife, fire->flameLife);
  // The full size is taken off whatever is left: the hit left 6 - 1.5 = 4.5, and the level end
  // makes it -1.5. Untouched fires end at exactly 0.
  EXPECT_FLOAT_EQ(hitOnce.flameParticleSystem->main().startSize.constantMax, 4.5f - 6.0f);
  EXPECT_FLOAT_EQ(hitOnce.flameParticleSystem->main().startSize.constantMin, 3.0f - 4.0f);
  for (FlameObject* fire : {group.allEnemies[1], group.allEnemies[2]}) {
    EXPECT_FLOAT_EQ(fire->flameParticleSystem->main().startSize.constantMax, 0.0f);
    EXPECT_FLOAT_EQ(fire->flameParticleSystem->main().startSize.constantMin, 0.0f);
  }

  fires.Frames(90);
  EXPECT_EQ(fires.director->firesPutOut, 0);
  EXPECT_EQ(fires.levelProgressLabel->text(), "0/30");
  EXPECT_EQ(fires.director->progress, 0.0f);
  EXPECT_TRUE(fires.director->shootedFlameObjects.empty());
  // Fires spent by the level end stay listed and in their group; only a real kill removes them.
  EXPECT_EQ(fires.director->generatedFlameObjects.size(), 3u);
  EXPECT_EQ(group.allEnemies.size(), 3u);
}

TEST_F(FlameLevelEnd, AFireHitEveryFrameKeepsOnlyItsRunningShrinksAndALevelEndStillStopsThem) {
  // A life of 1000 outlasts the 41 hits, so the fire is never spent by water.
  FlameObject& fire = fires.SpawnFire({0.0f, 0.0f, 5.0f}, 1000);
  for (int frame = 0; frame < 40; ++frame) {
    fires.Hit(fire);
    fires.Frames(1);
  }
  // Each hit's shrinks end in the frame after it: only the latest are kept.
  EXPECT_LE(fire.maxStateRoutines.size(), 2u);
  // Forty hits have each started a shrink. Without dropping the finished ones the list would have
  // grown to about forty entries.
  EXPECT_LE(fire.minStateRoutines.size(), 2u);

  // The shrinks of a hit in the level's last frame are still running and
  // are stopped by the level end, so the spent fire counts no kill.
  fires.Hit(fire);
  // No frame runs between the hit and the level end, so the hit's shrinks are still pending when
  // they are stopped.
  EndLevel();
  fires.Frames(90);
  EXPECT_FALSE(fire.wentOut());
  EXPECT_EQ(fires.director->firesPutOut, 0);
}

TEST_F(FlameLevelEnd, TheCompletionComesOneSecondAfterTheShrinkAndOnce) {
  fires.SpawnGroup({0.0f, 0.0f, 8.0f}, 2.0f);
  EndLevel();
  // 57 and then 66 frames bracket the one second delay: 0.95 s is too early, 1.1 s is late enough.
  // The last 60 frames would reveal a repeat.
  fires.Frames(57);  // 0.95 s
  EXPECT_EQ(completions, 0);
  fires.Frames(9);  // 1.1 s
  EXPECT_EQ(completions, 1);
  fires.Frames(60);
  EXPECT_EQ(completions, 1);
}

TEST_F(FlameLevelEnd, AFireSpentInTheLastFrameOfALevelCountsNoKill) {
  FlameObject& fire = fires.SpawnFire({0.0f, 0.0f, 5.0f});
  fires.Hit(fire, 4);
  // The fire is spent, but no frame has run yet, so its going-out is still pending and the level
  // end can stop it.
  ASSERT_EQ(fire.currentFlameLife, fire.flameLife);

  EndLevel();
  fires.Frames(90);
  EXPECT_FALSE(fire.wentOut());
  EXPECT_EQ(fires.director->firesPutOut, 0);
  EXPECT_EQ(fires.levelProgressLabel->text(), "0/30");
  // Stopping the kill does not stop the completion, which this fire carries as the only one
  // listed.
  EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace fc
