// Fire groups: whom a group follows, how many fires it lays out and where,
// how its fires ride along with it, and how a spent group leaves play.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "fire_scene.h"
#include "support/vec_matchers.h"

namespace fc {
namespace {

using ::testing::Contains;
using testing::FireScene;
using ::testing::Not;
using testing::Vec3Near;

// Spawns groups in a FireScene and follows them from layout to their return to the pool. Spawning
// picks a target, turns the group towards it, lays out a grid of points and takes one pooled fire
// per point, so group.points, group.allEnemies and the director's list share one order. After that
// FixedUpdateEnemy keeps each fire at its stored offset from the group. ResetFlameGroup ends the
// cycle, and it acts only on a group that is on the running list.
class FlameGroups : public ::testing::Test {
 protected:
  FireScene fires;
};

TEST_F(FlameGroups, AGroupHoldsTheFullGridThatFitsTheRequestedNumberOfFires) {
  const struct {
    float requested;
    // A request that fills no grid is rounded down. The counts fit as many rows as the whole part
    // of the square root, each with requested / rows fires: 7 gives 2 rows of 3, so 6 fires, and
    // 10 gives 3 rows of 3, so 9.
    size_t fires;
  } cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 4}, {6, 6}, {7, 6}, {8, 8}, {9, 9}, {10, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE("requested " + std::to_string(static_cast<int>(c.requested)));
    // All cases share one scene and no fire is put out, so the list keeps growing. This mark
    // separates the new group's fires from the earlier ones.
    const size_t listedBefore = fires.director->generatedFlameObjects.size();
    FlameGroup& group = fires.SpawnGroup({0.0f, 0.0f, 20.0f}, c.requested, 5);
    EXPECT_EQ(group.allEnemies.size(), c.fires);
    // A set drops duplicates, so its size falls short if one fire was handed out for two places.
    EXPECT_EQ(std::set<FlameObject*>(group.allEnemies.begin(), group.allEnemies.end()).size(), c.fires)
        << "every place gets its own fire";
    const std::vector<FlameObject*> listed(
        fires.director->generatedFlameObjects.begin() + static_cast<std::ptrdiff_t>(listedBefore),
        fires.director->generatedFlameObjects.end());
    EXPECT_EQ(listed, group.allEnemies) << "the director lists the fires in placement order";
    for (FlameObject* fire : group.allEnemies) {
      EXPECT_EQ(fire->targetGroup(), &group);
      EXPECT_EQ(fire->flameLife, 5.0f);
      EXPECT_TRUE(fire->gameObject().activeSelf());
      EXPECT_THAT(fires.director->fireObjectPool->m_usedList, Contains(fire));
    }
  }
}

TEST_F(FlameGroups, EveryFireOffsetLiesAtFlameHeightOnTheFormationsGrid) {
  FlameGroup& group = fires.SpawnGroup({0.0f, 0.0f, 20.0f}, 6.0f);
  ASSERT_EQ(group.points.size(), 6u);
  for (size_t i = 0; i < group.allEnemies.size(); ++i) {
    const Vec3 offset = group.allEnemies[i]->positionVector();
    // Fire i belongs to point i. Only x and z come from the point; the height is fixed at 0.64.
    EXPECT_EQ(offset, (Vec3{group.points[i].x, 0.64f, group.points[i].z})) << "fire " << i;
  }
}

TEST_F(FlameGroups, WithNoCrewEveryGroupFollowsTheFireFighter) {
  // Several groups are needed, because the choice alternates when there is a crew: the second and
  // fourth must fall back to the fire fighter.
  for (int i = 0; i < 4; ++i) {
    FlameGroup& group = fires.SpawnGroup({static_cast<float>(i) * 5.0f, 0.0f, 20.0f}, 1.0f);
    EXPECT_EQ(group.targetToFollow, &fires.player->gameObject()) << "group " << i;
  }
}

TEST_F(FlameGroups, WithACrewEverySecondGroupSinceTheStartFollowsACrewMember) {
  // The first group comes before there is a crew; the count goes on.
  EXPECT_EQ(fires.SpawnGroup({0.0f, 0.0f, 20.0f}, 1.0f).targetToFollow, &fires.player->gameObject());
  std::set<GameObject*> crew;
  for (float x : {-4.0f, 0.0f, 4.0f}) crew.insert(&fires.AddCrewMember({x, 0.0f, -2.0f}).gameObject());

  std::set<GameObject*> followed;
  // Starts at 2 because the group above was number 1. The 60 groups include 30 even ones, ample
  // for each of the three members to be followed at least once.
  for (int i = 2; i <= 61; ++i) {
    FlameGroup& group = fires.SpawnGroup({0.0f, 0.0f, 20.0f}, 1.0f);
    if (i % 2 == 0) {
      EXPECT_TRUE(crew.count(group.targetToFollow) == 1) << "group " << i << " follows the crew";
      followed.insert(group.targetToFollow);
    } else {
      EXPECT_EQ(group.targetToFollow, &fires.player->gameObject()) << "group " << i;
    }
  }
  // Equal sets mean that no member was left out and nobody outside the crew was followed.
  EXPECT_EQ(followed, crew) << "any member may be followed";
}

TEST_F(FlameGroups, AGroupFacesItsTargetAndLaysItsGridTurnedWithIt) {
  fires.player->transform().setPosition({0.0f, 0.0f, 0.0f});
  FlameGroup& group = fires.SpawnGroup({10.0f, 0.0f, 0.0f}, 4.0f);
  // The direction is target minus group and keeps its length of 10; forward is the same direction
  // at length 1.
  EXPECT_THAT(group.direction, Vec3Near({-10.0f, 0.0f, 0.0f}));
  EXPECT_THAT(group.transform().forward(), Vec3Near({-1.0f, 0.0f, 0.0f}));
  for (FlameObject* fire : group.allEnemies) {
    // At spawn the offset is turned with the group through TransformPoint, while the fire itself
    // stays unrotated.
    EXPECT_THAT(fire->transform().position(), Vec3Near(group.transform().TransformPoint(fire->positionVector())));
    EXPECT_EQ(fire->transform().rotation(), Quat::Identity());
  }
}

TEST_F(FlameGroups, RidingAlongAFireKeepsItsUnturnedOffsetWhateverTheGroupsFacing) {
  fires.player->transform().setPosition({0.0f, 0.0f, 0.0f});
  FlameGroup& group = fires.SpawnGroup({10.0f, 0.0f, 0.0f}, 4.0f);
  // The first pose is the place and facing from the spawn; the others move and turn the group, so
  // an offset turned with it would miss the expected position.
  const struct {
    Vec3 position;
    float yaw;
  } poses[] = {{{10.0f, 0.0f, 0.0f}, 270.0f}, {{8.0f, 0.0f, 1.0f}, 45.0f}, {{-3.0f, 0.0f, 7.5f}, 180.0f}};
  for (const auto& pose : poses) {
    SCOPED_TRACE("yaw " + std::to_string(pose.yaw));
    group.transform().setPosition(pose.position);
    group.transform().setEulerAngles({0.0f, pose.yaw, 0.0f});
    for (FlameObject* fire : group.allEnemies) {
      fire->FixedUpdateEnemy();
      // Unlike at spawn, the offset is simply added to the group's position, so turning the group
      // does not swing its fires round.
      EXPECT_THAT(fire->transform().position(), Vec3Near(pose.position + fire->positionVector()));
    }
  }
}

TEST_F(FlameGroups, ResettingAGroupOutsideTheRunningListChangesNothing) {
  FlameGroup& running = fires.SpawnGroup({0.0f, 0.0f, 20.0f}, 1.0f);
  FlameGroup& stray = fires.SpawnGroup({5.0f, 0.0f, 20.0f}, 1.0f);
  // Takes the group off the running list without touching its pool, which leaves it active and on
  // the used list.
  std::erase(fires.director->allRunningFireGroups, &stray);
  FireGroupObjectPool& pool = *fires.director->fireGroupObjectPool;
  const std::vector<FlameGroup*> freeBefore = pool.m_freeList;
  const Vec3 where = stray.transform().position();

  // The running list decides whether a reset does anything: a group that is not on it keeps its
  // pool entry, its place and its active state.
  stray.ResetFlameGroup();
  EXPECT_EQ(fires.director->allRunningFireGroups, std::vector<FlameGroup*>{&running});
  EXPECT_EQ(pool.m_freeList, freeBefore);
  EXPECT_THAT(pool.m_usedList, Contains(&stray));
  EXPECT_TRUE(stray.gameObject().activeSelf());
  EXPECT_EQ(stray.transform().position(), where);
}

TEST_F(FlameGroups, ResettingARunningGroupTakesItOutOfPlayAndBackIntoItsPoolOnce) {
  FlameGroup& kept = fires.SpawnGroup({0.0f, 0.0f, 20.0f}, 1.0f);
  FlameGroup& spent = fires.SpawnGroup({5.0f, 0.0f, 20.0f}, 1.0f);
  fires.PutOut(*spent.allEnemies.front());
  ASSERT_TRUE(spent.allEnemies.empty());
  FireGroupObjectPool& pool = *fires.director->fireGroupObjectPool;

  spent.ResetFlameGroup();
  // The first reset has taken the group off the running list, so the second finds nothing to do.
  // Otherwise the free list would hold the group twice.
  spent.ResetFlameGroup();
  EXPECT_EQ(fires.director->allRunningFireGroups, std::vector<FlameGroup*>{&kept});
  EXPECT_THAT(pool.m_usedList, Not(Contains(&spent)));
  EXPECT_THAT(pool.m_freeList, Contains(&spent).Times(1));
  EXPECT_FALSE(spent.gameObject().activeSelf()) << "a group waits inactive in its pool";

  FlameGroup& next = fires.SpawnGroup({-5.0f, 0.0f, 20.0f}, 2.0f);
  EXPECT_EQ(&next, &spent) << "the pool hands the group out again instead of growing";
  EXPECT_TRUE(next.gameObject().activeSelf());
  // The reused group holds just its new fires, with nothing left from its earlier use.
  EXPECT_EQ(next.allEnemies.size(), 2u);
}

}  // namespace
}  // namespace fc
