#include "platform/core/perlin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace fc {
namespace {

TEST(PerlinNoise, StaysWithinZeroAndOneAndUsesMuchOfThatRange) {
  float lowest = 1.0f;
  float highest = 0.0f;
  for (int i = -400; i <= 400; ++i) {
    for (int j = -400; j <= 400; ++j) {
      const float value = PerlinNoise(static_cast<float>(i) * 0.137f, static_cast<float>(j) * 0.119f);
      ASSERT_GE(value, 0.0f);
      ASSERT_LE(value, 1.0f);
      lowest = std::fmin(lowest, value);
      highest = std::fmax(highest, value);
    }
  }
  // A flat or nearly flat field would pass the bounds; noise must vary.
  EXPECT_LT(lowest, 0.2f);
  EXPECT_GT(highest, 0.8f);
}

TEST(PerlinNoise, IsOneHalfAtEveryLatticePoint) {
  for (int i = -300; i <= 300; i += 7) {
    for (int j = -300; j <= 300; j += 11) {
      ASSERT_EQ(PerlinNoise(static_cast<float>(i), static_cast<float>(j)), 0.5f) << i << ", " << j;
    }
  }
  EXPECT_EQ(PerlinNoise(1e9f, -3e12f), 0.5f) << "huge coordinates are lattice points too";
}

TEST(PerlinNoise, SmallStepsGiveSmallChangesIncludingAcrossCellEdges) {
  constexpr float kStep = 1e-3f;
  // The gradient magnitude is bounded, so a step of kStep changes the value by
  // at most a few times kStep, also where the step crosses a lattice line.
  for (float x = -3.05f; x < 3.05f; x += 0.0371f) {
    for (float y = -2.0f; y < 2.0f; y += 0.25f) {
      const float here = PerlinNoise(x, y);
      ASSERT_LE(std::fabs(PerlinNoise(x + kStep, y) - here), 4.0f * kStep) << x << ", " << y;
      ASSERT_LE(std::fabs(PerlinNoise(x, y + kStep) - here), 4.0f * kStep) << x << ", " << y;
    }
  }
  for (int cell = -3; cell <= 3; ++cell) {
    const float edge = static_cast<float>(cell);
    EXPECT_NEAR(PerlinNoise(edge - 1e-4f, 0.3f), PerlinNoise(edge + 1e-4f, 0.3f), 1e-3f) << cell;
  }
}

TEST(PerlinNoise, IsDeterministicAndNotConstantBetweenLatticePoints) {
  EXPECT_EQ(PerlinNoise(12.34f, -5.67f), PerlinNoise(12.34f, -5.67f));
  int awayFromHalf = 0;
  for (int i = 0; i < 100; ++i) {
    const float x = static_cast<float>(i) + 0.5f;
    if (std::fabs(PerlinNoise(x, 0.5f) - 0.5f) > 0.05f) ++awayFromHalf;
  }
  EXPECT_GT(awayFromHalf, 30);
}

TEST(PerlinNoise, NonFiniteCoordinatesGiveOneHalf) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(PerlinNoise(nan, 1.5f), 0.5f);
  EXPECT_EQ(PerlinNoise(0.5f, -inf), 0.5f);
}

}  // namespace
}  // namespace fc
