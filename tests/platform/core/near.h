#pragma once
// Tolerant comparisons of vectors and rotations that print both values on
// failure: EXPECT_TRUE(Near(actual, expected)).

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/quat.h"
#include "platform/core/vec.h"

namespace fc::testing {

inline constexpr float kNearTolerance = 1e-4f;
// 1 - |dot| grows with the square of the angle: 1e-6 is about 0.16 degrees.
inline constexpr float kRotationTolerance = 1e-6f;

inline ::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tolerance = kNearTolerance) {
  if ((actual - expected).Length() <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not near ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// q and -q are the same rotation.
inline ::testing::AssertionResult SameRotation(Quat actual, Quat expected, float tolerance = kRotationTolerance) {
  if (1.0f - std::fabs(Quat::Dot(actual.Normalized(), expected.Normalized())) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w
                                       << ") is not the rotation (" << expected.x << ", " << expected.y << ", "
                                       << expected.z << ", " << expected.w << ")";
}

}  // namespace fc::testing
