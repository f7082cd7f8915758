// The vacuum's hose, nozzle, streaks and wire in the shipped scene, over
// whole runs: the hose stays within reach of the nozzle in both poses, the
// wire reaches wherever the character walks and lies on the floor, pooled
// streaks come back whole when sessions follow one another and when the
// character dies with streaks in flight or the space bar held, and a time
// scale of 0 holds everything still.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/data/vacuum_scene_data.h"
#include "app/shipped_vacuum_data.h"
#include "app/sim/input_script.h"
#include "app/vacuum_session.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/key_codes.h"
#include "platform/misc/bezier_path.h"
#include "platform/physics/cloth.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "vacuum/player_controller.h"
#include "vacuum/suck_line.h"
#include "vacuum/vacuum.h"
#include "vacuum/vacuum_head.h"
#include "vacuum/vacuum_wire.h"

namespace fc {
namespace {

// Steps whole vacuum sessions in fixed sixtieth-second frames and checks the equipment's state on
// the live scene objects between frames. EquipmentRun owns one session, feeds it a script or keys
// and axes set directly, and hands out the nozzle, hose, wire and streaks to read. Its pool check
// works out which streaks are out by taking the waiting queue from the streaks in the scene. The
// tests let a run settle, act on it, step again and compare with bounds or with values copied
// beforehand. Such copies must be taken before the next step, since the objects are read in place.
constexpr float kFrame = 1.0f / 60.0f;

// Rounds instead of truncating, because a float quotient can fall just under a whole number: 0.1 s
// may divide to 5.9999 and must still give 6 frames.
int Frames(float seconds) { return static_cast<int>(std::lround(seconds / kFrame)); }

// Leaves y out, so a change of height does not count as ground covered.
float PlanarDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class EquipmentRun {
 public:
  // An empty script becomes an empty event list without going through the parser. Runs given the
  // same data, seed and script are expected to start alike, which the three-session test relies
  // on.
  explicit EquipmentRun(const VacuumSceneData& data, std::uint32_t seed = 3, const std::string& script = "")
      : session(std::make_unique<VacuumSession>(
            data, seed, script.empty() ? std::vector<InputEvent>{} : ParseInputScript(script, "script"))) {}

  // Counts steps, not scene time: with a time scale of 0, Run(0.5f) still makes 30 Step calls.
  void Run(float seconds) {
    for (int i = 0; i < Frames(seconds); ++i) session->Step(kFrame);
  }
  // Sets the key on the session's input between steps, so a test can change it at a moment it
  // finds while running instead of at a time written in a script.
  void HoldSpace(bool held) { session->input().SetKey(key::kSpace, held); }
  // Three hits with no step between them use up the three lives the character starts with, so the
  // death falls between two frames.
  void Kill() {
    for (int i = 0; i < 3; ++i) objects().player->GhostHit({0.0f, 0.0f, 1.0f});
  }

  const VacuumScene& objects() const { return session->objects(); }
  VacuumHead& nozzle() { return *objects().nozzle; }
  Vacuum& hose() { return *objects().vacuum; }
  VacuumWire& wire() { return *objects().wire; }
  Vec3 position() const { return objects().player->transform().position(); }

  // The streaks out of the pool, each with its progress.
  std::vector<SuckLine*> InFlight() {
    // Found by difference, so it does not depend on the nozzle's own count. The result keeps the
    // order of AllStreaks, which lets the time-scale test compare two of these lists with ==.
    std::vector<SuckLine*> flying;
    const std::deque<SuckLine*>& waiting = nozzle().pool->available;
    for (SuckLine* streak : AllStreaks()) {
      if (std::find(waiting.begin(), waiting.end(), streak) == waiting.end()) flying.push_back(streak);
    }
    // Waiting streaks are switched off, so the search must include inactive objects; without that
    // the total would shrink to those in flight.
    return flying;
  }

  // Every streak in the scene, waiting or not.
  std::vector<SuckLine*> AllStreaks() { return session->scene().FindAll<SuckLine>(/*includeInactive=*/true); }

  // The pool's promise: 20 streaks, each either waiting once in the queue
  // (and switched off) or out and switched on.
  void ExpectPoolWhole() {
    // The ASSERT below returns from this helper alone; a caller that must stop as well has to wrap
    // the call in ASSERT_NO_FATAL_FAILURE.
    const std::deque<SuckLine*>& waiting = nozzle().pool->available;
    ASSERT_EQ(AllStreaks().size(), static_cast<size_t>(VacuumHead::kStreaks));
    // A set drops repeats: 20 entries with one streak queued twice give 19 distinct ones, and the
    // sizes differ.
    const std::set<SuckLine*> distinct(waiting.begin(), waiting.end());
    EXPECT_EQ(distinct.size(), waiting.size()) << "a streak waits twice in the queue";
    for (SuckLine* streak : waiting) EXPECT_FALSE(streak->gameObject().activeSelf());
    for (SuckLine* streak : InFlight()) EXPECT_TRUE(streak->gameObject().activeSelf());
    // Ties the nozzle's own count to the queue: with 17 of 20 waiting it must report 3 out.
    EXPECT_EQ(nozzle().streaksActive(), VacuumHead::kStreaks - static_cast<int>(waiting.size()));
  }

  // Owns the scene, so the pointers and references handed out above must not be used after this
  // run is gone.
  std::unique_ptr<VacuumSession> session;
};

TEST(VacuumHoseFlow, EveryFramesSolveRunsItsPassesWithTheNozzleDownUpAndSwinging) {
  // Space is down from 1 to 2 s, 2.1 to 2.2 s and 3.5 to 5 s. The short tap turns the nozzle round
  // in mid-swing, so the solver also meets poses between the two rests.
  EquipmentRun run(testing::ShippedVacuumData(), 3,
                   "0.2 axis 1 0.4\n1 key space down\n2 key space up\n2.1 key space down\n"
                   "2.2 key space up\n3 axis -1 0\n3.5 key space down\n5 key space up\n");
  int ghostFrames = 0;
  int dustFrames = 0;
  for (int i = 0; i < Frames(6.0f); ++i) {
    run.session->Step(kFrame);
    ghostFrames += run.nozzle().InGhostEatingMode() ? 1 : 0;
    dustFrames += run.nozzle().InDustMode() ? 1 : 0;
    const int passes = run.hose().lastSolvePasses();
    ASSERT_GE(passes, 2) << "frame " << i << ": the nozzle out of the hose's reach";
    ASSERT_LE(passes, 102) << "frame " << i;
  }
  // Keeps the pass bounds from holding over one pose alone. Space is down for about 2.6 of the 6
  // seconds, so more than 60 frames in each mode leaves room for the swings between.
  EXPECT_GT(ghostFrames, Frames(1.0f)) << "the run held the nozzle up";
  EXPECT_GT(dustFrames, Frames(1.0f)) << "and down";
}

TEST(VacuumHoseFlow, TheHoseRunsFromTheUnitToTheNozzleAndItsSpheresRideItOnTheCape) {
  EquipmentRun run(testing::ShippedVacuumData());
  run.Run(0.5f);
  const Vacuum& hose = run.hose();
  const Vec3 fixedEnd = run.objects().hosePath->transform().position();
  const Vec3 nozzleEnd = run.objects().hoseConnection->transform().position();
  // The points run from the nozzle at index 0 to the unit at the last index. The unit's end is
  // given the looser bound.
  EXPECT_LT(Vec3::Distance(hose.hosePointsWorld[0], nozzleEnd), 1e-3f);
  EXPECT_LT(Vec3::Distance(hose.hosePointsWorld[Vacuum::numHosePoints - 1], fixedEnd), 0.011f);
  for (const Vec3 point : hose.hosePointsWorld) EXPECT_GE(point.y, 0.0f);
  // The tube: ten vertices a ring, one ring a point.
  ASSERT_NE(run.objects().hoseMeshFilter->mesh, nullptr);
  // 400 vertices at ten a ring make 40 rings. The 39 gaps between them hold ten quads of two
  // triangles, 39 * 10 * 2 = 780, which leaves none for end caps.
  EXPECT_EQ(run.objects().hoseMeshFilter->mesh->vertexCount(), 400);
  EXPECT_EQ(run.objects().hoseMeshFilter->mesh->triangleCount(), 780);
  // The spheres are on the hose, under their holder, and among the cape's.
  const std::vector<ClothSphereColliderPair>& pairs = run.objects().cape->sphereColliders();
  for (int i = 0; i < Vacuum::numHoseCapeColliders; ++i) {
    SphereCollider* sphere = hose.hoseCapeColliders[static_cast<size_t>(i)];
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->gameObject().layer(), kHoseColliderLayer);
    EXPECT_EQ(sphere->transform().parent(), &run.objects().hoseColliders->transform());
    // Sphere i rides on hose point 4 * i, so sphere 2 sits on point 8. Changing either count must
    // keep 4 * (numHoseCapeColliders - 1) below numHosePoints.
    EXPECT_LT(Vec3::Distance(sphere->transform().position(), hose.hosePointsWorld[static_cast<size_t>(4 * i)]), 1e-4f);
    // The pair's second place is null because a hose sphere is entered by itself, not joined to
    // another.
    EXPECT_NE(std::find(pairs.begin(), pairs.end(), ClothSphereColliderPair{sphere, nullptr}), pairs.end())
        << "sphere " << i << " is not one of the cape's colliders";
  }
}

// Walks 15 units from the start in one of eight directions, then stands.
struct WalkOut {
  // Raw axis values, not a unit direction: a diagonal is 1, 1.
  float x;
  float z;
};

TEST(VacuumWireFlow, TheWireReachesFifteenUnitsEveryWayWithoutStretchingAndLiesOnTheFloor) {
  const VacuumSceneData data = testing::ShippedVacuumData();
  const float clearance = data.wire.meshThickness * 0.5f;
  const WalkOut ways[] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  for (const WalkOut& way : ways) {
    SCOPED_TRACE(::testing::Message() << "walking " << way.x << ", " << way.z);
    EquipmentRun run(data);
    run.Run(0.2f);
    const Vec3 start = run.position();
    run.session->input().SetAxis("Horizontal", way.x);
    run.session->input().SetAxis("Vertical", way.z);
    float most = 0.0f;
    int frames = 0;
    // The frame limit ends the loop if something blocks the way; reaching 600 frames then fails
    // the ASSERT below.
    while (PlanarDistance(run.position(), start) < 15.0f && frames < Frames(10.0f)) {
      run.session->Step(kFrame);
      most = std::max(most, run.wire().stretch());
      ++frames;
    }
    ASSERT_LT(frames, Frames(10.0f)) << "the character did not get 15 units away";
    run.session->input().SetAxis("Horizontal", 0.0f);
    run.session->input().SetAxis("Vertical", 0.0f);
    // The wire goes on settling after the character stops, so its stretch is still measured while
    // it stands.
    for (int i = 0; i < Frames(2.0f); ++i) {
      run.session->Step(kFrame);
      most = std::max(most, run.wire().stretch());
    }
    EXPECT_LE(most, 1.03f);
    std::printf("walking %g, %g: wire stretch at most %.4f\n", static_cast<double>(way.x), static_cast<double>(way.z),
                static_cast<double>(most));
    // Away from the plug on the character's back and the socket on the
    // wall the wire rests on the floor at its clearance (a sweep may leave
    // a point a hair below).
    const Vec3 plug = run.objects().wirePlug->transform().position();
    int lying = 0;
    for (const Vec3 point : run.wire().points) {
      if (Vec3::Distance(point, plug) < 2.0f || Vec3::Distance(point, data.wire.socket) < 1.0f) continue;
      EXPECT_NEAR(point.y, clearance, 0.02f);
      ++lying;
    }
    // The height check skips points near both ends, so this makes sure that more than half of the
    // wire was really tested.
    EXPECT_GT(lying, data.wire.numPoints / 2);
    EXPECT_LT(Vec3::Distance(run.wire().points.back(), data.wire.socket), 1e-4f) << "the socket end stays put";
  }
}

TEST(VacuumStreakFlow, ThreeSessionsInTurnEachStartWithAllStreaksWaitingAndAFreshHose) {
  const VacuumSceneData data = testing::ShippedVacuumData();
  std::vector<Vec3> firstHose;
  float firstLength = 0.0f;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EquipmentRun run(data, 5, "0.5 key space down\n");
    // A single frame, well before the key goes down at 0.5 s, shows the pool and the hose as the
    // session starts them.
    run.Run(kFrame);
    ASSERT_NE(run.nozzle().pool, nullptr);
    EXPECT_EQ(run.nozzle().pool->available.size(), static_cast<size_t>(VacuumHead::kStreaks));
    EXPECT_EQ(run.nozzle().streaksActive(), 0);
    run.ExpectPoolWhole();
    // Copied out, because later steps move the points and the session is gone by the next round.
    const std::vector<Vec3> hose(run.hose().hosePointsWorld.begin(), run.hose().hosePointsWorld.end());
    if (round == 0) {
      firstHose = hose;
      firstLength = run.hose().ikSolver.totalLength;
    }
    // Exact equality: a later session must repeat the first one's points to the last bit. Round 0
    // compares with itself.
    EXPECT_EQ(hose, firstHose) << "the hose starts from its rest shape";
    EXPECT_FLOAT_EQ(run.hose().ikSolver.totalLength, firstLength);
    // Streaks out when the session ends.
    run.Run(1.0f);
    EXPECT_GT(run.nozzle().streaksActive(), 0);
    run.ExpectPoolWhole();
  }
}

