// Which clock an emitter runs on, and how the life of its object (enabled,
// active, re-activated) starts and stops it.

#include <gtest/gtest.h>

#include "platform/particles/particle_fixture.h"

namespace fc {
namespace {

using fc::testing::kParticleFrame;
using fc::testing::ParticleScene;
using fc::testing::Quiet;

// The cases here build a fresh ParticleScene, set the emitter up through Steady inside the
// AddEmitter callback, and step it with Run. Steady turns the silent, motionless emitter that
// Quiet leaves into one whose count, time and positions all change with each second simulated, so
// a stopped clock shows in each of them. The later tests switch the object, its parent or the
// component off and on, and read the state before and after a few frames.
void Steady(ParticleSystem& e) {
  Quiet(e);
  // Quiet leaves the speed at zero, which would make a held particle and a simulated one look the
  // same in a position check.
  e.main().startSpeed = MinMaxCurve::Constant(1.0f);
  e.emission().rateOverTime = 20.0f;
}

TEST(ParticleClock, TimeScaleZeroHoldsScaledEmittersAndNotUnscaledOnes) {
  const struct {
    bool unscaled;
    bool advances;
  } cases[] = {{false, false}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unscaled ? "unscaled" : "scaled");
    ParticleScene s;
    auto& ps = s.AddEmitter([&](ParticleSystem& e) {
      Steady(e);
      e.main().useUnscaledTime = c.unscaled;
    });
    s.Run(1.0f);
    const int count = ps.particleCount();
    const float time = ps.time();
    // Index 0 is valid because a second at 20 per second has emitted by now, and with lifetimes of
    // 100 s nothing has died.
    const Vec3 first = ps.particles()[0].position;
    s.scene.time().setTimeScale(0.0f);
    s.Run(1.0f);
    EXPECT_EQ(ps.particleCount() > count, c.advances);
    // The gain should be a full second; 0.9 leaves room for rounding. time() is the position
    // within the cycle, so this also needs a cycle that does not wrap during the two seconds.
    EXPECT_EQ(ps.time() > time + 0.9f, c.advances);
    EXPECT_EQ(ps.particles()[0].position != first, c.advances);
    EXPECT_TRUE(ps.isPlaying());
  }
}

TEST(ParticleClock, TheTimeScaleSpeedsUpAndSlowsDownScaledEmitters) {
  const struct {
    float scale;
    bool unscaled;
    float expectedTime;
  } cases[] = {{0.5f, false, 0.5f}, {2.0f, false, 2.0f}, {2.0f, true, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "scale " << c.scale << (c.unscaled ? " unscaled" : ""));
    ParticleScene s;
    auto& ps = s.AddEmitter([&](ParticleSystem& e) {
      Steady(e);
      e.main().useUnscaledTime = c.unscaled;
    });
    // Set before the first frame, so the whole run has one scale.
    s.scene.time().setTimeScale(c.scale);
    s.Run(1.0f);
    EXPECT_NEAR(ps.time(), c.expectedTime, 1e-3f);
    // At scale 0.5 that is 10 particles and at scale 2 it is 40, while the unscaled emitter makes
    // 20 whatever the scale.
    EXPECT_NEAR(ps.particleCount(), 20.0f * c.expectedTime, 1.0f);
  }
}

TEST(ParticleClock, PlayOnAwakeDecidesWhetherANewEmitterStarts) {
  const struct {
    bool playOnAwake;
    bool playing;
  } cases[] = {{true, true}, {false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.playOnAwake ? "playOnAwake" : "no playOnAwake");
    ParticleScene s;
    auto& ps = s.AddEmitter([&](ParticleSystem& e) {
      Steady(e);
      e.main().playOnAwake = c.playOnAwake;
    });
    // Checked before any frame: playOnAwake has already acted by the time AddEmitter returns, when
    // its build scope closes.
    EXPECT_EQ(ps.isPlaying(), c.playing);
    EXPECT_EQ(ps.isStopped(), !c.playing);
    s.Run(1.0f);
    EXPECT_EQ(ps.particleCount() > 0, c.playing);
    EXPECT_EQ(ps.IsAlive(), c.playing);
  }
}

TEST(ParticleClock, LeavingTheActiveHierarchyStopsAndClearsAndComingBackPlaysOnAwake) {
  enum class Off { Object, Parent, Component };
  const struct {
    const char* name;
    Off how;
    bool playOnAwake;
  } cases[] = {
      {"object, play on awake", Off::Object, true},
      {"object, no play on awake", Off::Object, false},
      {"parent", Off::Parent, true},
      {"component", Off::Component, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleScene s;
    GameObject& parent = s.scene.CreateObject("parent");
    auto& ps = s.AddEmitter(
        [&](ParticleSystem& e) {
          Steady(e);
          e.main().playOnAwake = c.playOnAwake;
        },
        &parent.transform());
    // Gets the case without playOnAwake going; for the others, already playing, it changes
    // nothing.
    ps.Play();
    s.Run(1.0f);
    // Without live particles the check for a cleared list below would pass for nothing.
    ASSERT_GT(ps.particleCount(), 10);
    auto setOn = [&](bool on) {
      switch (c.how) {
        case Off::Object:
          ps.gameObject().SetActive(on);
          break;
        case Off::Parent:
          parent.SetActive(on);
          break;
        case Off::Component:
          ps.setEnabled(on);
          break;
      }
    };

    setOn(false);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isStopped());
    EXPECT_FALSE(ps.IsAlive());
    // Not simulated while off, even when told to play.
    ps.Play();
    s.Run(1.0f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_EQ(ps.time(), 0.0f);
    // Takes back the Play given while off, so that what happens on return depends on playOnAwake
    // alone.
    ps.Stop();

    setOn(true);
    EXPECT_EQ(ps.isPlaying(), c.playOnAwake);
    s.Run(0.5f);
    EXPECT_EQ(ps.particleCount() > 0, c.playOnAwake);
    if (c.playOnAwake) {
      // Counted from zero again, not on from the second played before the switch.
      EXPECT_NEAR(ps.time(), 0.5f, 1e-3f);
    }
  }
}

TEST(ParticleClock, SwitchingAnObjectOffAndOnRestartsItsEmitter) {
  ParticleScene s;
  auto& ps = s.AddEmitter([](ParticleSystem& e) {
    Quiet(e);
    e.main().duration = 1.0f;
    e.main().loop = false;
    e.emission().bursts = {{0.0f, 4}};
  });
  // The cycle ends at 1 s, but the four burst particles live on for 100 s.
  s.Run(2.0f);
  ASSERT_EQ(ps.particleCount(), 4);
  ASSERT_FALSE(ps.isEmitting());
  ps.gameObject().SetActive(false);
  // No frame runs between off and on, so the restart cannot depend on the emitter being stepped
  // while inactive.
  ps.gameObject().SetActive(true);
  s.Run(kParticleFrame);
  EXPECT_TRUE(ps.isEmitting());
  EXPECT_EQ(ps.particleCount(), 4);
  // The count is 4 before and after, so only the ages show that these are new particles from a
  // second burst.
  for (const Particle& p : ps.particles()) EXPECT_LE(p.age, kParticleFrame);
}

}  // namespace
}  // namespace fc
