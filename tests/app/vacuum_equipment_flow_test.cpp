// The vacuum's nozzle and its streaks in the shipped scene, over whole
// runs: pooled streaks come back whole when sessions follow one another and
// when the character dies with streaks in flight or the space bar held, and
// a time scale of 0 holds everything still.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/data/vacuum_scene_data.h"
#include "app/sim/input_script.h"
#include "app/vacuum_session.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/key_codes.h"
#include "vacuum/player_controller.h"
#include "vacuum/suck_line.h"
#include "vacuum/vacuum_head.h"

namespace fc {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

VacuumSceneData ShippedData() {
  const std::filesystem::path file = std::filesystem::path(FIRECREW_TEST_ASSETS) / "scenes/vacuum.json";
  return LoadVacuumSceneData(file, file.string());
}

int Frames(float seconds) { return static_cast<int>(std::lround(seconds / kFrame)); }

class EquipmentRun {
 public:
  explicit EquipmentRun(const VacuumSceneData& data, std::uint32_t seed = 3, const std::string& script = "")
      : session(std::make_unique<VacuumSession>(
            data, seed, script.empty() ? std::vector<InputEvent>{} : ParseInputScript(script, "script"))) {}

  void Run(float seconds) {
    for (int i = 0; i < Frames(seconds); ++i) session->Step(kFrame);
  }
  void HoldSpace(bool held) { session->input().SetKey(key::kSpace, held); }
  void Kill() {
    for (int i = 0; i < 3; ++i) objects().player->GhostHit({0.0f, 0.0f, 1.0f});
  }

  const VacuumScene& objects() const { return session->objects(); }
  VacuumHead& nozzle() { return *objects().nozzle; }
  Vec3 position() const { return objects().player->transform().position(); }

  // The streaks out of the pool, each with its progress.
  std::vector<SuckLine*> InFlight() {
    std::vector<SuckLine*> flying;
    const std::deque<SuckLine*>& waiting = nozzle().pool->available;
    for (SuckLine* streak : AllStreaks()) {
      if (std::find(waiting.begin(), waiting.end(), streak) == waiting.end()) flying.push_back(streak);
    }
    return flying;
  }

  // Every streak in the scene, waiting or not.
  std::vector<SuckLine*> AllStreaks() { return session->scene().FindAll<SuckLine>(/*includeInactive=*/true); }

  // The pool's promise: 20 streaks, each either waiting once in the queue
  // (and switched off) or out and switched on.
  void ExpectPoolWhole() {
    const std::deque<SuckLine*>& waiting = nozzle().pool->available;
    ASSERT_EQ(AllStreaks().size(), static_cast<size_t>(VacuumHead::kStreaks));
    const std::set<SuckLine*> distinct(waiting.begin(), waiting.end());
    EXPECT_EQ(distinct.size(), waiting.size()) << "a streak waits twice in the queue";
    for (SuckLine* streak : waiting) EXPECT_FALSE(streak->gameObject().activeSelf());
    for (SuckLine* streak : InFlight()) EXPECT_TRUE(streak->gameObject().activeSelf());
    EXPECT_EQ(nozzle().streaksActive(), VacuumHead::kStreaks - static_cast<int>(waiting.size()));
  }

  std::unique_ptr<VacuumSession> session;
};

TEST(VacuumStreakFlow, ThreeSessionsInTurnEachStartWithAllStreaksWaiting) {
  const VacuumSceneData data = ShippedData();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EquipmentRun run(data, 5, "0.5 key space down\n");
    run.Run(kFrame);
    ASSERT_NE(run.nozzle().pool, nullptr);
    EXPECT_EQ(run.nozzle().pool->available.size(), static_cast<size_t>(VacuumHead::kStreaks));
    EXPECT_EQ(run.nozzle().streaksActive(), 0);
    run.ExpectPoolWhole();
    // Streaks out when the session ends.
    run.Run(1.0f);
    EXPECT_GT(run.nozzle().streaksActive(), 0);
    run.ExpectPoolWhole();
  }
}

TEST(VacuumStreakFlow, StreaksInFlightWhenTheCharacterDiesKeepFlyingAndComeBack) {
  EquipmentRun run(ShippedData(), 6);
  run.Run(0.2f);
  run.HoldSpace(true);
  run.Run(0.6f);
  const std::vector<SuckLine*> flying = run.InFlight();
  ASSERT_FALSE(flying.empty());
  std::vector<float> progress;
  for (const SuckLine* streak : flying) progress.push_back(streak->t);
  run.Kill();
  run.HoldSpace(false);
  run.session->Step(kFrame);
  int moved = 0;
  for (size_t i = 0; i < flying.size(); ++i) {
    if (!flying[i]->gameObject().activeSelf()) continue;  // arrived or turned away this frame
    EXPECT_GT(flying[i]->t, progress[i]);
    ++moved;
  }
  EXPECT_GT(moved, 0) << "the streaks fly on after the death";
  run.Run(2.0f);
  EXPECT_EQ(run.nozzle().streaksActive(), 0);
  for (const SuckLine* streak : flying) EXPECT_FALSE(streak->gameObject().activeSelf());
  run.ExpectPoolWhole();
}

TEST(VacuumStreakFlow, TheSpaceBarHeldThroughADeathKeepsThePoolWhole) {
  EquipmentRun run(ShippedData(), 7, "0.2 key space down\n0.5 axis 0.6 1\n");
  run.Run(1.0f);
  run.Kill();
  int mostOut = 0;
  for (int i = 0; i < Frames(3.0f); ++i) {
    run.session->Step(kFrame);
    mostOut = std::max(mostOut, run.nozzle().streaksActive());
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

TEST(VacuumStreakFlow, ATimeScaleOfZeroHoldsTheNozzleAndTheStreaksStill) {
  EquipmentRun run(ShippedData(), 4, "0.2 axis 1 0\n");
  run.Run(1.0f);
  run.HoldSpace(true);
  run.Run(0.5f);
  run.HoldSpace(false);
  run.Run(0.1f);  // half way down again
  ASSERT_FALSE(run.nozzle().InDustMode());
  const std::vector<SuckLine*> flying = run.InFlight();
  ASSERT_FALSE(flying.empty());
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
  const Vec3 nozzlePlace = run.nozzle().transform().position();
  run.Run(0.5f);
  EXPECT_EQ(run.nozzle().ghostModeTransitionT, mode);
  EXPECT_EQ(run.nozzle().nextLineSpawnTime, nextLine);
  EXPECT_EQ(run.nozzle().transform().position(), nozzlePlace);
  EXPECT_EQ(run.InFlight(), flying) << "no streak was handed out or back";
  for (size_t i = 0; i < flying.size(); ++i) {
    EXPECT_EQ(flying[i]->t, progress[i]);
    EXPECT_EQ(flying[i]->transform().position(), places[i]);
  }
  // And everything moves on again at full speed.
  run.session->scene().time().setTimeScale(1.0f);
  run.Run(0.1f);
  EXPECT_GT(run.nozzle().ghostModeTransitionT, mode);
}

}  // namespace
}  // namespace fc
