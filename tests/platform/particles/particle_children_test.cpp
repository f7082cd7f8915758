// The controls with and without children: an emitter's children are the
// emitters on its descendant objects that are active in the hierarchy.

#include <gtest/gtest.h>

#include <string>

#include "platform/particles/particle_fixture.h"

namespace fc {
namespace {

using fc::testing::ParticleScene;
using fc::testing::Quiet;

// Builds a small tree of steady emitters, 20 particles a second each and none playing at the
// start, and calls Play, Pause, Stop, Clear and IsAlive with and without children. States()
// condenses the four emitters into one string, so a table row can show at a glance which of them a
// call reached. The inactive sleeper is the counterexample: calls on the root must pass it by.
void Steady(ParticleSystem& e) {
  Quiet(e);
  e.main().playOnAwake = false;
  e.emission().rateOverTime = 20.0f;
}

// root -> child -> grandchild, and an inactive second child of the root.
class ParticleChildrenTest : public ::testing::Test {
 protected:
  // Runs after the emitters below have been created. The sleeper can only be switched off once it
  // exists, and the step lets the scene take in the new tree; nothing starts, because playOnAwake
  // is off.
  ParticleChildrenTest() {
    sleeper_.gameObject().SetActive(false);
    s_.scene.Step(fc::testing::kParticleFrame);
  }

  // "P" playing, "A" paused, "S" stopped, per emitter: root, child,
  // grandchild, inactive child.
  std::string States() const {
    std::string out;
    for (const ParticleSystem* e : {&root_, &child_, &grandchild_, &sleeper_}) {
      // A question mark stands for an emitter that reports none of the three states, which then
      // fails the comparison visibly.
      out += e->isPlaying() ? 'P' : (e->isPaused() ? 'A' : (e->isStopped() ? 'S' : '?'));
    }
    return out;
  }
  // Leaves out the sleeper, which is expected to hold no particles.
  int Count() const { return root_.particleCount() + child_.particleCount() + grandchild_.particleCount(); }

  ParticleScene s_;
  // The order matters: members are initialised from top to bottom, and each child needs its
  // parent's transform.
  ParticleSystem& root_ = s_.AddEmitter(Steady, nullptr, "root");
  ParticleSystem& child_ = s_.AddEmitter(Steady, &root_.transform(), "child");
  ParticleSystem& grandchild_ = s_.AddEmitter(Steady, &child_.transform(), "grandchild");
  ParticleSystem& sleeper_ = s_.AddEmitter(Steady, &root_.transform(), "sleeper");
};

TEST_F(ParticleChildrenTest, ControlsReachDescendantsOnlyWithChildren) {
  enum class Op { Play, Pause, Stop, StopAndClear, Clear };
  const struct {
    const char* name;
    bool playAllFirst;
    Op op;
    bool withChildren;
    const char* expected;
    bool childParticlesLeft;
  } cases[] = {
      {"play with children", false, Op::Play, true, "PPPS", false},
      {"play alone", false, Op::Play, false, "PSSS", false},
      {"pause with children", true, Op::Pause, true, "AAAS", true},
      {"pause alone", true, Op::Pause, false, "APPS", true},
      {"stop with children", true, Op::Stop, true, "SSSS", true},
      {"stop alone", true, Op::Stop, false, "SPPS", true},
      {"stop and clear with children", true, Op::StopAndClear, true, "SSSS", false},
      {"stop and clear alone", true, Op::StopAndClear, false, "SPPS", true},
      {"clear with children", true, Op::Clear, true, "PPPS", false},
      {"clear alone", true, Op::Clear, false, "PPPS", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one fixture, so the tree is first brought back to stopped and empty. The
    // reset goes through the children too, or particles of the last row would count in the next.
    root_.Stop(true, StopBehavior::StopEmittingAndClear);
    if (c.playAllFirst) {
      root_.Play(true);
      s_.Run(0.5f);
      // At 20 a second, half a second gives about 10 particles; without any, the rows that expect
      // an empty child would prove nothing.
      ASSERT_GT(child_.particleCount(), 0);
    }
    switch (c.op) {
      case Op::Play:
        root_.Play(c.withChildren);
        break;
      case Op::Pause:
        root_.Pause(c.withChildren);
        break;
      case Op::Stop:
        root_.Stop(c.withChildren);
        break;
      case Op::StopAndClear:
        root_.Stop(c.withChildren, StopBehavior::StopEmittingAndClear);
        break;
      case Op::Clear:
        root_.Clear(c.withChildren);
        break;
    }
    // No frame runs between the call and these checks. That is why "clear with children" can show
    // playing emitters with no particles: the next step would emit again.
    EXPECT_EQ(States(), c.expected);
    EXPECT_EQ(child_.particleCount() > 0, c.childParticlesLeft);
    EXPECT_EQ(grandchild_.particleCount() > 0, c.childParticlesLeft);
    EXPECT_EQ(sleeper_.particleCount(), 0);
  }
}

TEST_F(ParticleChildrenTest, PlayWithChildrenMakesTheWholeTreeEmit) {
  root_.Play(true);
  s_.Run(1.0f);
  EXPECT_NEAR(root_.particleCount(), 20, 1);
  EXPECT_NEAR(child_.particleCount(), 20, 1);
  EXPECT_NEAR(grandchild_.particleCount(), 20, 1);
  EXPECT_EQ(sleeper_.particleCount(), 0);
}

TEST_F(ParticleChildrenTest, IsAliveWithChildrenLooksAtTheWholeTree) {
  // Only the grandchild is alive.
  grandchild_.Play(false);
  // No frame has run yet, so playing alone counts as alive, before the first particle.
  EXPECT_TRUE(root_.IsAlive(true));
  EXPECT_FALSE(root_.IsAlive(false));
  EXPECT_TRUE(child_.IsAlive(true));

  // A playing emitter under an inactive object does not count.
  grandchild_.Stop(false, StopBehavior::StopEmittingAndClear);
  sleeper_.Play(false);
  EXPECT_TRUE(sleeper_.IsAlive(false));
  // The sleeper is alive when asked itself, but the root skips it because its object is inactive.
  EXPECT_FALSE(root_.IsAlive(true));

  // Particles left after a stop keep the tree alive until they die.
  grandchild_.Play(false);
  s_.Run(0.5f);
  root_.Stop(true);
  EXPECT_TRUE(root_.IsAlive(true));
  // The root was not started in this test, so only the grandchild's leftover particles answer for
  // the tree.
  EXPECT_FALSE(root_.IsAlive(false));
  grandchild_.Clear(false);
  EXPECT_FALSE(root_.IsAlive(true));
}

TEST_F(ParticleChildrenTest, PauseWithChildrenFreezesTheTreeAndPlayResumesIt) {
  root_.Play(true);
  s_.Run(0.5f);
  root_.Pause(true);
  const int before = Count();
  s_.Run(1.0f);
  // Neither births nor deaths during a full second of frames.
  EXPECT_EQ(Count(), before);
  EXPECT_TRUE(root_.IsAlive(true));
  root_.Play(true);
  s_.Run(0.5f);
  // Three emitters at 20 a second add 30 in half a second, with a margin of one particle per
  // emitter. Counting on from before shows that Play resumes and does not start over.
  EXPECT_NEAR(Count(), before + 30, 3);
}

}  // namespace
}  // namespace fc