TEST(VacuumStreakFlow, StreaksInFlightWhenTheCharacterDiesKeepFlyingAndComeBack) {
  EquipmentRun run(testing::ShippedVacuumData(), 6);
  run.Run(0.2f);
  run.HoldSpace(true);
  run.Run(0.6f);
  const std::vector<SuckLine*> flying = run.InFlight();
  ASSERT_FALSE(flying.empty());
  std::vector<float> progress;
  for (const SuckLine* streak : flying) progress.push_back(streak->t);
  // The key is released before the next step, so the nozzle is on its way down and the streaks
  // already out can be followed until they are back.
  run.Kill();
  run.HoldSpace(false);
  run.session->Step(kFrame);
  int moved = 0;
  for (size_t i = 0; i < flying.size(); ++i) {
    if (!flying[i]->gameObject().activeSelf()) continue;  // arrived or turned away this frame
    EXPECT_GT(flying[i]->t, progress[i]);
    ++moved;
  }
  // Guards against the loop above skipping every streak and so checking nothing.
  EXPECT_GT(moved, 0) << "the streaks fly on after the death";
  run.Run(2.0f);
  EXPECT_EQ(run.nozzle().streaksActive(), 0);
  for (const SuckLine* streak : flying) EXPECT_FALSE(streak->gameObject().activeSelf());
  run.ExpectPoolWhole();
}

