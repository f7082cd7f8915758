// When an agent is in the crowd: from enabling to destruction, across
// builds of the mesh, and when it is placed by Warp.

#include <gtest/gtest.h>

#include "nav_fixture.h"
#include "platform/core/log.h"
#include "platform/core/near.h"

namespace fc::testing {
namespace {

// Puts agents into a scene, steps it, and watches whether they are on the mesh, how many the crowd
// holds, and whether path and position survive each change. Joining can happen at once, when an
// agent is spawned or enabled or the mesh is built, or in a later frame if the first try failed.
// Being in the crowd and having a destination are separate: disabling or rebuilding keeps the
// path, while a successful Warp ends it. Positions snapped onto the mesh are compared within this
// tolerance; those that must not change at all are compared exactly.
constexpr float kHeightTolerance = 1e-3f;

TEST(NavAgentLifecycle, JoinsWhereItStandsSnappedOntoTheMesh) {
  NavScene s;
  // Starts 0.7 above the floor, so the position check below passes only if joining moves the agent
  // down.
  NavMeshAgent& agent = s.SpawnAgent(OnFloor(2.0f, 3.0f) + Vec3{0, 0.7f, 0});
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_EQ(s.nav.agentCount(), 1);
  EXPECT_TRUE(Near(agent.transform().position(), OnFloor(2.0f, 3.0f), kHeightTolerance));
  EXPECT_FALSE(agent.hasPath());
  // Without a path, the destination reads as the agent's own place.
  EXPECT_TRUE(Near(agent.destination(), OnFloor(2.0f, 3.0f), kHeightTolerance));
  s.Run(1.0f);
  EXPECT_TRUE(Near(agent.transform().position(), OnFloor(2.0f, 3.0f), kHeightTolerance)) << "idle agents stay";
}

TEST(NavAgentLifecycle, AgentCreatedBeforeTheBuildJoinsOnceItIsBuilt) {
  NavScene s(/*build=*/false);
  NavMeshAgent& agent = s.SpawnAgent(OnFloor(-4.0f, 1.0f));
  EXPECT_FALSE(agent.isOnNavMesh());
  // Refused while there is no mesh, so the test sets the destination again after the build.
  EXPECT_FALSE(agent.SetDestination(OnFloor(4.0f, 1.0f)));
  s.Run(0.5f);
  EXPECT_EQ(agent.transform().position(), OnFloor(-4.0f, 1.0f));
  ASSERT_TRUE(s.nav.Build(SmallFloor()));
  // No frame has run since Build, so the waiting agent must join within that call.
  EXPECT_TRUE(agent.isOnNavMesh());
  ASSERT_TRUE(agent.SetDestination(OnFloor(4.0f, 1.0f)));
  EXPECT_TRUE(s.RunUntil([&] { return !agent.hasPath(); }, 10.0f));
}

TEST(NavAgentLifecycle, AgentFarFromTheMeshReportsOnceAndJoinsWhenBroughtNear) {
  NavScene s;
  // Capturing starts before the spawn so that a message logged while spawning is counted too.
  LogCapture log;
  NavMeshAgent& agent = s.SpawnAgent(OnFloor(100.0f, 0.0f), "stray");
  s.Run(0.5f);
  EXPECT_FALSE(agent.isOnNavMesh());
  // Half a second covers many frames; a failed try in each must not repeat the message.
  EXPECT_EQ(log.Count("NavMeshAgent \"stray\": no navigable point"), 1u);
  agent.transform().setPosition(OnFloor(1.0f, 1.0f));
  // One frame is enough: the agent notices by itself that it now stands near the mesh.
  s.scene.Step(kFrame);
  EXPECT_TRUE(agent.isOnNavMesh());
}

TEST(NavAgentLifecycle, DisabledAgentStandsAndResumesItsPathWhenEnabled) {
  struct Case {
    const char* how;
    // A plain function pointer is enough because the lambdas below capture nothing. Both ways of
    // switching off must give the same results.
    void (*set)(NavMeshAgent&, bool);
  };
  const Case cases[] = {
      {"component", [](NavMeshAgent& a, bool on) { a.setEnabled(on); }},
      {"object", [](NavMeshAgent& a, bool on) { a.gameObject().SetActive(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    NavScene s;
    NavMeshAgent& agent = s.SpawnAgent(OnFloor(-10.0f, 0.0f));
    const Vec3 goal = OnFloor(10.0f, 0.0f);
    ASSERT_TRUE(agent.SetDestination(goal));
    s.Run(1.0f);
    c.set(agent, false);
    // Leaving takes effect inside the call, before another frame runs.
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_EQ(s.nav.agentCount(), 0);
    EXPECT_EQ(agent.velocity(), Vec3{});
    const Vec3 held = agent.transform().position();
    s.Run(1.0f);
    EXPECT_EQ(agent.transform().position(), held);

    c.set(agent, true);
    EXPECT_TRUE(agent.isOnNavMesh());
    // The destination is not set again; the path must have been kept while the agent was out of
    // the crowd.
    EXPECT_TRUE(agent.hasPath());
    s.Run(0.5f);
    EXPECT_GT(agent.transform().position().x, held.x + 0.3f);
    ASSERT_TRUE(s.RunUntil([&] { return !agent.hasPath(); }, 20.0f));
    // Gives any motion left after the path ends time to settle before the distance is measured.
    s.Run(1.0f);
    EXPECT_LT(Horizontal(goal - agent.transform().position()), 0.1f);
  }
}

TEST(NavAgentLifecycle, DestroyedAgentFreesItsPlaceInTheCrowd) {
  NavScene s(/*build=*/false);
  NavMeshSettings settings = SmallFloor();
  // Room for two, so the third agent spawned has to wait.
  settings.maxAgents = 2;
  ASSERT_TRUE(s.nav.Build(settings));
  NavMeshAgent& first = s.SpawnAgent(OnFloor(-2.0f, 0.0f), "first");
  s.SpawnAgent(OnFloor(0.0f, 0.0f), "second");
  LogCapture log;
  NavMeshAgent& third = s.SpawnAgent(OnFloor(2.0f, 0.0f), "third");
  EXPECT_FALSE(third.isOnNavMesh());
  s.Run(0.2f);
  EXPECT_EQ(log.Count("NavMeshAgent \"third\": the crowd is full (2 agents)"), 1u);

  s.scene.Destroy(first.gameObject());
  // This single frame must both complete the removal and let the waiting agent in. The count stays
  // at 2 because one left and one joined. The reference first must not be used from here on.
  s.scene.Step(kFrame);
  EXPECT_TRUE(third.isOnNavMesh());
  EXPECT_EQ(s.nav.agentCount(), 2);
}

TEST(NavAgentLifecycle, SceneWithoutNavigationSaysSoOnce) {
  Scene scene;
  LogCapture log;
  GameObject& object = scene.CreateObject("lost");
  // The error is logged while the component is being added, so the capture has to exist already.
  NavMeshAgent& agent = object.AddComponent<NavMeshAgent>();
  EXPECT_TRUE(log.Contains("NavMeshAgent \"lost\": the scene has no NavMeshSystem"));
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({1.0f, 0.0f, 1.0f}));
  EXPECT_FALSE(agent.Warp({1.0f, 0.0f, 1.0f}));
  agent.setVelocity({1.0f, 0.0f, 0.0f});
  scene.Step(kFrame);
  EXPECT_EQ(object.transform().position(), Vec3{});
  // The refused calls and the frame above add no errors of their own.
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(NavAgentLifecycle, WarpPlacesTheAgentAndEndsItsPath) {
  NavScene s;
  NavMeshAgent& agent = s.SpawnAgent(OnFloor(-10.0f, 0.0f));
  ASSERT_TRUE(agent.SetDestination(OnFloor(10.0f, 0.0f)));
  s.Run(1.0f);
  const Vec3 before = agent.transform().position();

  // The point is far off the mesh. A refused Warp must change nothing, so the agent keeps its
  // place and its path.
  EXPECT_FALSE(agent.Warp(OnFloor(200.0f, 0.0f)));
  EXPECT_EQ(agent.transform().position(), before);
  EXPECT_TRUE(agent.hasPath());

  ASSERT_TRUE(agent.Warp(OnFloor(-15.0f, 15.0f) + Vec3{0, 1.0f, 0}));
  EXPECT_TRUE(Near(agent.transform().position(), OnFloor(-15.0f, 15.0f), kHeightTolerance));
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.velocity(), Vec3{});
  // Had the old destination survived, the agent would walk away from here during this second.
  s.Run(1.0f);
  EXPECT_TRUE(Near(agent.transform().position(), OnFloor(-15.0f, 15.0f), kHeightTolerance));

  // A disabled agent is placed too, and joins there when enabled.
  agent.setEnabled(false);
  // Warp moves a disabled agent without putting it into the crowd. Enabling it must then start
  // from the new place, not from where it left.
  ASSERT_TRUE(agent.Warp(OnFloor(5.0f, 5.0f)));
  EXPECT_FALSE(agent.isOnNavMesh());
  agent.setEnabled(true);
  EXPECT_TRUE(Near(agent.transform().position(), OnFloor(5.0f, 5.0f), kHeightTolerance));
}

TEST(NavAgentLifecycle, RebuildKeepsAgentsAndTheirDestinations) {
  NavScene s;
  NavMeshAgent& agent = s.SpawnAgent(OnFloor(-10.0f, 0.0f));
  const Vec3 goal = OnFloor(10.0f, 0.0f);
  ASSERT_TRUE(agent.SetDestination(goal));
  s.Run(1.0f);
  // Builds again while the agent is walking. It must be back on the mesh with its path when the
  // call returns, and the run below shows that the path still leads to the goal.
  ASSERT_TRUE(s.nav.Build(SmallFloor()));
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_TRUE(agent.hasPath());
  ASSERT_TRUE(s.RunUntil([&] { return !agent.hasPath(); }, 20.0f));
  s.Run(1.0f);
  EXPECT_LT(Horizontal(goal - agent.transform().position()), 0.1f);
}

}  // namespace
}  // namespace fc::testing
