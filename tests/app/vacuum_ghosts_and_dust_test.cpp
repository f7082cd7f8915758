// The shipped vacuum scene with its ghosts and its dust: ghosts find a
// character that stands still and the third hit kills it; a ghost being
// eaten while the game is paused or while the character dies still goes
// after its second at the mouth; sessions made in turn on one compute
// device play the same and leave nothing on it, even when one ends with a
// read-back in flight; and the display shows the dust gone in and the
// lives left.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/data/vacuum_scene_data.h"
#include "app/shipped_vacuum_data.h"
#include "app/vacuum_session.h"
#include "gpu/screen_col.h"
#include "platform/core/game_object.h"
#include "platform/render/null_render_device.h"
#include "platform/ui/text_label.h"
#include "vacuum/dust_manager.h"
#include "vacuum/ghost.h"
#include "vacuum/ghost_spawner.h"
#include "vacuum/player_controller.h"
#include "vacuum/vacuum_head.h"
#include "vacuum/vacuum_hud.h"

namespace fc {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

nlohmann::json SummaryOf(const VacuumSession& session) {
  RunFacts facts;
  facts.scene = "vacuum";
  return session.Summary(facts);
}

void RunFrames(VacuumSession& session, int frames) {
  for (int i = 0; i < frames; ++i) session.Step(kFrame);
}

bool IsLive(const GhostSpawner& spawner, const Ghost* ghost) {
  const std::vector<Ghost*> live = spawner.LiveGhosts();
  return std::find(live.begin(), live.end(), ghost) != live.end();
}

// What the session's components hold on a compute device.
struct Held {
  int programs, buffers, images, readbacks;
  bool operator==(const Held&) const = default;
};
Held HeldOn(const ComputeDevice& device) {
  return {device.liveProgramCount(), device.liveBufferCount(), device.liveImageCount(), device.liveReadbackCount()};
}

// A session holding space from the start (the nozzle up, in ghost-eating
// mode within a quarter second), whose spawner makes no ghost of its own.
struct EatingSession {
  EatingSession()
      : session(testing::ShippedVacuumData(), 5, ParseInputScript("0 key space down\n", "hold"), {}, nullptr, {},
                &gpu) {
    RunFrames(session, 30);
    spawner().nextSpawnTime = 1e9;
  }
  GhostSpawner& spawner() { return *session.objects().ghostSpawner; }
  VacuumHead& nozzle() { return *session.objects().nozzle; }
  PlayerController& player() { return *session.objects().player; }

  // A ghost placed 2.5 ahead of the mouth on its floor line, where the
  // cone drains its shield as it drifts in; run until its shield breaks.
  Ghost& GhostBreakingAtTheMouth() {
    Ghost& ghost = *spawner().SpawnGhost();
    const Transform& mouth = nozzle().mouth->transform();
    Vec3 ahead = mouth.forward();
    ahead.y = 0.0f;
    ghost.transform().setPosition(mouth.position() + ahead.Normalized() * 2.5f);
    for (int i = 0; i < 120 && !ghost.dying; ++i) session.Step(kFrame);
    EXPECT_TRUE(ghost.dying) << "the shield broke in the cone";
    return ghost;
  }

