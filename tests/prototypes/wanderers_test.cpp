// The wanderer flies forward, turns towards its next point and keeps every
// point within its bound of where it started; the walker logs, joins lists,
// walks to points on the navigation mesh, finds random navigable points and
// draws its circle as 30 debug lines; a pool object given back goes
// inactive.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_system.h"
#include "platform/render/debug_lines.h"
#include "prototypes/enemy.h"
#include "prototypes/pool_object.h"
#include "prototypes/target_movement.h"

namespace fc {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(Wanderer, EveryNextPointLiesWithinTheBoundOfTheStartPosition) {
  Scene scene(17);
  GameObject& object = scene.CreateObject("Wanderer");
  object.transform().setPosition({100, 20, -50});
  TargetMovement& movement = object.AddComponent<TargetMovement>();
  movement.bound = {30, 10, 0};
  movement.speed = 8;  // slow enough to turn onto its points
  Vec3 lastPoint;
  int newPoints = 0;
  for (int frame = 0; frame < 3600; ++frame) {
    scene.Step(kFrame);
    EXPECT_EQ(movement.initialPosition, (Vec3{100, 20, -50}));
    const Vec3 offset = movement.nextMovementPoint - movement.initialPosition;
    EXPECT_LE(std::fabs(offset.x), 30.0f);
    EXPECT_LE(std::fabs(offset.y), 10.0f);
    EXPECT_EQ(offset.z, 0.0f);
    if (movement.nextMovementPoint != lastPoint) ++newPoints;
    lastPoint = movement.nextMovementPoint;
  }
  EXPECT_GT(newPoints, 3);  // it reaches points and picks new ones
}

TEST(Wanderer, FliesAlongItsForwardAtItsSpeedAndTurnsTowardsThePoint) {
  Scene scene(2);
  GameObject& object = scene.CreateObject("Wanderer");
  TargetMovement& movement = object.AddComponent<TargetMovement>();
  movement.speed = 6;
  scene.Step(kFrame);                        // starts: the point is the start itself (bound 0)
  movement.nextMovementPoint = {100, 0, 0};  // off to the right
  const Vec3 before = object.transform().position();
  const Vec3 forward = object.transform().forward();
  scene.Step(kFrame);
  EXPECT_NEAR(Vec3::Distance(object.transform().position(), before + forward * (6 * kFrame)), 0.0f, 1e-5);
  EXPECT_GT(object.transform().forward().x, 0.0f);  // turning right
}

// A flat navigation mesh around the origin.
struct WalkWorld {
  WalkWorld() : scene(4) {
    NavMeshSystem& navigation = scene.AddSystem<NavMeshSystem>();
    lines = &scene.AddSystem<DebugLines>();
    NavMeshSettings settings;
    settings.size = {40, 40};
    navigation.Build(settings);
    GameObject& object = scene.CreateObject("Walker");
    agent = &object.AddComponent<NavMeshAgent>();
    walker = &object.AddComponent<Enemy>();
    walker->agent = agent;
  }
  Scene scene;
  DebugLines* lines = nullptr;
  NavMeshAgent* agent = nullptr;
  Enemy* walker = nullptr;
};

TEST(Walker, AddEnemyLogsActivatesAndJoinsTheList) {
  WalkWorld world;
  world.walker->gameObject().SetActive(false);
  std::vector<Enemy*> enemies;
  LogCapture log;
  world.walker->AddEnemy(enemies);
  EXPECT_TRUE(world.walker->gameObject().activeSelf());
  ASSERT_EQ(enemies.size(), 1u);
  EXPECT_EQ(enemies[0], world.walker);
  EXPECT_TRUE(log.Contains("enemy nameWalker"));
}

TEST(Walker, MoveToLogsAndWalksThere) {
  WalkWorld world;
  world.scene.Step(kFrame);
  LogCapture log;
  world.walker->MoveTo({5, 0, 5});
  EXPECT_TRUE(log.Contains("positionWalker"));
  EXPECT_TRUE(world.agent->hasPath());
  for (int frame = 0; frame < 600; ++frame) world.scene.Step(kFrame);
  EXPECT_LT(Vec3::Distance(world.walker->transform().position(), {5, 0, 5}), 0.3f);
}

TEST(Walker, RandomPointLandsOnTheMeshOrGivesZeroAndFalse) {
  WalkWorld world;
  Vec3 point{9, 9, 9};
  ASSERT_TRUE(world.walker->RandomPoint({0, 0, 0}, 5, point));
  EXPECT_NEAR(point.y, 0.0f, 0.3f);
  EXPECT_LE(Vec3::Distance(point, {0, 0, 0}), 5.0f + 1.0f);
  // Far above the floor no try comes within a unit of it.
  EXPECT_FALSE(world.walker->RandomPoint({0, 100, 0}, 5, point));
  EXPECT_EQ(point, Vec3::Zero());
}

TEST(Walker, DrawCircleIsThirtySegmentsRoundTheCentreAtItsHeight) {
  WalkWorld world;
  world.walker->DrawCircle({1, 2, 3}, 2, Rgba::White());
  const auto& lines = world.lines->lines();
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(lines.front().start, (Vec3{3, 2, 3}));
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].start.y, 2.0f);
    EXPECT_NEAR(Vec3::Distance(lines[i].end, {1, 2, 3}), 2.0f, 1e-5);
    if (i > 0) {
      EXPECT_EQ(lines[i].start, lines[i - 1].end);
    }
  }
  EXPECT_NEAR(Vec3::Distance(lines.back().end, {3, 2, 3}), 0.0f, 1e-5);  // closed
}

class Pooled : public PoolObject {
 public:
  void GiveBack() { Destroy(); }
};

TEST(PoolObjectBase, GivingItBackDeactivatesItsObject) {
  Scene scene;
  Pooled& pooled = scene.CreateObject("Pooled").AddComponent<Pooled>();
  pooled.OnObjectReuse();
  EXPECT_TRUE(pooled.gameObject().activeSelf());
  pooled.GiveBack();
  EXPECT_FALSE(pooled.gameObject().activeSelf());
}

}  // namespace
}  // namespace fc
