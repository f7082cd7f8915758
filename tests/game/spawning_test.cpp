// Wave spawning and fire-group steering: the opening wave, the group loop
// and its group sizes, the civilian loop, the steering pass (whom a group
// follows, spent groups, near groups, changes while a pass waits), restarts
// and the hold on play.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "crew/box_formation.h"
#include "fire/fire_scene.h"
#include "fire/flame_group.h"
#include "fire/flame_object.h"
#include "player/node_object.h"
#include "support/vec_matchers.h"

namespace fc {
namespace {

using ::testing::Contains;
using testing::FireScene;
using ::testing::Not;
using testing::Vec3Near;

// Which edge of the rectangle centred on c (half sizes h along x, v along z)
// a point lies on: 0 top (+z), 1 bottom, 2 left (-x), 3 right; -1 if none.
int EdgeOf(Vec3 p, Vec3 c, float v, float h) {
  // Positions are sums of floats, so they are compared with a small tolerance instead of exactly.
  const float eps = 1e-3f;
  const bool insideX = std::fabs(p.x - c.x) <= h + eps;
  const bool insideZ = std::fabs(p.z - c.z) <= v + eps;
  // The bounds come first because a point can share an edge's line and still lie beyond its ends.
  // A corner passes several of the tests below and is reported as top or bottom, since those are
  // tried before left and right.
  if (!insideX || !insideZ) return -1;
  if (std::fabs(p.z - (c.z + v)) < eps) return 0;
  if (std::fabs(p.z - (c.z - v)) < eps) return 1;
  if (std::fabs(p.x - (c.x - h)) < eps) return 2;
  if (std::fabs(p.x - (c.x + h)) < eps) return 3;
  return -1;
}

// The fire floor with the four spawn markers, a level row with quick
// intervals, and (on request) the fire-fighter's cells for civilians.
class Spawning : public ::testing::Test {
 protected:
  void SetUp() override {
    director = fires.director;
    // With the fire-fighter at x 5, z -3 these offsets span x from -7 to 17 and z from -9 to 15: a
    // 24 by 24 square whose centre lies 6 ahead of the fire-fighter.
    director->widthOffset = 12.0f;
    director->heightOffsetTop = 18.0f;
    director->heightOffsetdown = 6.0f;
    director->topPositionMarker = &fires.scene.CreateObject("Top");
    director->downPositionMarker = &fires.scene.CreateObject("Down");
    director->rightPositionMarker = &fires.scene.CreateObject("Right");
    director->leftPositionMarker = &fires.scene.CreateObject("Left");
    director->levelData.FlameLife = 4;
    director->levelData.FireGroupSpeed = 6.0f;
    director->levelData.FireInterval = 1.0f;
    director->levelData.FriendInterval = 1.0f;
    director->levelData.FireGroupCount = 4;
    fires.player->transform().setPosition({5.0f, 0.0f, -3.0f});
    fires.Frames(1);  // the markers follow the fire-fighter
  }

  // The routine runs up to its first wait inside this call, so tests can look at its first effects
  // before they advance a frame. The handle is needed to stop a loop or to ask whether it is still
  // running.
  RoutineHandle Run(Routine routine) { return fires.scene.routines().Run(std::move(routine)); }

  // Cells under the fire-fighter's crew-cell window, all taken when asked.
  void GiveCells(bool allOccupied) {
    BoxFormation& window = fires.scene.CreateObject("CellWindow").AddComponent<BoxFormation>();
    window.transform().setPosition(fires.player->transform().position());
    window._unitWidth = 7;
    window._unitDepth = 11;
    for (const Vec3& p : window.EvaluatePoints()) {
      // The evaluated points are offsets from the window, so its position is added to get places
      // in the world.
      fires.player->availableNodes.emplace_back(p + window.transform().position(), 0.5f);
      fires.player->availableNodes.back().occupied = allOccupied;
    }
    fires.player->formationFriend = &window;
  }

  // Returns copies in list order, so a later comparison notices movement as well as groups that
  // were added, removed or reordered.
  std::vector<Vec3> GroupPositions() const {
    std::vector<Vec3> out;
    for (const FlameGroup* g : director->allRunningFireGroups) out.push_back(g->transform().position());
    return out;
  }

