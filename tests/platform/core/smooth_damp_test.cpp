// Smooth-damp as a critically damped spring: it reaches a still target,
// never passes it after a step input, carries its velocity state between
// calls, and the vector form behaves like the scalar one on each axis.

#include "platform/core/smooth_damp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fc {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct StepCase {
  float from;
  float to;
  float smoothTime;
  float frame;
};

class SmoothDampStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(SmoothDampStep, ReachesTheTargetWithoutPassingItAndComesToRest) {
  const StepCase c = GetParam();
  float value = c.from;
  float velocity = 0.0f;
  const float direction = c.to > c.from ? 1.0f : -1.0f;
  float previousGap = std::fabs(c.to - c.from);
  for (float t = 0.0f; t < 10.0f * c.smoothTime + 1.0f; t += c.frame) {
    value = SmoothDamp(value, c.to, velocity, c.smoothTime, c.frame);
    const float gap = (c.to - value) * direction;
    ASSERT_GE(gap, 0.0f) << "passed the target at t = " << t;
    ASSERT_LE(gap, previousGap + 1e-6f) << "moved away from the target at t = " << t;
    previousGap = gap;
  }
  EXPECT_NEAR(value, c.to, 1e-3f);
  EXPECT_NEAR(velocity, 0.0f, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(StepInputs, SmoothDampStep,
                         ::testing::Values(StepCase{0.0f, 1.0f, 0.1f, kFrame}, StepCase{5.0f, -3.0f, 0.3f, kFrame},
                                           StepCase{0.0f, 100.0f, 1.0f, kFrame},
                                           // Frames much longer than the smoothing time still stop on the target.
                                           StepCase{0.0f, 2.0f, 0.01f, 0.25f}, StepCase{-1.0f, 1.0f, 0.05f, 0.3f}));

TEST(SmoothDamp, CoversHalfAStepWhenACriticallyDampedSpringDoes) {
  // A critically damped spring with omega = 2 / smoothTime covers half a step
  // when (1 + omega t) e^(-omega t) = 0.5, at omega t = 1.678.
  const float smoothTime = 0.6f;
  float value = 0.0f;
  float velocity = 0.0f;
  float t = 0.0f;
  while (value < 0.5f) {
    value = SmoothDamp(value, 1.0f, velocity, smoothTime, 0.001f);
    t += 0.001f;
  }
  EXPECT_NEAR(t, 1.678f * smoothTime / 2.0f, 0.01f);
}

TEST(SmoothDamp, TheVelocityStateCarriesMotionBetweenCalls) {
  // Started at rest the first step is small; started with the velocity of
  // a moving value it goes on moving even when already at the target.
  float restVelocity = 0.0f;
  const float fromRest = SmoothDamp(0.0f, 1.0f, restVelocity, 0.2f, kFrame);
  EXPECT_GT(fromRest, 0.0f);
  EXPECT_GT(restVelocity, 0.0f) << "the state gains the velocity of the move";

  float movingVelocity = 5.0f;
  const float moving = SmoothDamp(0.0f, 1.0f, movingVelocity, 0.2f, kFrame);
  EXPECT_GT(moving, fromRest * 2.0f);

  Vec3 vectorVelocity{0.0f, 0.0f, -4.0f};
  const Vec3 atTarget = SmoothDamp(Vec3{0, 0, 3}, Vec3{0, 0, 3}, vectorVelocity, 0.2f, kFrame);
  EXPECT_LT(atTarget.z, 3.0f) << "a value moving away leaves the target before it turns back";
}

TEST(SmoothDamp, AZeroFrameLeavesTheValueAndAZeroSmoothingTimeJumps) {
  Vec3 velocity{1.0f, 0.0f, 0.0f};
  EXPECT_EQ(SmoothDamp(Vec3{2, 0, 0}, Vec3{5, 0, 0}, velocity, 0.1f, 0.0f), (Vec3{2, 0, 0}));
  Vec3 still;
  const Vec3 jumped = SmoothDamp(Vec3{0, 0, 0}, Vec3{0, 0, 4}, still, 0.0f, kFrame);
  EXPECT_TRUE(std::isfinite(jumped.z));
  EXPECT_NEAR(jumped.z, 4.0f, 1e-3f);
}

TEST(SmoothDampVector, MatchesTheScalarSpringOnEachAxisUntilItArrives) {
  Vec3 value{0.0f, 0.0f, 0.0f};
  const Vec3 target{3.0f, -1.0f, 2.0f};
  Vec3 velocity;
  float x = 0.0f;
  float vx = 0.0f;
  for (int frame = 0; frame < 10; ++frame) {
    value = SmoothDamp(value, target, velocity, 0.5f, kFrame);
    x = SmoothDamp(x, target.x, vx, 0.5f, kFrame);
    EXPECT_NEAR(value.x, x, 1e-5f) << "frame " << frame;
    EXPECT_NEAR(velocity.x, vx, 1e-4f) << "frame " << frame;
  }
  // The axes move in proportion: the value stays on the line to the target.
  EXPECT_NEAR(value.y / target.y, value.x / target.x, 1e-4f);
  EXPECT_NEAR(value.z / target.z, value.x / target.x, 1e-4f);
  for (int frame = 0; frame < 600; ++frame) value = SmoothDamp(value, target, velocity, 0.5f, kFrame);
  EXPECT_NEAR((value - target).Length(), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace fc
