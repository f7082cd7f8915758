// Damped floats: SetFloat with a damping time moves the value like a
// critically damped spring (the engines' smooth-damp), carrying a velocity
// per parameter between calls.

#include <gtest/gtest.h>

#include <cmath>

#include "animator_test_bed.h"

namespace fc {
namespace {

using testing::AnimatorTestBed;
using testing::Param;
using testing::State;

class DampedFloat : public ::testing::Test {
 protected:
  DampedFloat() {
    AnimatorController c;
    c.parameters = {Param("VelocityZ", AnimatorParameterType::Float), Param("VelocityX", AnimatorParameterType::Float)};
    c.states = {State("Idle", 1.0f)};
    c.defaultState = "Idle";
    bed.Use(c);
  }
  Animator& animator() { return bed.animator; }
  AnimatorTestBed bed;
};

// Remaining fraction of the way of a critically damped spring with
// smoothing time T after t seconds, starting at rest: (1 + wt) e^-wt, w = 2/T.
float SpringRemainder(float t, float smoothTime) {
  const float wt = 2.0f * t / smoothTime;
  return (1.0f + wt) * std::exp(-wt);
}

TEST_F(DampedFloat, ApproachesAConstantTargetMonotonicallyWithoutOvershoot) {
  const float smoothTime = 0.2f;
  const float dt = 0.01f;
  float previous = animator().GetFloat("VelocityZ");
  for (int step = 1; step <= 100; ++step) {  // five smoothing times
    animator().SetFloat("VelocityZ", 1.0f, smoothTime, dt);
    const float value = animator().GetFloat("VelocityZ");
    ASSERT_GE(value, previous) << "step " << step;
    ASSERT_LE(value, 1.0f) << "step " << step;
    previous = value;
    if (step == 20) {
      // After one smoothing time the spring has covered about 59%; an
      // exponential of the same time constant would be at 63%, a linear
      // move at 100%.
      EXPECT_NEAR(1.0f - value, SpringRemainder(0.2f, smoothTime), 0.02f);
    }
  }
  EXPECT_GT(previous, 0.99f) << "within 1% after five smoothing times";
}

TEST_F(DampedFloat, FollowsTheSpringCurveWhateverTheStepLength) {
  // The same half second in steps of 0.005 s and of 0.05 s ends in the same place.
  for (const float dt : {0.005f, 0.02f, 0.05f}) {
    animator().SetFloat("VelocityX", -2.0f);
    const int steps = static_cast<int>(std::lround(0.5f / dt));
    for (int i = 0; i < steps; ++i) animator().SetFloat("VelocityX", 2.0f, 0.25f, dt);
    const float remainder = (2.0f - animator().GetFloat("VelocityX")) / 4.0f;
    EXPECT_NEAR(remainder, SpringRemainder(0.5f, 0.25f), 0.01f) << "dt " << dt;
  }
}

TEST_F(DampedFloat, KeepsItsVelocityBetweenCallsAndPerParameter) {
  for (int i = 0; i < 10; ++i) animator().SetFloat("VelocityZ", 1.0f, 0.5f, 0.02f);
  animator().SetFloat("VelocityX", 0.2f);
  const float before = animator().GetFloat("VelocityZ");
  // Aiming at the value it already has, the moving spring carries on a bit.
  animator().SetFloat("VelocityZ", before, 0.5f, 0.02f);
  EXPECT_GT(animator().GetFloat("VelocityZ"), before);
  // A plain set stops the motion: the next damped call towards the same value stays put.
  animator().SetFloat("VelocityZ", 0.5f);
  animator().SetFloat("VelocityZ", 0.5f, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(animator().GetFloat("VelocityZ"), 0.5f);
  EXPECT_FLOAT_EQ(animator().GetFloat("VelocityX"), 0.2f) << "the other parameter is untouched";
}

TEST_F(DampedFloat, ATargetReachedFromEitherSideIsNotPassed) {
  animator().SetFloat("VelocityZ", 1.0f);
  for (int i = 0; i < 200; ++i) {
    animator().SetFloat("VelocityZ", -0.5f, 0.05f, 0.02f);
    ASSERT_GE(animator().GetFloat("VelocityZ"), -0.5f) << "step " << i;
  }
  EXPECT_NEAR(animator().GetFloat("VelocityZ"), -0.5f, 1e-4f);
}

TEST_F(DampedFloat, AFastValueAimedJustAheadStopsOnTheTargetInsteadOfPassingIt) {
  for (int i = 0; i < 10; ++i) animator().SetFloat("VelocityZ", 1.0f, 0.5f, 0.02f);
  const float target = animator().GetFloat("VelocityZ") + 0.001f;
  animator().SetFloat("VelocityZ", target, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(animator().GetFloat("VelocityZ"), target);
  animator().SetFloat("VelocityZ", target, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(animator().GetFloat("VelocityZ"), target) << "and stays there: the velocity was spent";
}

TEST_F(DampedFloat, ZeroDampTimeJumpsAndZeroDeltaTimeHolds) {
  animator().SetFloat("VelocityZ", 0.7f, 0.0f, 0.02f);
  EXPECT_FLOAT_EQ(animator().GetFloat("VelocityZ"), 0.7f);
  animator().SetFloat("VelocityZ", -1.0f, 0.3f, 0.0f);
  EXPECT_FLOAT_EQ(animator().GetFloat("VelocityZ"), 0.7f);
  // The engine's own use: a 0.01 s damping over a 0.02 s physics step
  // covers most of the way at once.
  animator().SetFloat("VelocityZ", 0.0f, 0.01f, 0.02f);
  EXPECT_LT(std::fabs(animator().GetFloat("VelocityZ")), 0.7f * 0.3f);
}

}  // namespace
}  // namespace fc