  FireScene fires;
  // Borrowed from the fire scene and filled in by SetUp; the fixture does not own it.
  AIManager* director = nullptr;
};

// ---------------------------------------------------------------- edges

TEST_F(Spawning, EdgePointsFallOnEachEdgeEquallyOftenWhateverItsLength) {
  // These are half sizes. In the 4 by 30 case the top and bottom are 60 long and the sides 8, so a
  // draw spread evenly along the outline would hit the top about 44% of the time instead of the
  // expected 25%.
  const struct {
    float vertical;
    float horizontal;
  } cases[] = {{20.0f, 20.0f}, {4.0f, 30.0f}, {25.0f, 2.0f}};
  const Vec3 centre = fires.player->transform().position();
  constexpr int kDraws = 4000;
  for (const auto& c : cases) {
    SCOPED_TRACE("v " + std::to_string(c.vertical) + " h " + std::to_string(c.horizontal));
    int perEdge[4] = {0, 0, 0, 0};
    for (int i = 0; i < kDraws; ++i) {
      const Vec3 p = director->GetRandomPositionInCircle(c.vertical, c.horizontal);
      EXPECT_EQ(p.y, 1.0f);
      const int edge = EdgeOf(p, centre, c.vertical, c.horizontal);
      // This has to stop the test at once, because an edge of -1 would index in front of the
      // counter array.
      ASSERT_GE(edge, 0) << "off the edge: " << p.x << ", " << p.z;
      ++perEdge[edge];
    }
    for (int edge = 0; edge < 4; ++edge) {
      // With 4000 draws the standard deviation of a share is about 0.007, so the tolerance is some
      // five deviations wide and chance failures are very rare.
      EXPECT_NEAR(perEdge[edge] / static_cast<double>(kDraws), 0.25, 0.035) << "edge " << edge;
    }
  }
}

TEST_F(Spawning, FloorPointsLieOnTheEdgeOfTheMarkersRectangle) {
  // Markers: 12 either side along x, 18 ahead and 6 behind along z.
  const Vec3 p = fires.player->transform().position();
  // The centre is shifted by half the difference of the two z offsets, (18 - 6) / 2 = 6, and the
  // half depth is (18 + 6) / 2 = 12, the same as the half width.
  const Vec3 centre{p.x, 0.0f, p.z + 6.0f};
  int perEdge[4] = {0, 0, 0, 0};
  for (int i = 0; i < 2000; ++i) {
    const Vec3 q = director->GetRandomEnemyLocationOnFloor();
    EXPECT_EQ(q.y, 1.0f);
    const int edge = EdgeOf(q, centre, 12.0f, 12.0f);
    ASSERT_GE(edge, 0) << "off the markers' edge: " << q.x << ", " << q.z;
    ++perEdge[edge];
  }
  // Each edge expects 500 of the 2000 draws with a deviation of about 19, so 400 leaves ample room
  // for chance.
  for (int edge = 0; edge < 4; ++edge) EXPECT_GT(perEdge[edge], 400) << "edge " << edge;
}

// ---------------------------------------------------------------- opening wave

TEST_F(Spawning, OpeningWavePlacesSixSingleFiresOnConsecutiveFramesThenStartsTheGroupLoop) {
  const Vec3 centre = fires.player->transform().position();
  // The first fire is placed during this call, which is why the loop below expects one group
  // before any frame has passed. The frame after the sixth fire starts the group loop.
  Run(director->GenerateFewFiresAtStart());
  for (size_t frame = 0; frame < 6; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    ASSERT_EQ(director->allRunningFireGroups.size(), frame + 1) << "one group per frame";
    FlameGroup& group = *director->allRunningFireGroups.back();
    EXPECT_EQ(group.allEnemies.size(), 1u);
    EXPECT_TRUE(group.gameObject().activeSelf());
    const Vec3 at = group.transform().position();
    EXPECT_EQ(at.y, 1.0f);
    EXPECT_GE(EdgeOf(at, centre, 20.0f, 20.0f), 0) << "on the 40 x 40 square: " << at.x << ", " << at.z;
    EXPECT_EQ(director->groupLoopsAlive(), 0) << "the group loop waits for the sixth fire";
    fires.Frames(1);
  }
  EXPECT_EQ(director->groupLoopsAlive(), 1);
  ASSERT_EQ(director->allRunningFireGroups.size(), 7u) << "the group loop's first group comes at once";
  // A group from the loop asks for at least two fires, which tells it apart from the single fires
  // of the opening wave.
  EXPECT_GE(director->allRunningFireGroups.back()->allEnemies.size(), 2u);
  EXPECT_EQ(director->generatedFlameObjects.size(), 6u + director->allRunningFireGroups.back()->allEnemies.size());
}

// ---------------------------------------------------------------- group loop

TEST_F(Spawning, GroupLoopFireCountsFollowTheLevelsGroupCount) {
  // Asked sizes are 2..max(2, count); the grid turns 5 asked into 2 x 2.
  const struct {
    // For a count of 5, the asked sizes 2, 3, 4 and 5 are equally likely. Both 4 and 5 end up as
    // four fires, hence a share of 0.5 for that size and 0.25 for the other two.
    int groupCount;
    std::map<size_t, double> share;  // fires per group -> expected share
  } cases[] = {
      {0, {{2, 1.0}}},
      {1, {{2, 1.0}}},
      {2, {{2, 1.0}}},
      {5, {{2, 0.25}, {3, 0.25}, {4, 0.5}}},
  };
  // Without an interval the loop takes a turn nearly every frame, so hundreds of groups can be
  // sampled quickly.
  director->levelData.FireInterval = 0.0f;
  constexpr int kGroups = 800;
  for (const auto& c : cases) {
    SCOPED_TRACE("FireGroupCount " + std::to_string(c.groupCount));
    director->levelData.FireGroupCount = c.groupCount;
    const RoutineHandle loop = Run(director->GenerateEnemyGroups());
    std::map<size_t, int> seen;
    int groups = 0;
    const Vec3 p = fires.player->transform().position();
    while (groups < kGroups) {
      for (FlameGroup* group : director->allRunningFireGroups) {
        ++seen[group->allEnemies.size()];
        ++groups;
        const Vec3 at = group->transform().position();
        ASSERT_GE(EdgeOf(at, {p.x, 0.0f, p.z + 6.0f}, 12.0f, 12.0f), 0) << "spawned on the markers' edge";
        ASSERT_EQ(at.y, 1.0f);
      }
      // Keep the scene small: everything goes back to its pool.
      director->allRunningFireGroups.clear();
      // The director's lists point at pooled objects, so they are emptied together with the pools.
      // Groups left in the running list would be counted again on the next round.
      director->generatedFlameObjects.clear();
      director->fireGroupObjectPool->ReturnAllObject();
      director->fireObjectPool->ReturnAllObject();
      fires.Frames(1);
    }
    // The loop must end before the next case changes the count, or the old and new loops would
    // both add groups to the next sample.
    fires.scene.routines().Kill(loop);
    for (const auto& [count, share] : c.share) {
      EXPECT_NEAR(seen[count] / static_cast<double>(groups), share, 0.06) << count << " fires";
    }
    // The expected sizes must account for every group seen; a stray size would leave this sum
    // short even if each share were within its tolerance.
    int expected = 0;
    for (const auto& [count, share] : c.share) expected += seen[count];
    EXPECT_EQ(expected, groups) << "no other group size appears";
  }
}

TEST_F(Spawning, AfterTwoRestartsOneGroupLoopRunsAndGroupsComeEveryInterval) {
  director->StartGame();
  fires.Frames(30);
  for (int restart = 0; restart < 2; ++restart) {
    SCOPED_TRACE("restart " + std::to_string(restart));
    const size_t before = director->allRunningFireGroups.size();
    // A restart plays the opening wave again while the earlier group loop is still alive, so the
    // new loop has to take the place of the old one rather than run beside it.
    Run(director->GenerateFewFiresAtStart());
    fires.Frames(5);
    // Run places the first fire and five frames add the other five. One frame more would start the
    // group loop and add a seventh group.
    EXPECT_EQ(director->allRunningFireGroups.size(), before + 6) << "six new single fires";
    fires.Frames(40);
  }
  EXPECT_EQ(director->groupLoopsAlive(), 1);

  // One loop: one group per turn, turns one interval (and a frame) apart.
  int last = director->groupsSpawned;
  std::vector<int> spawnFrames;
  for (int frame = 0; frame < 400; ++frame) {
    fires.Frames(1);
    const int now = director->groupsSpawned;
    ASSERT_LE(now - last, 1) << "two groups in one frame at frame " << frame;
    if (now > last) spawnFrames.push_back(frame);
    last = now;
  }
  // Turns are about 61 frames apart, so 400 frames hold six or seven of them. A second loop left
  // over from a restart would roughly double that.
  ASSERT_GE(spawnFrames.size(), 5u);
  EXPECT_LE(spawnFrames.size(), 7u);
  for (size_t i = 1; i < spawnFrames.size(); ++i) {
    const int gap = spawnFrames[i] - spawnFrames[i - 1];
    EXPECT_GE(gap, 60) << "turn " << i;
    EXPECT_LE(gap, 62) << "turn " << i;
  }
}

// ---------------------------------------------------------------- civilian loop

class SpawningCivilians : public Spawning, public ::testing::WithParamInterface<bool> {};

// Runs once with no cells at all and once with every cell taken. Both must count as a turn without
// a place, not as a reason to end the loop.
TEST_P(SpawningCivilians, WithNoFreeCellNobodyIsPlacedAndTheLoopGoesOn) {
  const bool cellsAllTaken = GetParam();
  if (cellsAllTaken) GiveCells(true);
  const RoutineHandle loop = Run(director->GenerateFriendGroup());
  // At one turn per second this covers several turns, so the loop has to survive more than one
  // failed attempt.
  fires.Frames(200);
  EXPECT_EQ(director->civiliansPlaced, 0);
  EXPECT_TRUE(director->generatedEnemyObjects.empty());
  EXPECT_TRUE(fires.scene.routines().IsRunning(loop)) << "the loop survives turns without a cell";

  // A free cell turns up: the next turn uses it.
  if (cellsAllTaken) {
    fires.player->availableNodes.front().occupied = false;
  } else {
    GiveCells(false);
  }
  // Seventy frames are enough for the next turn, which is at most about 61 frames away, but too
  // few for two. That is why exactly one civilian is expected even when many cells are free.
  fires.Frames(70);
  EXPECT_EQ(director->civiliansPlaced, 1);
  ASSERT_EQ(director->generatedEnemyObjects.size(), 1u);
  EXPECT_TRUE(fires.scene.routines().IsRunning(loop));
}

INSTANTIATE_TEST_SUITE_P(Cells, SpawningCivilians, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           // GoogleTest appends this text to the test name, so each value needs
                           // its own name made of letters, digits or underscores.
                           return param.param ? std::string("EveryNearCellTaken") : std::string("NoCellNear");
                         });

// ---------------------------------------------------------------- steering

class Steering : public Spawning {
 protected:
  // The trailing underscore keeps the parameter from hiding the fixture's scene, which the body
  // needs.
  FlameGroup& Group(Vec3 at, float fires_ = 1.0f) { return fires.SpawnGroup(at, fires_); }
  // Where one step of the pass takes a group at from that closes on target:
  // the direction is normalised before its height is dropped.
  Vec3 Moved(Vec3 from, Vec3 target) const {
    // For a group 1 above its target and 15 away, the unit direction has a flat part of 15 /
    // 15.03, about 0.998. The step is therefore slightly shorter than speed times frame time, and
    // flattening before normalising would give a different position.
    Vec3 d = (target - from).Normalized();
    d.y = 0.0f;
    return from + d * director->levelData.FireGroupSpeed * fires.scene.time().deltaTime();
  }
  Vec3 Player() const { return fires.player->transform().position(); }
};

TEST_F(Steering, APassMovesEachGroupOneFramesWorthEverySecondFrameAndFiresFollow) {
  const Vec3 player = fires.player->transform().position();
  FlameGroup& a = Group(player + Vec3{0.0f, 1.0f, 15.0f}, 4.0f);
  FlameGroup& b = Group(player + Vec3{-9.0f, 1.0f, 0.0f});
  Run(director->MoveToTarget());  // the first pass runs now
  std::vector<Vec3> previous = {player + Vec3{0.0f, 1.0f, 15.0f}, player + Vec3{-9.0f, 1.0f, 0.0f}};
  for (int frame = 0; frame < 8; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    // The pass started by Run counts as frame 0, so movement is expected on even frames and
    // standstill on odd ones.
    const bool passFrame = frame % 2 == 0;
    FlameGroup* groups[] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
      const Vec3 expected =
          passFrame ? Moved(previous[static_cast<size_t>(i)], Player()) : previous[static_cast<size_t>(i)];
      EXPECT_THAT(groups[i]->transform().position(), Vec3Near(expected));
      // The next expectation starts from the position just observed, so rounding differences do
      // not build up over the eight frames.
      previous[static_cast<size_t>(i)] = groups[i]->transform().position();
      for (FlameObject* fire : groups[i]->allEnemies) {
        // Each fire keeps its own fixed offset from the group's centre, so moving the group must
        // carry its fires along in the same pass.
        EXPECT_THAT(fire->transform().position(), Vec3Near(groups[i]->transform().position() + fire->positionVector()));
      }
    }
    fires.Frames(1);
  }
  EXPECT_EQ(a.transform().position().y, 1.0f) << "steering stays on the floor plane";
}

