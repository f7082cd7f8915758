// Simulation spaces: which object's moves carry the particles along, where
// a moving emitter leaves its particles, and which way gravity pulls.

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/near.h"
#include "platform/particles/particle_fixture.h"

namespace fc {
namespace {

using fc::testing::kParticleFrame;
using fc::testing::Near;
using fc::testing::ParticleScene;
using fc::testing::Quiet;

// Moves, turns, pauses and stops emitters and checks where their particles end up in the world.
// Particle positions are held in the emitter's simulation frame, so they are converted through
// simulationFrame before they are compared, and one kind of expected value then serves local,
// world and custom space alike. The usual course is to emit, change a transform, run further steps
// and compare. Expected places are worked out from the transforms set in the test and, where
// particles differ in age, from the age of each.
Vec3 WorldOf(const ParticleSystem& ps, const Particle& p) { return ps.simulationFrame().PointToWorld(p.position); }

TEST(ParticleSpace, TheSimulationSpaceDecidesWhichMovesCarryParticles) {
  const struct {
    const char* name;
    SimulationSpace space;
    // Where the particle should be once the emitter has moved and the anchor has not. Only the
    // local one follows.
    Vec3 afterEmitterMoves;
    // Where it should be after both moves. Only the custom one follows the anchor, by 3 along z.
    Vec3 afterAnchorMoves;
  } cases[] = {
      // Born at the emitter at (1, 0, 0); the emitter goes to (6, 0, 0),
      // then the anchor to (0, 0, 3).
      {"local", SimulationSpace::Local, {6, 0, 0}, {6, 0, 0}},
      {"world", SimulationSpace::World, {1, 0, 0}, {1, 0, 0}},
      {"custom", SimulationSpace::Custom, {1, 0, 0}, {1, 0, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleScene s;
    GameObject& anchor = s.scene.CreateObject("anchor");
    auto& ps = s.AddEmitter([&](ParticleSystem& e) {
      Quiet(e);
      e.main().simulationSpace = c.space;
      // Set in every row, so the local and world rows also show that the anchor has no effect
      // unless the space is Custom.
      e.main().customSimulationSpace = &anchor.transform();
      e.emission().bursts = {{0.0f, 1}};
    });
    ps.transform().setPosition({1, 0, 0});
    s.Run(kParticleFrame);
    ASSERT_EQ(ps.particleCount(), 1);
    EXPECT_TRUE(Near(WorldOf(ps, ps.particles()[0]), {1, 0, 0}));

    ps.transform().setPosition({6, 0, 0});
    s.Run(kParticleFrame);
    EXPECT_TRUE(Near(WorldOf(ps, ps.particles()[0]), c.afterEmitterMoves));
    anchor.transform().setPosition({0, 0, 3});
    s.Run(kParticleFrame);
    EXPECT_TRUE(Near(WorldOf(ps, ps.particles()[0]), c.afterAnchorMoves));
  }
}

// A world-space emitter emits along its rotation at the moment of
// emission: turned between emissions (itself or through its parent, with
// steps that emit nothing in between), the next particle flies the new way.
TEST(ParticleSpace, AWorldSpaceEmitterEmitsAlongItsRotationAtEachEmission) {
  const struct {
    const char* name;
    bool turnParent;
  } cases[] = {{"the emitter turned", false}, {"its parent turned", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleScene s;
    GameObject& parent = s.scene.CreateObject("holder");
    auto& ps = s.AddEmitter(
        [](ParticleSystem& e) {
          Quiet(e);
          e.main().simulationSpace = SimulationSpace::World;
          e.main().startSpeed = MinMaxCurve::Constant(2.0f);
          // Bursts fall at 0 and 0.5 seconds. The first frame and the 0.2 seconds after it stay
          // short of the second burst, and the last 0.3 seconds cross it once, which gives two
          // particles.
          e.main().duration = 0.5f;
          e.emission().bursts = {{0.0f, 1}};
        },
        &parent.transform());
    s.Run(kParticleFrame);
    ASSERT_EQ(ps.particleCount(), 1);
    EXPECT_TRUE(Near(ps.particles()[0].velocity, {0, 2, 0})) << "up the emitter's +y";
    s.Run(0.2f);  // steps that emit nothing
    // Turning the parent leaves the emitter's own local rotation as it was, so that row passes
    // only if emission uses the rotation in the world.
    Transform& turned = c.turnParent ? parent.transform() : ps.transform();
    turned.setRotation(Quat::Euler(0.0f, 0.0f, -90.0f));  // +y now points along +x
    s.Run(0.3f);                                          // the next cycle's burst
    ASSERT_EQ(ps.particleCount(), 2);
    int alongX = 0;
    // Counts matches, so the order of the particles does not matter. Exactly one match also shows
    // that the first particle kept its old direction.
    for (const Particle& p : ps.particles()) alongX += Near(p.velocity, {2, 0, 0}) ? 1 : 0;
    EXPECT_EQ(alongX, 1) << "the second particle flies along the new +y";
  }
}

TEST(ParticleSpace, LocalParticlesTurnWithTheEmitter) {
  ParticleScene s;
  auto& ps = s.AddEmitter([](ParticleSystem& e) {
    Quiet(e);
    e.main().startSpeed = MinMaxCurve::Constant(1.0f);
    e.emission().bursts = {{0.0f, 1}};
  });
  ps.transform().setPosition({2, 0, 0});
  s.Run(1.0f);
  // Holds the particle still, so the turn below is all that moves it.
  ps.Pause();
  ASSERT_EQ(ps.particleCount(), 1);
  const Particle& p = ps.particles()[0];
  // One second at speed 1 carries it one unit up from the emitter at (2, 0, 0).
  EXPECT_TRUE(Near(WorldOf(ps, p), {2, 1, 0}, 1e-3f));

  // A quarter turn about z tips the emitter's up towards -x.
  ps.transform().setEulerAngles({0, 0, 90});
  EXPECT_TRUE(Near(ps.transform().up(), {-1, 0, 0}));
  // The offset (0, 1, 0) turns into (-1, 0, 0), and added to the emitter's (2, 0, 0) it gives (1,
  // 0, 0).
  EXPECT_TRUE(Near(WorldOf(ps, p), {1, 0, 0}, 1e-3f));
}

TEST(ParticleSpace, GravityPullsTowardsWorldDownInEverySpace) {
  // Emitting, and with the emission over (a short cycle that does not
  // loop, or a stop) while the particle lives on.
  const struct {
    const char* name;
    SimulationSpace space;
    bool cycleEnds;
    bool stopped;
  } cases[] = {{"local", SimulationSpace::Local, false, false},
               {"world", SimulationSpace::World, false, false},
               {"local, its cycle over", SimulationSpace::Local, true, false},
               {"world, its cycle over", SimulationSpace::World, true, false},
               {"local, stopped", SimulationSpace::Local, false, true},
               {"world, stopped", SimulationSpace::World, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleScene s;
    auto& ps = s.AddEmitter([&](ParticleSystem& e) {
      Quiet(e);
      e.main().simulationSpace = c.space;
      e.main().gravityModifier = 0.5f;
      e.emission().bursts = {{0.0f, 1}};
      if (c.cycleEnds) {
        e.main().loop = false;
        // The cycle ends a tenth of the way into the 1 second run, so gravity has to go on working
        // after emission is over.
        e.main().duration = 0.1f;
      }
    });
    // Upside down and off to the side.
    ps.transform().setPosition({0, 10, 0});
    // Local down now points up in the world. Gravity applied along the emitter's own axes would
    // lift the particle, so the local rows need the pull turned into the emitter's frame.
    ps.transform().setEulerAngles({180, 0, 0});
    if (c.stopped) {
      // Lets the burst fire before the stop, so there is a particle left to watch.
      s.Run(kParticleFrame);
      ps.Stop();
    }
    s.Run(1.0f);
    ASSERT_EQ(ps.particleCount(), 1);
    const Particle& p = ps.particles()[0];
    const ParticleFrame frame = ps.simulationFrame();
    // Velocity is held in the simulation frame and is turned to the world before comparing. Its
    // size is half of kGravity times the particle's age, with no sideways part.
    EXPECT_TRUE(Near(frame.DirectionToWorld(p.velocity), {0, -0.5f * ParticleSystem::kGravity * p.age, 0}, 1e-3f));
    // Semi-implicit steps land within a frame's worth of the exact fall.
    const float fall = 0.5f * 0.5f * ParticleSystem::kGravity * p.age * p.age;
    EXPECT_NEAR(frame.PointToWorld(p.position).y, 10.0f - fall, 0.05f);
  }
}

TEST(ParticleSpace, AMovingWorldSpaceEmitterLaysItsParticlesAlongItsPath) {
  const struct {
    const char* name;
    SimulationSpace space;
    bool trail;
  } cases[] = {{"world", SimulationSpace::World, true}, {"local", SimulationSpace::Local, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleScene s;
    auto& ps = s.AddEmitter([&](ParticleSystem& e) {
      Quiet(e);
      e.main().simulationSpace = c.space;
      e.emission().rateOverTime = 600.0f;
    });
    // Gives the emitter a step at the origin to move away from. The particles of that step are
    // cleared, so only those born during the move are measured.
    s.Run(kParticleFrame);
    ps.Clear();
    ps.transform().setPosition({0.6f, 0, 0});
    s.Run(kParticleFrame);
    // 600 per second over one frame of a sixtieth of a second.
    ASSERT_EQ(ps.particleCount(), 10);
    for (const Particle& p : ps.particles()) {
      // In world space a particle of age 0 was born at the end of the move, at 0.6, one half a
      // frame old at 0.3, and one a full frame old at 0. Local particles are all carried along to
      // 0.6.
      const float expectedX = c.trail ? 0.6f * (1.0f - p.age / kParticleFrame) : 0.6f;
      EXPECT_NEAR(WorldOf(ps, p).x, expectedX, 1e-4f);
    }
  }
}

TEST(ParticleSpace, AnEmitterMovedWhileNotPlayingLeavesNoTrailAcrossTheGap) {
  const struct {
    const char* name;
    bool pause;  // else stop
  } cases[] = {{"resumed after a pause", true}, {"played again after a stop", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleScene s;
    auto& ps = s.AddEmitter([](ParticleSystem& e) {
      Quiet(e);
      e.main().simulationSpace = SimulationSpace::World;
      e.emission().rateOverTime = 600.0f;
    });
    s.Run(kParticleFrame);
    if (c.pause) {
      ps.Pause();
    } else {
      ps.Stop();
    }
    // A step goes by while the emitter is not playing, and the move comes after it, still before
    // Play.
    s.Run(kParticleFrame);
    ps.Clear();
    ps.transform().setPosition({5, 0, 0});
    ps.Play();
    s.Run(kParticleFrame);
    ASSERT_EQ(ps.particleCount(), 10);
    // Had the jump been treated as motion within the frame, the particles would be strewn between
    // x = 0 and x = 5, as in the world row of the moving emitter test.
    for (const Particle& p : ps.particles()) EXPECT_TRUE(Near(WorldOf(ps, p), {5, 0, 0}));
  }
}

TEST(ParticleSpace, CustomSpaceWithoutATransformFallsBackToLocalAndSaysSoOnce) {
  LogCapture log;
  ParticleScene s;
  auto& ps = s.AddEmitter([](ParticleSystem& e) {
    Quiet(e);
    e.main().simulationSpace = SimulationSpace::Custom;
    e.emission().bursts = {{0.0f, 1}};
  });
  // Long enough for many steps, so a message repeated at each step would show in the counts below.
  s.Run(0.5f);
  ASSERT_EQ(ps.particleCount(), 1);
  ps.transform().setPosition({4, 0, 0});
  s.Run(kParticleFrame);
  // The particle follows the emitter to its new place as a local one does. Under world space it
  // would have stayed at the origin.
  EXPECT_TRUE(Near(WorldOf(ps, ps.particles()[0]), {4, 0, 0}));
  EXPECT_EQ(log.Count("customSimulationSpace is not set"), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace fc
