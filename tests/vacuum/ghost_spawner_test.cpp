// The ghost spawner: its points on the rectangle's edge from r1, r2, r3 in
// that order, the first spawn after initialDelay, the gap falling to its
// end value at full difficulty, the ghosts finding the first character and
// nozzle of the scene, a template that makes no ghost, and the guide.

#include "vacuum/ghost_spawner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ghost_fixture.h"
#include "platform/core/log.h"
#include "platform/render/debug_lines.h"
#include "support/vec_matchers.h"

namespace fc {
namespace {

using testing::GhostScene;
using testing::GhostTemplate;
using testing::kGhostFrame;
using testing::TestGhostSettings;
using testing::Vec3Near;

constexpr double kFrame = static_cast<double>(kGhostFrame);

TEST(GhostSpawnPoint, FollowsTheThreeNumbersOntoTheRectanglesEdge) {
  const Vec2 perimeter{10.0f, 6.0f};
  struct Case {
    float r1, r2, r3;
    Vec3 expected;
  };
  const Case cases[] = {
      // r1 > 0.5: the near or far edge; r2 along it, r3 picks the side.
      {0.9f, 0.75f, 0.8f, {2.5f, 0.0f, 3.0f}},
      {0.9f, 0.25f, 0.2f, {-2.5f, 0.0f, -3.0f}},
      {0.51f, 0.0f, 0.5f, {-5.0f, 0.0f, 3.0f}},  // sign(0) is +1
      {1.0f, 1.0f, 0.0f, {5.0f, 0.0f, -3.0f}},
      // r1 <= 0.5: the left or right edge; r2 picks the side, r3 along it.
      {0.5f, 0.8f, 0.75f, {5.0f, 0.0f, 1.5f}},
      {0.1f, 0.2f, 0.25f, {-5.0f, 0.0f, -1.5f}},
      {0.0f, 0.5f, 1.0f, {5.0f, 0.0f, 3.0f}},
      {0.3f, 0.49f, 0.0f, {-5.0f, 0.0f, -3.0f}},
  };
  for (const Case& c : cases) {
    EXPECT_THAT(GhostSpawnOffset(c.r1, c.r2, c.r3, perimeter), Vec3Near(c.expected, 1e-5f))
        << c.r1 << " " << c.r2 << " " << c.r3;
  }
}

TEST(GhostSpawnPoint, EveryPointLiesOnTheEdge) {
  const Vec2 perimeter{8.0f, 12.0f};
  Random random(3);
  for (int i = 0; i < 5000; ++i) {
    const float r1 = random.Value();
    const float r2 = random.Value();
    const float r3 = random.Value();
    const Vec3 p = GhostSpawnOffset(r1, r2, r3, perimeter);
    const float fx = p.x / perimeter.x;
    const float fz = p.z / perimeter.y;
    const bool onEdge = std::abs(std::abs(fx) - 0.5f) < 1e-6f || std::abs(std::abs(fz) - 0.5f) < 1e-6f;
    ASSERT_TRUE(onEdge) << "fx " << fx << " fz " << fz;
    ASSERT_LE(std::abs(fx), 0.5f);
    ASSERT_LE(std::abs(fz), 0.5f);
  }
}

TEST(GhostSpawnDelay, FallsFromTheStartGapToTheEndGapOverTheRamp) {
  GhostSpawnerSettings settings;
  settings.initialDelay = 2.0f;
  settings.delayBetweenSpawnsStart = 3.0f;
  settings.delayBetweenSpawnsEnd = 1.0f;
  settings.timeToMaxDifficulty = 10.0f;
  const struct {
    double now;
    float gap;
  } cases[] = {{0.0, 3.0f}, {2.0, 3.0f}, {7.0, 2.0f}, {9.5, 1.5f}, {12.0, 1.0f}, {500.0, 1.0f}};
  for (const auto& c : cases) EXPECT_NEAR(GhostSpawnDelay(settings, c.now), c.gap, 1e-5f) << c.now;
  settings.timeToMaxDifficulty = 0.0f;
  EXPECT_EQ(GhostSpawnDelay(settings, 2.0), 1.0f) << "a ramp of no length is at full difficulty";
}

struct SpawnerScene : GhostScene {
  explicit SpawnerScene(const GhostSpawnerSettings& settings, Vec3 at = {1.0f, 0.0f, -2.0f}) {
    Scene::BuildScope build(*scene);
    GameObject& object = scene->CreateObject("Spawner");
    object.transform().setPosition(at);
    spawner = &object.AddComponent<GhostSpawner>(settings);
    spawner->ghostTemplate = GhostTemplate(TestGhostSettings());
  }
  int ghosts() const { return static_cast<int>(scene->FindAll<Ghost>(true).size()); }
  GhostSpawner* spawner = nullptr;
};

GhostSpawnerSettings RampSettings() {
  GhostSpawnerSettings s;
  s.spawnPerimeter = {20.0f, 14.0f};
  s.initialDelay = 0.5f;
  s.delayBetweenSpawnsStart = 1.0f;
  s.delayBetweenSpawnsEnd = 0.25f;
  s.timeToMaxDifficulty = 3.0f;
  return s;
}

TEST(GhostSpawner, SpawnsTheFirstGhostOnTheFirstFrameAfterTheInitialDelay) {
  SpawnerScene s(RampSettings());
  while (s.scene->time().time() + kFrame <= 0.5 + 1e-9) {
    s.Frames(1);
    ASSERT_EQ(s.ghosts(), 0) << "at " << s.scene->time().time();
  }
  s.Frames(1);
  EXPECT_GT(s.scene->time().time(), 0.5);
  EXPECT_EQ(s.ghosts(), 1);
  EXPECT_EQ(s.spawner->counts().spawned, 1);
}

// The gaps between spawns shrink as the ramp goes on and settle at the end
// gap; each is the gap for the clock time of the spawn before it.
TEST(GhostSpawner, SpawnsFasterUntilFullDifficulty) {
  SpawnerScene s(RampSettings());
  std::vector<double> spawnTimes;
  int seen = 0;
  while (s.scene->time().time() < 8.0) {
    s.Frames(1);
    if (s.spawner->counts().spawned > seen) {
      seen = s.spawner->counts().spawned;
      spawnTimes.push_back(s.scene->time().time());
    }
  }
  ASSERT_GE(spawnTimes.size(), 10u);
  for (std::size_t i = 1; i < spawnTimes.size(); ++i) {
    const double gap = spawnTimes[i] - spawnTimes[i - 1];
    const double expected = static_cast<double>(GhostSpawnDelay(*s.spawner, spawnTimes[i - 1]));
    // The spawn comes on the first frame past the gap.
    EXPECT_GT(gap, expected - 1e-6) << "spawn " << i;
    EXPECT_LE(gap, expected + kFrame + 1e-6) << "spawn " << i;
    if (i >= 2) {
      EXPECT_LE(gap, spawnTimes[i - 1] - spawnTimes[i - 2] + kFrame + 1e-6) << "never slower, spawn " << i;
    }
  }
  const double lastGap = spawnTimes.back() - spawnTimes[spawnTimes.size() - 2];
  EXPECT_NEAR(lastGap, 0.25, kFrame + 1e-6) << "at difficulty 1 the gap is the end gap";
}

// Each spawn takes r1, r2, r3 from the scene's Random, in that order, and
// puts the ghost on the edge of the rectangle around the spawner, 0.5 up,
// with no rotation.
TEST(GhostSpawner, PlacesEachGhostFromTheScenesNextThreeNumbers) {
  SpawnerScene s(RampSettings(), {3.0f, 1.0f, -4.0f});
  s.Frames(1);
  for (int i = 0; i < 20; ++i) {
    Random replay(0);
    replay.SetState(s.scene->random().GetState());
    const float r1 = replay.Value();
    const float r2 = replay.Value();
    const float r3 = replay.Value();
    Ghost* ghost = s.spawner->SpawnGhost();
    ASSERT_NE(ghost, nullptr);
    const Vec3 expected = Vec3{3.0f, 1.5f, -4.0f} + GhostSpawnOffset(r1, r2, r3, s.spawner->spawnPerimeter);
    EXPECT_THAT(ghost->transform().position(), Vec3Near(expected, 1e-5f)) << i;
    EXPECT_EQ(ghost->transform().rotation(), Quat::Identity());
    EXPECT_EQ(s.scene->random().GetState(), replay.GetState()) << "three draws, no more";
  }
}

TEST(GhostSpawner, GhostsFindTheFirstCharacterAndNozzleOfTheScene) {
  SpawnerScene s(RampSettings());
  {
    Scene::BuildScope build(*s.scene);
    s.scene->CreateObject("Second player").AddComponent<PlayerController>();
    s.scene->CreateObject("Second nozzle").AddComponent<VacuumHead>();
  }
  Ghost* ghost = s.spawner->SpawnGhost();
  ASSERT_NE(ghost, nullptr);
  s.Frames(1);
  EXPECT_EQ(ghost->player, s.player);
  EXPECT_EQ(ghost->vacuumHead, s.head);
}

TEST(GhostSpawner, ATemplateThatMakesNoGhostIsReportedOnceAndCountsNothing) {
  LogCapture log;
  GhostSpawnerSettings settings = RampSettings();
  settings.delayBetweenSpawnsStart = 0.1f;
  settings.delayBetweenSpawnsEnd = 0.1f;
  SpawnerScene s(settings);
  s.spawner->ghostTemplate = Template(
      "Rock", [](Scene& scene, Transform* parent) -> GameObject& { return scene.CreateObject("Rock", parent); });
  s.Seconds(2.0f);
  EXPECT_EQ(s.spawner->counts().spawned, 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(log.Count("the template \"Rock\" makes no Ghost"), 1u);
}

TEST(GhostSpawner, WithoutATemplateItSaysSoAndSpawnsNothing) {
  LogCapture log;
  SpawnerScene s(RampSettings());
  s.spawner->ghostTemplate = Template();
  s.Seconds(2.0f);
  EXPECT_EQ(s.ghosts(), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(log.Count("has no ghost template; it spawns nothing"), 1u);
}

TEST(GhostSpawner, DrawsItsRectangleInGreenWhenTheSceneShowsGuides) {
  SpawnerScene s(RampSettings(), {1.0f, 0.0f, -2.0f});
  DebugLines& lines = s.scene->AddSystem<DebugLines>();
  s.Frames(1);
  ASSERT_EQ(lines.lines().size(), 4u);
  for (const DebugLines::Line& line : lines.lines()) {
    EXPECT_EQ(line.color, GhostSpawner::kGuideColour);
    for (const Vec3 end : {line.start, line.end}) {
      EXPECT_NEAR(std::abs(end.x - 1.0f), 10.0f, 1e-5f);
      EXPECT_NEAR(std::abs(end.z + 2.0f), 7.0f, 1e-5f);
      EXPECT_EQ(end.y, 0.0f);
    }
  }
}

}  // namespace
}  // namespace fc

namespace fc {
namespace {

// With a most-alive count the spawner waits while that many of its ghosts
// are about, and the due spawn comes in the frame after one has gone;
// ghosts placed by hand are not its own and do not count.
TEST(GhostSpawner, AtTheMostAliveADueSpawnWaitsUntilOneHasGone) {
  GhostSpawnerSettings settings = RampSettings();
  settings.delayBetweenSpawnsStart = settings.delayBetweenSpawnsEnd = 0.1f;
  settings.maxGhostsAlive = 3;
  SpawnerScene s(settings);
  s.PlaceGhost({0.0f, 0.5f, 30.0f});
  s.Seconds(3.0f);
  const std::vector<Ghost*> live = s.spawner->LiveGhosts();
  ASSERT_EQ(live.size(), 3u);
  EXPECT_EQ(s.spawner->LiveGhostCount(), 3);
  EXPECT_EQ(s.spawner->counts().spawned, 3);
  EXPECT_EQ(s.ghosts(), 4) << "and the one placed by hand";

  s.scene->Destroy(live[1]->gameObject());
  EXPECT_EQ(s.spawner->LiveGhosts().size(), 2u) << "destroyed between frames: gone at once";
  EXPECT_EQ(s.spawner->LiveGhostCount(), 2);
  EXPECT_EQ(s.spawner->counts().spawned, 3);
  s.Frames(1);
  EXPECT_EQ(s.spawner->counts().spawned, 4);
  EXPECT_EQ(s.spawner->LiveGhosts().size(), 3u);
}

}  // namespace
}  // namespace fc