TEST_F(Steering, AGroupWhoseCrewMemberIsLostTurnsToTheFireFighter) {
  PositionTracker& member = fires.AddCrewMember({-10.0f, 0.0f, 0.0f});
  FlameGroup& group = Group({-10.0f, 1.0f, 12.0f});
  group.targetToFollow = &member.gameObject();
  Run(director->MoveToTarget());
  EXPECT_EQ(group.targetToFollow, &member.gameObject()) << "followed while active";
  const Vec3 afterFirstPass = Moved({-10.0f, 1.0f, 12.0f}, member.transform().position());
  EXPECT_THAT(group.transform().position(), Vec3Near(afterFirstPass));

  member.gameObject().SetActive(false);
  // Passes are two frames apart, so this reaches exactly the next one. That single pass both
  // changes the target and takes a step towards the fire-fighter.
  fires.Frames(2);
  EXPECT_EQ(group.targetToFollow, &fires.player->gameObject());
  EXPECT_THAT(group.transform().position(), Vec3Near(Moved(afterFirstPass, Player())));
}

TEST_F(Steering, AGroupWithNoFiresLeftLeavesAtTheNextPassUnmovedAndGoesBackToItsPool) {
  FlameGroup& spent = Group({15.0f, 1.0f, 10.0f});
  FlameGroup& burning = Group({-15.0f, 1.0f, 10.0f});
  // Putting out the last fire empties the group but leaves it in the running list; removing it is
  // the job of the steering pass.
  fires.PutOut(*spent.allEnemies.front());
  ASSERT_TRUE(spent.allEnemies.empty());
  ASSERT_THAT(director->allRunningFireGroups, Contains(&spent)) << "listed until the next pass";
  const Vec3 burningAt = burning.transform().position();

  Run(director->MoveToTarget());
  EXPECT_THAT(director->allRunningFireGroups, Not(Contains(&spent)));
  EXPECT_THAT(director->fireGroupObjectPool->m_usedList, Not(Contains(&spent))) << "given back to its pool";
  EXPECT_FALSE(spent.gameObject().activeSelf());
  // The spent group is listed ahead of this one, so taking it out during the pass must not make
  // the pass skip its neighbour.
  EXPECT_NE(burning.transform().position(), burningAt) << "the others are still moved";
  EXPECT_EQ(director->allRunningFireGroups.size(), 1u);
}