  NullRenderDevice gpu;
  VacuumSession session;
};

TEST(VacuumGhostsAndDust, AStandingCharacterIsFoundByTheGhostsAndTheThirdHitKillsIt) {
  VacuumSession session(testing::ShippedVacuumData(), 7);
  const PlayerController& player = *session.objects().player;
  int frames = 0;
  while (player.livesRemaining > 0 && frames < 60 * 60) {
    session.Step(kFrame);
    ++frames;
  }
  const nlohmann::json summary = SummaryOf(session);
  EXPECT_LT(frames, 60 * 60) << "dead within a minute";
  EXPECT_EQ(summary["livesRemaining"], 0);
  EXPECT_EQ(summary["hits"], 3) << "each lunge through the character takes one life";
  EXPECT_GE(summary["ghostsSpawned"].get<int>(), 1);
  EXPECT_EQ(summary["ghosts"], summary["ghostsSpawned"]) << "nobody ate any";
  EXPECT_EQ(summary["ghostsEaten"], 0);
  EXPECT_EQ(summary["dustParticles"], session.objects().dust->numParticles);
  EXPECT_GT(summary["readbacks"].get<int>(), frames / 3) << "one read-back done every few frames";
  // The picture fades to grey, and ghosts keep attacking a character with
  // no lives left.
  RunFrames(session, 60 * 8);
  const nlohmann::json later = SummaryOf(session);
  EXPECT_DOUBLE_EQ(later["greyScale"].get<double>(), 1.0);
  EXPECT_GT(later["hits"].get<int>(), 3);
  EXPECT_EQ(later["livesRemaining"].get<int>(), 3 - later["hits"].get<int>());
}

TEST(VacuumGhostsAndDust, AGhostDyingThroughAPauseGoesAfterItsSecondOfPlayAndTheReadBacksGoOn) {
  EatingSession s;
  Ghost& ghost = s.GhostBreakingAtTheMouth();
  const Held dying = HeldOn(s.gpu.compute());
  RunFrames(s.session, 20);
  const float deathT = ghost.deathT;
  const DustManager& dust = *s.session.objects().dust;
  s.session.scene().time().setTimeScale(0.0f);
  const int readbacksBefore = dust.readbacksCompleted();
  for (int i = 0; i < 180; ++i) {
    s.session.Step(kFrame);
    ASSERT_LE(s.gpu.compute().pendingReadbacks(), 1) << "one read-back in flight at most, frame " << i;
  }
  EXPECT_TRUE(IsLive(s.spawner(), &ghost)) << "the pause holds it at the mouth";
  EXPECT_FLOAT_EQ(ghost.deathT, deathT);
  EXPECT_GT(dust.readbacksCompleted(), readbacksBefore) << "the device's frames go on in a pause";

  s.session.scene().time().setTimeScale(1.0f);
  int frames = 0;
  while (IsLive(s.spawner(), &ghost) && frames < 120) {
    s.session.Step(kFrame);
    ++frames;
  }
  EXPECT_NEAR(frames, static_cast<double>(1.0f - deathT) * 60.0, 2.0) << "the rest of its second";
  EXPECT_EQ(s.spawner().counts().eaten, 1);
  const Held gone = HeldOn(s.gpu.compute());
  EXPECT_EQ(gone.buffers, dying.buffers - 3) << "its particles, positions and arguments";
  EXPECT_EQ(gone.programs, dying.programs - 1) << "its own copy of the program";
}

TEST(VacuumGhostsAndDust, TheCharacterDyingWhileAGhostIsEatenLeavesTheEatingToFinish) {
  EatingSession s;
  Ghost& eaten = s.GhostBreakingAtTheMouth();
  const Held dying = HeldOn(s.gpu.compute());
  // Another ghost right behind the character lunges through it at once,
  // and its last life goes.
  s.player().livesRemaining = 1;
  Ghost& attacker = *s.spawner().SpawnGhost();
  const Vec3 body = s.player().transform().position();
  attacker.transform().setPosition(body - s.player().transform().forward() * 0.3f);
  int frames = 0;
  while (s.player().livesRemaining > 0 && frames < 10) {
    s.session.Step(kFrame);
    ++frames;
  }
  ASSERT_LE(s.player().livesRemaining, 0);
  EXPECT_TRUE(IsLive(s.spawner(), &eaten));
  while (IsLive(s.spawner(), &eaten) && frames < 120) {
    s.session.Step(kFrame);
    EXPECT_TRUE(!IsLive(s.spawner(), &eaten) || eaten.dying);
    ++frames;
  }
  EXPECT_FALSE(IsLive(s.spawner(), &eaten)) << "gone after its second at the mouth";
  EXPECT_EQ(s.spawner().counts().eaten, 1);
  EXPECT_TRUE(IsLive(s.spawner(), &attacker));
  RunFrames(s.session, 60);
  EXPECT_DOUBLE_EQ(SummaryOf(s.session)["greyScale"].get<double>(), 1.0);
  // The attacker's cloud is still held; the eaten ghost's went with it.
  EXPECT_EQ(HeldOn(s.gpu.compute()).buffers, dying.buffers);
}

// Walks in dust mode through the dust, then raises the nozzle, long enough
// for ghosts to come: every pooled and device object is used.
std::vector<InputEvent> SweepAndRaise() {
  return ParseInputScript("0.2 axis 1 0\n3 axis 0 1\n5 axis 0 0\n5.5 key space down\n8 key space up\n9 axis -1 0\n",
                          "sweep");
}

TEST(VacuumGhostsAndDust, SessionsInTurnOnOneDevicePlayTheSameAndLeaveNothingOnIt) {
  NullRenderDevice gpu;
  const VacuumSceneData data = testing::ShippedVacuumData();
  const Held before = HeldOn(gpu.compute());
  std::string first;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    {
      VacuumSession session(data, 7, SweepAndRaise(), {}, nullptr, {}, &gpu);
      RunFrames(session, 60 * 10);
      const nlohmann::json summary = SummaryOf(session);
      EXPECT_GE(summary["ghostsSpawned"].get<int>(), 2);
      EXPECT_GT(summary["dustConsumed"].get<int>(), 0) << "the sweep sucked dust";
      const Held during = HeldOn(gpu.compute());
      EXPECT_GT(during.buffers, before.buffers + 4) << "the field's and the ghosts' buffers";
      EXPECT_GT(during.programs, before.programs);
      if (round == 0) {
        first = summary.dump();
      } else {
        EXPECT_EQ(summary.dump(), first);
      }
    }
    EXPECT_EQ(HeldOn(gpu.compute()), before) << "the scene released what it made";
  }
}

