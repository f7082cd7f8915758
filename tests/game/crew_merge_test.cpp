// The crew merge: a freed civilian becomes a crew member from the crew
// pool, the formation grows a row when the crew outgrows it, every slot the
// formation ever produced is kept in the registry, and the new member takes
// the free slot nearest the director, placed relative to the fire-fighter.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "crew/civilian_scene.h"
#include "support/vec_matchers.h"

namespace fc {
namespace {

using testing::CivilianScene;
using ::testing::Contains;
using testing::kFireLayer;
using ::testing::Not;
using testing::Vec3Near;

const Vec3 kFireFighterAt{4.0f, 0.0f, 7.0f};

std::vector<Vec3> Positions(const std::vector<PositionDataRef>& slots) {
  std::vector<Vec3> positions;
  for (const PositionDataRef& slot : slots) positions.push_back(slot->position);
  return positions;
}

size_t Occupied(const std::vector<PositionDataRef>& slots) {
  return static_cast<size_t>(
      std::count_if(slots.begin(), slots.end(), [](const PositionDataRef& p) { return p->isOccupied; }));
}

class CrewMerge : public ::testing::Test {
 protected:
  CrewMerge() {
    s.player->transform().setPosition(kFireFighterAt);
    standIn = &s.PlaceCivilian(cell);
  }

  PositionTracker& Merge(FriendType kind = FriendType::female) {
    s.director->MergeByCollision(*standIn, kind);
    return *s.director->gm;
  }

  // The crew slots of a grid of a given depth, in the generator's order:
  // the formation's points around the follow anchor behind the fire-fighter.
  std::vector<Vec3> Grid(int depth) {
    // The depth is changed just for this evaluation and then put back, because later merges work
    // from the formation's current depth. A test can therefore ask for Grid(2) while the formation
    // still has one row.
    const int current = s.crewFormation->_unitDepth;
    s.crewFormation->_unitDepth = depth;
    std::vector<Vec3> points = s.crewFormation->EvaluatePoints();
    s.crewFormation->_unitDepth = current;
    // The anchor moves two units further back for each row: z is -2.5 at depth 1, -4.5 at depth 2
    // and -8.5 at depth 4.
    const Vec3 anchor{0.0f, 0.0f, -2.0f * static_cast<float>(depth) - 0.5f};
    for (Vec3& p : points) p = anchor + p;
    return points;
  }

  // A fire touching the member's model loses it to the fire.
  void LoseToFire(PositionTracker& member) {
    GameObject& fire = s.scene.CreateObject("Fire");
    fire.setLayer(kFireLayer);
    fire.transform().setPosition({200.0f, -50.0f, 200.0f});
    member.charCollision->OnTriggerEnter(fire.AddComponent<SphereCollider>());
  }