TEST_F(Steering, ANearGroupDelaysTheRestOfThePassOneFrameAndIsStillMoved) {
  const Vec3 player = fires.player->transform().position();
  // The near group is created first and so comes first in the list. The wait then falls before any
  // movement, which is why neither group has moved right after Run.
  FlameGroup& near = Group(player + Vec3{1.5f, 1.0f, 0.0f});
  FlameGroup& far = Group(player + Vec3{0.0f, 1.0f, 14.0f});
  const Vec3 nearAt = near.transform().position();
  const Vec3 farAt = far.transform().position();
  Run(director->MoveToTarget());
  EXPECT_THAT(near.transform().position(), Vec3Near(nearAt));
  EXPECT_THAT(far.transform().position(), Vec3Near(farAt));
  // The pass resumes after one frame, moves the group it waited for and then the rest, so both
  // have taken exactly one step.
  fires.Frames(1);
  EXPECT_THAT(near.transform().position(), Vec3Near(Moved(nearAt, Player())));
  EXPECT_THAT(far.transform().position(), Vec3Near(Moved(farAt, Player())));
  EXPECT_THAT(near.allEnemies.front()->transform().position(),
              Vec3Near(near.transform().position() + near.allEnemies.front()->positionVector()));
}

TEST_F(Steering, ChangesToTheListWhileAPassWaitsTakeEffectSafely) {
  const Vec3 player = fires.player->transform().position();
  struct Case {
    const char* name;
    bool removeNear;    // the waiting group itself leaves the list
    bool removeLater;   // a group later in the pass leaves the list
    bool requeueLater;  // a later group leaves and is listed again at the end
    bool appendNew;     // a new group is listed
  } cases[] = {
      {"appended", false, false, false, true},
      {"later group removed", false, true, false, false},
      {"waiting group removed", true, false, false, false},
      {"later group listed again", false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Groups from the previous case still exist in the scene, but without a place in this list the
    // new pass does not steer them.
    director->allRunningFireGroups.clear();
    FlameGroup& near = Group(player + Vec3{1.5f, 1.0f, 0.0f});
    FlameGroup& later = Group(player + Vec3{0.0f, 1.0f, 14.0f});
    const Vec3 nearAt = near.transform().position();
    const Vec3 laterAt = later.transform().position();
    const RoutineHandle pass = Run(director->MoveToTarget());  // waits at the near group

    FlameGroup* added = nullptr;
    if (c.appendNew) added = &Group(player + Vec3{-14.0f, 1.0f, 0.0f});
    const Vec3 addedAt = added != nullptr ? added->transform().position() : Vec3::Zero();
    if (c.removeNear) std::erase(director->allRunningFireGroups, &near);
    if (c.removeLater || c.requeueLater) std::erase(director->allRunningFireGroups, &later);
    if (c.requeueLater) director->allRunningFireGroups.push_back(&later);

    fires.Frames(1);  // the pass goes on
    // The waiting group must be looked up again after the wait: once it has left the list, it
    // stays where it was.
    EXPECT_THAT(near.transform().position(), Vec3Near(c.removeNear ? nearAt : Moved(nearAt, Player())));
    // A group listed again at the end still moves exactly one step. It belonged to the pass from
    // the start and is still listed when its turn comes, and its new place must not earn it a
    // second step.
    EXPECT_THAT(later.transform().position(), Vec3Near(c.removeLater ? laterAt : Moved(laterAt, Player())));
    if (added != nullptr) {
      // A group added during the wait is not part of the running pass and has to stand still until
      // the next one.
      EXPECT_THAT(added->transform().position(), Vec3Near(addedAt));
      fires.Frames(2);  // the next pass, which waits at the near group again
      fires.Frames(1);
      EXPECT_THAT(added->transform().position(), Vec3Near(Moved(addedAt, Player())));
    }
    // Without this the waiting pass would live on and steer the next case's groups alongside the
    // new one.
    fires.scene.routines().Kill(pass);
  }
}

// ---------------------------------------------------------------- hold on play

TEST_F(Spawning, WhilePlayIsHeldNothingMovesOrIsAdded) {
  GiveCells(false);
  director->StartGame();
  // Long enough for the six opening fires, the first larger group and at least one civilian, so
  // there is something of each kind to hold still.
  fires.Frames(90);
  ASSERT_GE(director->allRunningFireGroups.size(), 7u);
  ASSERT_GE(director->civiliansPlaced, 1);

  director->PauseGamePlay = true;
  fires.Frames(2);  // turns already waiting finish their wait
  const std::vector<Vec3> groupsAt = GroupPositions();
  std::vector<Vec3> firesAt;
  for (const FlameObject* f : director->generatedFlameObjects) firesAt.push_back(f->transform().position());
  const int spawned = director->groupsSpawned;
  const int placed = director->civiliansPlaced;
  const size_t civilians = director->generatedEnemyObjects.size();

  // Five one-second intervals go by, so both spawning loops would have had several turns if the
  // hold did not stop them.
  fires.Frames(300);
  EXPECT_EQ(GroupPositions(), groupsAt);
  std::vector<Vec3> firesNow;
  for (const FlameObject* f : director->generatedFlameObjects) firesNow.push_back(f->transform().position());
  EXPECT_EQ(firesNow, firesAt);
  EXPECT_EQ(director->groupsSpawned, spawned);
  EXPECT_EQ(director->civiliansPlaced, placed);
  EXPECT_EQ(director->generatedEnemyObjects.size(), civilians);

  director->PauseGamePlay = false;
  // This spans more than two intervals, so each loop gets a turn wherever in its wait the hold
  // ended.
  fires.Frames(130);
  EXPECT_NE(GroupPositions(), groupsAt) << "play resumes";
  EXPECT_GT(director->groupsSpawned, spawned);
  EXPECT_GT(director->civiliansPlaced, placed);
}

}  // namespace
}  // namespace fc