TEST(VacuumStreakFlow, TheSpaceBarHeldThroughADeathKeepsThePoolWhole) {
  EquipmentRun run(testing::ShippedVacuumData(), 7, "0.2 key space down\n0.5 axis 0.6 1\n");
  run.Run(1.0f);
  run.Kill();
  int mostOut = 0;
  for (int i = 0; i < Frames(3.0f); ++i) {
    run.session->Step(kFrame);
    mostOut = std::max(mostOut, run.nozzle().streaksActive());
    // Checked after every step, since a streak queued twice could be handed out again before the
    // end and leave no trace.
    ASSERT_NO_FATAL_FAILURE(run.ExpectPoolWhole()) << "frame " << i;
  }
  EXPECT_TRUE(run.nozzle().InGhostEatingMode()) << "the key still holds the nozzle up";
  EXPECT_GT(mostOut, 0);
  EXPECT_LE(mostOut, VacuumHead::kStreaks);
  run.HoldSpace(false);
  run.Run(2.0f);
  EXPECT_TRUE(run.nozzle().InDustMode());
  EXPECT_EQ(run.nozzle().streaksActive(), 0);
}

TEST(VacuumStreakFlow, ATimeScaleOfZeroHoldsTheNozzleTheStreaksAndTheWireStill) {
  EquipmentRun run(testing::ShippedVacuumData(), 4, "0.2 axis 1 0\n");
  run.Run(1.0f);
  run.HoldSpace(true);
  run.Run(0.5f);
  run.HoldSpace(false);
  // A full swing takes 0.2 s, so 0.1 s stops the nozzle between its modes with streaks still out.
  run.Run(0.1f);  // half way down again
  ASSERT_FALSE(run.nozzle().InDustMode());
  const std::vector<SuckLine*> flying = run.InFlight();
  ASSERT_FALSE(flying.empty());
  // Pressed again just before time stops, so the nozzle has somewhere to go: movement during the
  // pause would show, and the swing must rise once time runs again.
  run.HoldSpace(true);
  run.session->scene().time().setTimeScale(0.0f);
  const float mode = run.nozzle().ghostModeTransitionT;
  const float nextLine = run.nozzle().nextLineSpawnTime;
  std::vector<float> progress;
  std::vector<Vec3> places;
  for (const SuckLine* streak : flying) {
    progress.push_back(streak->t);
    places.push_back(streak->transform().position());
  }
  const std::vector<Vec3> wire = run.wire().points;
  const std::vector<Vec3> wireOld = run.wire().pointsOld;
  const Vec3 nozzlePlace = run.nozzle().transform().position();
  run.Run(0.5f);
  // Compared with == and no tolerance, because a step at time scale 0 must leave the values
  // untouched, not merely close.
  EXPECT_EQ(run.nozzle().ghostModeTransitionT, mode);
  EXPECT_EQ(run.nozzle().nextLineSpawnTime, nextLine);
  EXPECT_EQ(run.nozzle().transform().position(), nozzlePlace);
  EXPECT_EQ(run.InFlight(), flying) << "no streak was handed out or back";
  for (size_t i = 0; i < flying.size(); ++i) {
    EXPECT_EQ(flying[i]->t, progress[i]);
    EXPECT_EQ(flying[i]->transform().position(), places[i]);
  }
  EXPECT_EQ(run.wire().points, wire);
  EXPECT_EQ(run.wire().pointsOld, wireOld);
  // And everything moves on again at full speed.
  run.session->scene().time().setTimeScale(1.0f);
  run.Run(0.1f);
  EXPECT_GT(run.nozzle().ghostModeTransitionT, mode);
}

}  // namespace
}  // namespace fc
