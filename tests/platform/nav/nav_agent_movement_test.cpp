// How an agent walks: to its destination and no further, within its speed,
// turning towards where it goes, and only while time runs.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "nav_fixture.h"
#include "platform/core/log.h"
#include "platform/core/near.h"
#include "platform/core/quat.h"

namespace fc::testing {
namespace {

// Walks agents over the flat floor of a NavScene in fixed steps of 1/60 s and reads back position,
// velocity, remaining distance and path state. Walk sets up the common case, one agent with a
// destination already accepted; a test then changes the agent's fields, runs frames, and takes
// hasPath() turning false as the sign of arrival. Tests that measure the resting place run a
// further second first, because the path can end while the agent is still braking. Tests that need
// another start, several agents or other mesh settings build a NavScene directly.
constexpr float kHeightTolerance = 1e-3f;
constexpr float kWalkSeconds = 20.0f;

// An agent walking from one side of the floor towards the other.
struct Walk {
  // The scene has to be declared before the agent: members are initialised in this order, and the
  // agent reference is obtained from s.
  NavScene s;
  NavMeshAgent& agent = s.SpawnAgent(OnFloor(-10.0f, -5.0f));
  Vec3 goal = OnFloor(8.0f, 6.0f);

  // From (-10, -5) to (8, 6) is sqrt(18² + 11²), about 21.1 m, long enough to reach full speed and
  // cruise before braking.
  Walk() { EXPECT_TRUE(agent.SetDestination(goal)); }
  Vec3 position() const { return agent.transform().position(); }
};

TEST(NavAgentMovement, ReachesTheDestinationLessItsStoppingDistanceThenStandsStill) {
  for (const float stoppingDistance : {0.0f, 1.5f, 4.0f}) {
    SCOPED_TRACE(stoppingDistance);
    Walk w;
    w.agent.stoppingDistance = stoppingDistance;
    // An assertion, because the distances below only mean something once the walk is over.
    ASSERT_TRUE(w.s.RunUntil([&] { return !w.agent.hasPath(); }, kWalkSeconds));
    // Braking brings it to rest where the path ends, not past it.
    w.s.Run(1.0f);
    const Vec3 rest = w.position();
    const float left = Horizontal(w.goal - rest);
    // The agent may rest up to 0.1 m short of the stopping circle or 0.15 m inside it: for 1.5 the
    // distance left lies between 1.35 and 1.6. At 0 the lower bound is negative and only the upper
    // one matters.
    EXPECT_LE(left, stoppingDistance + 0.1f);
    EXPECT_GE(left, stoppingDistance - 0.15f);
    EXPECT_NEAR(rest.y, kFloorCenter.y, kHeightTolerance);
    w.s.Run(2.0f);
    EXPECT_TRUE(Near(w.position(), rest, 1e-4f));
    EXPECT_LT(w.agent.velocity().Length(), 1e-3f);
    // Exact, since without a path the remaining distance is plain zero and not a small measured
    // rest.
    EXPECT_EQ(w.agent.remainingDistance(), 0.0f);
  }
}

TEST(NavAgentMovement, StaysOnTheFloorAndNeverExceedsItsSpeed) {
  for (const float speed : {1.0f, 3.5f, 6.0f}) {
    SCOPED_TRACE(speed);
    Walk w;
    w.agent.speed = speed;
    float fastest = 0.0f;
    Vec3 last = w.position();
    // Up to 6 s. At 1 m/s the agent covers at most 6 m of the 21.1 m and the frame count ends the
    // loop; at 6 m/s it can arrive earlier, and then the missing path ends it.
    for (int frame = 0; frame < 6 * 60 && w.agent.hasPath(); ++frame) {
      w.s.scene.Step(kFrame);
      // Speed taken from the actual displacement, so a reported velocity that disagrees with the
      // motion shows up. Dividing by 1/60 s multiplies position rounding by 60, hence the wider
      // tolerance than for velocity().
      const float stepSpeed = Vec3::Distance(w.position(), last) / kFrame;
      last = w.position();
      ASSERT_LE(w.agent.velocity().Length(), speed + 1e-3f) << "frame " << frame;
      ASSERT_LE(stepSpeed, speed + 1e-2f) << "frame " << frame;
      ASSERT_NEAR(w.position().y, kFloorCenter.y, kHeightTolerance) << "frame " << frame;
      fastest = std::max(fastest, stepSpeed);
    }
    // Without this an agent that crawls or stands still would pass the upper limits. At 3.5 m/s it
    // must reach at least 3.395.
    EXPECT_GE(fastest, 0.97f * speed);
  }
}

TEST(NavAgentMovement, ValuesChangedOnTheWayTakeEffectAtTheNextUpdate) {
  Walk w;
  w.s.Run(1.5f);
  // Makes sure there is real speed to lose before the limit drops to 1.
  ASSERT_GT(w.agent.velocity().Length(), 3.0f);
  w.agent.speed = 1.0f;
  // 100 m/s² allows a change of about 1.67 m/s per frame, so the two frames below can shed about
  // 3.3 m/s.
  w.agent.acceleration = 100.0f;
  w.s.scene.Step(kFrame);
  w.s.scene.Step(kFrame);
  EXPECT_NEAR(w.agent.velocity().Length(), 1.0f, 0.05f);
}

TEST(NavAgentMovement, TimeScaleZeroHoldsAgentsStill) {
  Walk w;
  w.s.Run(0.5f);
  const Vec3 held = w.position();
  // Frames are still stepped with the full kFrame; only the scale keeps time from advancing.
  w.s.scene.time().setTimeScale(0.0f);
  w.s.Run(1.0f);
  // Exact equality: not even a rounding error of movement may build up over the 60 held frames.
  EXPECT_EQ(w.position(), held);
  w.s.scene.time().setTimeScale(1.0f);
  w.s.Run(0.5f);
  EXPECT_GT(Vec3::Distance(w.position(), held), 0.5f);
  EXPECT_TRUE(w.s.RunUntil([&] { return !w.agent.hasPath(); }, kWalkSeconds));
}

TEST(NavAgentMovement, StoppedAgentBrakesHoldsAndWalksOnWhenReleased) {
  Walk w;
  w.s.Run(1.0f);
  w.agent.isStopped = true;
  float lastSpeed = w.agent.velocity().Length();
  for (int frame = 0; frame < 60; ++frame) {
    w.s.scene.Step(kFrame);
    const float speed = w.agent.velocity().Length();
    ASSERT_LE(speed, lastSpeed + 1e-4f) << "frame " << frame;
    // One frame may take off at most acceleration / 60. With an acceleration of 6, for example,
    // that is 0.1 m/s per frame.
    ASSERT_GE(speed, lastSpeed - w.agent.acceleration * kFrame - 1e-3f) << "brakes no harder than it accelerates";
    lastSpeed = speed;
  }
  const Vec3 held = w.position();
  w.s.Run(1.0f);
  EXPECT_TRUE(Near(w.position(), held, 1e-4f));
  // Stopping only suspends the walk: path and destination survive, so clearing isStopped is enough
  // to go on, with no new SetDestination.
  EXPECT_TRUE(w.agent.hasPath());
  EXPECT_TRUE(Near(w.agent.destination(), w.goal, 1e-3f));

  w.agent.isStopped = false;
  ASSERT_TRUE(w.s.RunUntil([&] { return !w.agent.hasPath(); }, kWalkSeconds));
  w.s.Run(1.0f);
  EXPECT_LT(Horizontal(w.goal - w.position()), 0.1f);
}

TEST(NavAgentMovement, SetVelocityMovesTheAgentForOneStep) {
  NavScene s;
  NavMeshAgent& agent = s.SpawnAgent(OnFloor(0, 0));
  // Six frames pass before the start is read, so a correction made just after spawning is not
  // counted as movement.
  s.Run(0.1f);
  const Vec3 start = agent.transform().position();
  agent.setVelocity({2.0f, 0.0f, -1.0f});
  s.scene.Step(kFrame);
  // One frame at this velocity is (0.033, 0, -0.017) m.
  EXPECT_TRUE(Near(agent.transform().position(), start + Vec3{2.0f, 0.0f, -1.0f} * kFrame, 1e-3f));
  EXPECT_TRUE(Near(agent.velocity(), {2.0f, 0.0f, -1.0f}, 1e-3f));
  // With no path the crowd then brakes it to a stop.
  s.Run(1.0f);
  EXPECT_LT(agent.velocity().Length(), 1e-3f);
  const Vec3 rest = agent.transform().position();
  // Rest lies beyond the first step, so the agent coasted while braking and did not halt at once.
  EXPECT_GT(rest.x, start.x + 2.0f * kFrame);
  EXPECT_NEAR(rest.y, kFloorCenter.y, kHeightTolerance);
}

TEST(NavAgentMovement, DestinationOffTheMeshIsRefusedAndThePathStays) {
  Walk w;
  const Vec3 refused[] = {
      OnFloor(100.0f, 0.0f), OnFloor(0.0f, 0.0f) + Vec3{0, 10.0f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0, 0}};
  LogCapture log;
  for (const Vec3 target : refused) EXPECT_FALSE(w.agent.SetDestination(target));
  // The point 100 m aside and the one 10 m above are refused without an error line;
  // SetDestination's false result is all the caller gets.
  EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "only the NaN is an error";
  EXPECT_TRUE(w.agent.hasPath());
  EXPECT_TRUE(Near(w.agent.destination(), w.goal, 1e-3f));
  EXPECT_TRUE(w.s.RunUntil([&] { return !w.agent.hasPath(); }, kWalkSeconds));
}

TEST(NavAgentMovement, DestinationNearTheMeshIsTakenToItsNearestPoint) {
  NavScene s;
  NavMeshAgent& agent = s.SpawnAgent(OnFloor(0, 0));
  const float edge = kFloorSize * 0.5f;
  // In world coordinates the target is (23.5, 1.8, 0), half a metre past the east edge at x = 23
  // and 0.3 m above the floor.
  ASSERT_TRUE(agent.SetDestination(OnFloor(edge + 0.5f, 2.0f) + Vec3{0, 0.3f, 0}));
  const Vec3 chosen = agent.destination();
  // Strictly less, because the walkable area ends short of the floor's edge.
  EXPECT_LT(chosen.x, kFloorCenter.x + edge);
  EXPECT_NEAR(chosen.z, kFloorCenter.z + 2.0f, 1e-3f);
  EXPECT_NEAR(chosen.y, kFloorCenter.y, kHeightTolerance);
}

TEST(NavAgentMovement, RemainingDistanceFollowsThePath) {
  Walk w;
  const float straight = Vec3::Distance(w.position(), w.goal);
  EXPECT_NEAR(w.agent.remainingDistance(), straight, 1e-3f) << "before the path is searched";
  w.s.scene.Step(kFrame);
  float last = w.agent.remainingDistance();
  EXPECT_NEAR(last, straight, 0.1f) << "open floor: the path is straight";
  while (w.agent.hasPath()) {
    w.s.scene.Step(kFrame);
    // The step may have ended the path. The distance is then 0, which would overwrite the last
    // reading taken while walking that the check after the loop needs.
    if (!w.agent.hasPath()) break;
    const float now = w.agent.remainingDistance();
    ASSERT_LT(now, last + 1e-4f);
    EXPECT_NEAR(now, Horizontal(w.goal - w.position()), 0.05f);
    last = now;
  }
  // The last reading under way has to be small already; a path dropped halfway would fail here.
  EXPECT_LE(last, NavMeshAgent::kArrivalTolerance + 0.1f);
  EXPECT_EQ(w.agent.remainingDistance(), 0.0f);
}

TEST(NavAgentMovement, TurnsTowardsItsVelocityAtItsAngularSpeed) {
  NavScene s;
  NavMeshAgent& agent = s.SpawnAgent(OnFloor(-10.0f, 0.0f));
  agent.acceleration = 1000.0f;                             // at full speed at once, so the turn starts at once
  ASSERT_TRUE(agent.SetDestination(OnFloor(10.0f, 0.0f)));  // along +x: a quarter turn from +z
  s.Run(2.0f * kFrame);
  Quat last = agent.transform().rotation();
  for (int frame = 0; frame < 30; ++frame) {
    s.scene.Step(kFrame);
    const Quat now = agent.transform().rotation();
    // The turn per frame is bounded by the angular speed: 120 per second allows 2 per frame, plus
    // a little for rounding.
    ASSERT_LE(Quat::Angle(last, now), agent.angularSpeed * kFrame + 0.05f) << "frame " << frame;
    last = now;
  }
  s.Run(1.0f);
  EXPECT_TRUE(Near(agent.transform().forward(), Vec3::Right(), 1e-3f));

  NavMeshAgent& still = s.SpawnAgent(OnFloor(-10.0f, 5.0f), "fixed heading");
  // The position still follows the path; only the heading is left alone.
  still.updateRotation = false;
  ASSERT_TRUE(still.SetDestination(OnFloor(10.0f, 5.0f)));
  s.Run(2.0f);
  EXPECT_TRUE(SameRotation(still.transform().rotation(), Quat::Identity()));
}

TEST(NavAgentMovement, CrossesManyTilesToAFarDestination) {
  // The default build is skipped so that the first mesh is the one with small tiles.
  NavScene s(/*build=*/false);
  NavMeshSettings settings = SmallFloor();
  settings.tileSize = 16;  // 4 m tiles: ten along each side
  ASSERT_TRUE(s.nav.Build(settings));
  NavMeshAgent& agent = s.SpawnAgent(OnFloor(-18.0f, -18.0f));
  const Vec3 goal = OnFloor(18.0f, 17.0f);
  ASSERT_TRUE(agent.SetDestination(goal));
  s.scene.Step(kFrame);
  // sqrt(36² + 35²) is about 50.2 m. The narrow margin after a single step shows that the path
  // runs straight across the tile borders and is not cut short.
  EXPECT_NEAR(agent.remainingDistance(), Vec3::Distance(OnFloor(-18.0f, -18.0f), goal), 0.2f);
  ASSERT_TRUE(s.RunUntil([&] { return !agent.hasPath(); }, 30.0f));
  s.Run(1.0f);
  EXPECT_LT(Horizontal(goal - agent.transform().position()), 0.1f);
}

TEST(NavAgentMovement, TwoAgentsCrossingKeepApart) {
  NavScene s;
  NavMeshAgent& a = s.SpawnAgent(OnFloor(-8.0f, 0.0f), "a");
  NavMeshAgent& b = s.SpawnAgent(OnFloor(8.0f, 0.0f), "b");
  // Each agent's goal is the other's start on the same line, so they meet head-on in the middle
  // and have to swerve.
  ASSERT_TRUE(a.SetDestination(OnFloor(8.0f, 0.0f)));
  ASSERT_TRUE(b.SetDestination(OnFloor(-8.0f, 0.0f)));
  float closest = std::numeric_limits<float>::max();
  for (int frame = 0; frame < 10 * 60; ++frame) {
    s.scene.Step(kFrame);
    closest = std::min(closest, Horizontal(a.transform().position() - b.transform().position()));
  }
  // Slight overlap is tolerated: with radii of 0.5 the centres must stay more than 0.8 m apart.
  EXPECT_GT(closest, 0.8f * (a.radius + b.radius));
  EXPECT_LT(Horizontal(OnFloor(8.0f, 0.0f) - a.transform().position()), 0.5f);
  EXPECT_LT(Horizontal(OnFloor(-8.0f, 0.0f) - b.transform().position()), 0.5f);
}

}  // namespace
}  // namespace fc::testing