TEST(VacuumGhostsAndDust, ASessionEndedWithAReadBackInFlightLeavesNothingPending) {
  NullRenderDevice gpu;
  const Held before = HeldOn(gpu.compute());
  {
    VacuumSession session(testing::ShippedVacuumData(), 3, {}, {}, nullptr, {}, &gpu);
    session.Step(kFrame);
    ASSERT_EQ(gpu.compute().pendingReadbacks(), 1) << "the read-back asked for at the start";
  }
  EXPECT_EQ(gpu.compute().pendingReadbacks(), 0);
  EXPECT_EQ(HeldOn(gpu.compute()), before);
  // Frames after it on the device find nothing of it.
  for (int i = 0; i < 4; ++i) gpu.compute().EndFrame();
  EXPECT_EQ(gpu.compute().stats().readbacksCompleted, 0);
}

// The fuzzing seed at the edges of what the data allow: ghosts of one
// particle and no size born on the character, that never move and rest
// no time between lunges, at most two at once, and a field of one grain that no texel
// takes and whose count is never read back after the start.
TEST(VacuumGhostsAndDust, TheSmallestValuesTheDataAllowPlayWithoutFault) {
  const std::filesystem::path file =
      std::filesystem::path(FIRECREW_TEST_ASSETS) / "../fuzz/corpus/vacuum_scene/edges.json";
  VacuumSceneData data = LoadVacuumSceneData(file, file.string());
  data.programFolder = std::filesystem::path(FIRECREW_TEST_ASSETS) / "shaders";
  NullRenderDevice gpu;
  {
    VacuumSession session(data, 4, {}, {}, nullptr, {}, &gpu);
    for (int i = 0; i < 180; ++i) {
      session.Step(kFrame);
      ASSERT_LE(session.objects().ghostSpawner->LiveGhosts().size(), 2u) << i;
    }
    const nlohmann::json summary = SummaryOf(session);
    EXPECT_EQ(summary["ghostsSpawned"], 2);
    // Born on the character, they lunge at once and again every other frame
    // until the death's push takes the body out of their reach.
    EXPECT_GE(summary["hits"].get<int>(), 3);
    EXPECT_EQ(summary["livesRemaining"].get<int>(), 3 - summary["hits"].get<int>());
    EXPECT_EQ(summary["dustParticles"], 1);
    EXPECT_EQ(summary["dustConsumed"], 0);
    EXPECT_EQ(summary["readbacks"], 0) << "with updateProgress off only the first is asked for, and never read";
    EXPECT_EQ(session.objects().dust->readbacksRequested(), 1);
    const Vec3 body = session.objects().player->transform().position();
    EXPECT_TRUE(std::isfinite(body.x) && std::isfinite(body.y) && std::isfinite(body.z));
  }
  EXPECT_EQ(gpu.compute().liveBufferCount(), 0);
  EXPECT_EQ(gpu.compute().liveReadbackCount(), 0);
}

TEST(VacuumGhostsAndDust, TheDisplayShowsTheDustGoneInAndTheLivesLeft) {
  VacuumSession session(testing::ShippedVacuumData(), 7, SweepAndRaise());
  RunFrames(session, 60 * 5);
  const VacuumHud& hud = *session.objects().hud;
  const nlohmann::json summary = SummaryOf(session);
  ASSERT_GT(summary["dustConsumed"].get<int>(), 0);
  EXPECT_EQ(hud.dustLabel->text(),
            VacuumHud::DustText(summary["dustConsumed"].get<std::uint32_t>(), summary["dustParticles"].get<int>()));
  EXPECT_EQ(hud.livesLabel->text(), "Lives 3");
  session.objects().player->GhostHit({1.0f, 0.0f, 0.0f});
  session.Step(kFrame);
  EXPECT_EQ(hud.livesLabel->text(), "Lives 2");
}

}  // namespace
}  // namespace fc