  CivilianScene s;
  NodeObject cell{{-20.0f, 0.0f, 20.0f}, 4.0f};
  EnemyObject* standIn = nullptr;
};

TEST_F(CrewMerge, FirstMergeRegistersTheGridAndPlacesTheMemberInItsSlot) {
  const std::vector<Vec3> grid = Grid(1);
  ASSERT_EQ(grid.size(), 3u);
  ASSERT_THAT(s.director->generatedEnemyObjects, Contains(standIn));

  PositionTracker& member = Merge();

  EXPECT_EQ(s.director->allPositionTrackers, std::vector<PositionTracker*>{&member});
  EXPECT_EQ(s.crewFormation->_unitWidth, 3);
  EXPECT_EQ(s.crewFormation->_unitDepth, 1);
  EXPECT_THAT(s.followObject->transform().localPosition(), Vec3Near({0.0f, 0.0f, -2.5f})) << "follow object";
  EXPECT_THAT(s.crewFormation->transform().position(), Vec3Near(kFireFighterAt + Vec3{0.0f, 0.0f, -2.5f}))
      << "formation";
  EXPECT_EQ(Positions(s.director->runningPositionDatas), grid);
  EXPECT_EQ(s.director->tempPosData, s.director->runningPositionDatas);

  ASSERT_NE(member.positionData, nullptr);
  EXPECT_EQ(member.positionData, s.director->closePoint);
  EXPECT_TRUE(member.positionData->isOccupied);
  EXPECT_EQ(Occupied(s.director->runningPositionDatas), 1u);
  EXPECT_THAT(member.fixedDistance, Vec3Near(member.positionData->position)) << "fixed distance";
  EXPECT_THAT(member.transform().position(), Vec3Near(kFireFighterAt + member.positionData->position)) << "member";
  EXPECT_TRUE(member.gameObject().activeSelf());
  EXPECT_TRUE(member.friendShouldStartMoving);
  EXPECT_EQ(member.targetPlayer, s.player);
  EXPECT_THAT(s.director->generatedEnemyObjects, Not(Contains(standIn)));
}

struct NearestCase {
  const char* name;
  int nearSlot;     // the director stands on this slot's offset...
  int towardsSlot;  // ...or halfway to this one (-1: on it)
  int expectedSlot;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in a
// failure instead of the struct's raw contents.
void PrintTo(const NearestCase& c, std::ostream* os) { *os << c.name; }

class CrewMergeNearest : public CrewMerge, public ::testing::WithParamInterface<NearestCase> {};

TEST_P(CrewMergeNearest, TakesTheFreeSlotNearestTheDirectorEarlierOnATie) {
  const NearestCase& c = GetParam();
  const std::vector<Vec3> grid = Grid(1);
  // The director is put on the bare slot offset, without adding the fire-fighter's position,
  // because the nearest slot is judged by the distance from the director's position to the stored
  // offset.
  Vec3 directorAt = grid[static_cast<size_t>(c.nearSlot)];
  if (c.towardsSlot >= 0) directorAt = (directorAt + grid[static_cast<size_t>(c.towardsSlot)]) * 0.5f;
  s.director->transform().setPosition(directorAt);

  PositionTracker& member = Merge();

  ASSERT_EQ(s.director->runningPositionDatas.size(), 3u);
  EXPECT_EQ(member.positionData, s.director->runningPositionDatas[static_cast<size_t>(c.expectedSlot)]);
}

// The two halfway cases are equally far from two slots and expect the lower index. The last one
// names slot 2 before slot 1 and still expects 1, so registry order settles a tie.
INSTANTIATE_TEST_SUITE_P(DirectorPositions, CrewMergeNearest,
                         ::testing::Values(NearestCase{"OnFirstSlot", 0, -1, 0}, NearestCase{"OnMiddleSlot", 1, -1, 1},
                                           NearestCase{"OnLastSlot", 2, -1, 2},
                                           NearestCase{"HalfwayFirstToMiddle", 0, 1, 0},
                                           NearestCase{"HalfwayMiddleToLast", 2, 1, 1}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(CrewMerge, FourthMergeOnAThreeByOneGridAddsARowAndRegistersItsSixPointsBesideTheOldThree) {
  const std::vector<Vec3> oldGrid = Grid(1);
  const std::vector<Vec3> newGrid = Grid(2);
  ASSERT_EQ(newGrid.size(), 6u);
  for (int i = 0; i < 3; ++i) Merge();
  ASSERT_EQ(s.crewFormation->_unitDepth, 1);
  EXPECT_THAT(s.followObject->transform().localPosition(), Vec3Near({0.0f, 0.0f, -2.5f}))
      << "follow object after three";

  PositionTracker& fourth = Merge();

  EXPECT_EQ(s.director->allPositionTrackers.size(), 4u);
  EXPECT_EQ(s.crewFormation->_unitWidth, 3);
  EXPECT_EQ(s.crewFormation->_unitDepth, 2);
  EXPECT_THAT(s.followObject->transform().localPosition(), Vec3Near({0.0f, 0.0f, -4.5f})) << "follow object";
  EXPECT_THAT(s.crewFormation->transform().position(), Vec3Near(kFireFighterAt + Vec3{0.0f, 0.0f, -4.5f}))
      << "formation";
  // Growth appends to the registry and keeps the old slots in front, giving 3 + 6 = 9 entries. The
  // old offsets were laid out around z -2.5 and the new ones around -4.5, and no new point falls
  // on an old slot.
  std::vector<Vec3> expected = oldGrid;
  expected.insert(expected.end(), newGrid.begin(), newGrid.end());
  EXPECT_EQ(Positions(s.director->runningPositionDatas), expected);
  EXPECT_EQ(Positions(s.director->tempPosData), newGrid);
  EXPECT_EQ(Occupied(s.director->runningPositionDatas), 4u);
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(s.director->runningPositionDatas[i]->isOccupied) << "old slot " << i;
  EXPECT_THAT(s.director->tempPosData, Contains(fourth.positionData));
}

class CrewMergeAfterLoss : public CrewMerge, public ::testing::WithParamInterface<int> {};

TEST_P(CrewMergeAfterLoss, TheNextMemberIsTheOneGivenBackAndTakesTheFreedSlot) {
  std::vector<PositionTracker*> crew;
  for (int i = 0; i < 3; ++i) crew.push_back(&Merge());
  PositionTracker& lost = *crew[static_cast<size_t>(GetParam())];
  const PositionDataRef freedSlot = lost.positionData;

  LoseToFire(lost);
  ASSERT_FALSE(freedSlot->isOccupied);
  // The pool hands out members from the back of its free list, so the one given back last is the
  // next one used. This is why the next merge must return the very same object.
  ASSERT_EQ(s.crewPool->m_freeList.back(), &lost);

  PositionTracker& next = Merge();

  EXPECT_EQ(&next, &lost);
  EXPECT_EQ(next.positionData, freedSlot);
  EXPECT_TRUE(freedSlot->isOccupied);
  EXPECT_EQ(s.crewFormation->_unitDepth, 1);
  EXPECT_EQ(s.director->runningPositionDatas.size(), 3u);
  EXPECT_EQ(Occupied(s.director->runningPositionDatas), 3u);
}

INSTANTIATE_TEST_SUITE_P(LostMember, CrewMergeAfterLoss, ::testing::Values(0, 1, 2));

TEST_F(CrewMerge, AFreeOldSlotNearerThanTheNewGridIsStillPreferred) {
  for (int i = 0; i < 4; ++i) Merge();
  ASSERT_EQ(s.crewFormation->_unitDepth, 2);
  PositionTracker& first = *s.director->allPositionTrackers.front();
  const PositionDataRef oldSlot = first.positionData;
  const Vec3 directorAt = s.director->transform().position();
  // Checks the premise: the old slot must be strictly nearer to the director than every free slot
  // of the new grid, or the choice below would prove nothing. Held slots are skipped because they
  // cannot be chosen.
  for (const PositionDataRef& slot : s.director->tempPosData) {
    if (!slot->isOccupied) {
      ASSERT_LT((oldSlot->position - directorAt).SqrLength(), (slot->position - directorAt).SqrLength());
    }
  }

  LoseToFire(first);
  PositionTracker& next = Merge();

  EXPECT_EQ(next.positionData, oldSlot);
  EXPECT_EQ(s.director->runningPositionDatas.size(), 9u);
}

TEST_F(CrewMerge, TakesTheLastFreeMemberOfTheCrewPool) {
  ASSERT_GE(s.crewPool->m_freeList.size(), 2u);
  PositionTracker* last = s.crewPool->m_freeList.back();
  EXPECT_EQ(&Merge(), last);
  EXPECT_EQ(s.crewPool->m_usedList.back(), last);
}

struct NearPointCase {
  const char* name;
  float knownSlotOffset;  // along x from the grid's first point
  size_t registered;
};

void PrintTo(const NearPointCase& c, std::ostream* os) { *os << c.name; }

class CrewMergeNearPoints : public CrewMerge, public ::testing::WithParamInterface<NearPointCase> {};

TEST_P(CrewMergeNearPoints, APointWithinAHundredThousandthOfAKnownSlotIsThatSlot) {
  const NearPointCase& c = GetParam();
  const std::vector<Vec3> grid = Grid(1);
  // One slot is known in advance, shifted from the first grid point by 0.000005 or 0.00002. In the
  // first case that point counts as the known slot and two are added, 1 + 2 = 3; in the second all
  // three are new, 1 + 3 = 4.
  s.director->runningPositionDatas.push_back(
      std::make_shared<PositionData>(grid[0] + Vec3{c.knownSlotOffset, 0.0f, 0.0f}, false));

  Merge();

  EXPECT_EQ(s.director->runningPositionDatas.size(), c.registered);
  // The slots this merge created are listed here without the one known beforehand, which leaves 2
  // or 3 entries.
  EXPECT_EQ(s.director->tempPosData.size(), c.registered - 1);
}

INSTANTIATE_TEST_SUITE_P(Offsets, CrewMergeNearPoints,
                         ::testing::Values(NearPointCase{"CloserThanTheLimit", 0.000005f, 3u},
                                           NearPointCase{"FartherThanTheLimit", 0.00002f, 4u}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(CrewMerge, PointsOfOneGridCloserThanTheLimitAreOneSlot) {
  // This spread brings the three points of the grid within the limit of one another, so a point
  // must also be compared with slots added earlier in the same merge, not just with those known
  // before it.
  s.crewFormation->Spread = 1e-7f;
  Merge();
  EXPECT_EQ(s.director->runningPositionDatas.size(), 1u);
}

struct BehindCase {
  const char* name;
  int width;
  int depth;
  float spread;
  float rowShift;
  int members;
};

void PrintTo(const BehindCase& c, std::ostream* os) { *os << c.name; }

class CrewMergeBehind : public CrewMerge, public ::testing::WithParamInterface<BehindCase> {};

TEST_P(CrewMergeBehind, EverySlotLiesBehindTheFireFighterAndNoneOnIt) {
  const BehindCase& c = GetParam();
  s.crewFormation->_unitWidth = c.width;
  s.crewFormation->_unitDepth = c.depth;
  s.crewFormation->Spread = c.spread;
  s.crewFormation->_nthOffset = c.rowShift;
  std::vector<PositionTracker*> crew;
  for (int i = 0; i < c.members; ++i) crew.push_back(&Merge(i % 2 == 0 ? FriendType::female : FriendType::male));

  for (const PositionDataRef& slot : s.director->runningPositionDatas) {
    EXPECT_LT(slot->position.z, -0.5f) << "slot at " << slot->position.x << ", " << slot->position.z;
  }
  // No frame is stepped after the merges, so the members still stand where they were placed and
  // the fire-fighter is still at kFireFighterAt.
  for (const PositionTracker* member : crew) {
    const Vec3 offset = member->transform().position() - kFireFighterAt;
    EXPECT_LT(offset.z, -0.5f) << "member placed at " << offset.x << ", " << offset.z << " from the fire-fighter";
  }
}

// Ten members need four rows of three and thirty need six rows of five, so these two cases also
// cover slots registered while the grid grows. Twenty-five fill the 5 x 5 grid without growth.
INSTANTIATE_TEST_SUITE_P(Formations, CrewMergeBehind,
                         ::testing::Values(BehindCase{"ShippedThreeByOne", 3, 1, 1.6f, 0.5f, 1},
                                           BehindCase{"ShippedGrownToFourRows", 3, 1, 1.6f, 0.5f, 10},
                                           BehindCase{"WideAndSpreadOut", 5, 5, 3.0f, 0.0f, 25},
                                           BehindCase{"DeepDefault", 5, 5, 1.0f, 0.5f, 30}),
                         [](const auto& tc) { return std::string(tc.param.name); });

struct HollowCase {
  const char* name;
  bool nextRowAlreadyTaken;  // every slot of a grid one row taller is held
  int expectedDepth;
};

void PrintTo(const HollowCase& c, std::ostream* os) { *os << c.name; }

class CrewMergeHollow : public CrewMerge, public ::testing::WithParamInterface<HollowCase> {};

TEST_P(CrewMergeHollow, AFullHollowGridGrowsOneRowAtATimeUntilASlotIsFree) {
  const HollowCase& c = GetParam();
  s.crewFormation->_hollow = true;
  s.crewFormation->_unitDepth = 3;
  ASSERT_EQ(Grid(3).size(), 8u);  // a 3 x 3 outline: nine places by size, eight slots
  // Eight members take every slot, yet a ninth still fits the 3 x 3 = 9 places counted by size.
  // Growth in the next merge must therefore come from finding no free slot, not from the size of
  // the crew.
  for (int i = 0; i < 8; ++i) Merge();
  ASSERT_EQ(s.crewFormation->_unitDepth, 3);
  ASSERT_EQ(Occupied(s.director->runningPositionDatas), 8u);
  size_t held = 8;
  if (c.nextRowAlreadyTaken) {
    // Grid restores the depth after each call, so the formation still has three rows here. The
    // added slots lie on the points of the four-row grid and are held, so a fourth row frees
    // nothing and a fifth is needed.
    for (const Vec3& p : Grid(4)) s.director->runningPositionDatas.push_back(std::make_shared<PositionData>(p, true));
    held += Grid(4).size();
  }

  PositionTracker& ninth = Merge();

  EXPECT_EQ(s.crewFormation->_unitDepth, c.expectedDepth);
  EXPECT_THAT(s.followObject->transform().localPosition(),
              Vec3Near({0.0f, 0.0f, -2.0f * static_cast<float>(c.expectedDepth) - 0.5f}))
      << "follow object";
  const std::vector<Vec3> grown = Grid(c.expectedDepth);
  EXPECT_THAT(grown, Contains(ninth.positionData->position));
  EXPECT_EQ(Occupied(s.director->runningPositionDatas), held + 1);
  EXPECT_THAT(ninth.transform().position(), Vec3Near(kFireFighterAt + ninth.positionData->position)) << "ninth member";
}

INSTANTIATE_TEST_SUITE_P(Grids, CrewMergeHollow,
                         ::testing::Values(HollowCase{"OneRowFreesASlot", false, 4},
                                           HollowCase{"NextRowAlreadyHeld", true, 5}),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace fc
