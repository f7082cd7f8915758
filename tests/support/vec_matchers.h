#pragma once
// gmock matchers for the engine's vectors, shared by every test program.
//
//   EXPECT_THAT(fire.transform().position(), Vec3Near({1.0f, 0.0f, 2.0f})) << "fire";
//
// checks each axis with ::testing::FloatNear and, when it fails, prints the
// vector it got and every axis that is off by more than the tolerance.

#include <gmock/gmock.h>

#include <charconv>
#include <ostream>
#include <string>

#include "platform/core/vec.h"

namespace fc::testing {

class Vec3NearMatcher {
 public:
  using is_gtest_matcher = void;

  Vec3NearMatcher(Vec3 expected, float tolerance) : expected_(expected), tolerance_(tolerance) {}

  bool MatchAndExplain(const Vec3& actual, ::testing::MatchResultListener* listener) const {
    *listener << "which is " << Text(actual);
    bool matches = true;
    for (const Axis& axis : kAxes) {
      ::testing::StringMatchResultListener axisListener;
      if (::testing::ExplainMatchResult(::testing::FloatNear(expected_.*axis.field, tolerance_), actual.*axis.field,
                                        &axisListener)) {
        continue;
      }
      matches = false;
      *listener << "; " << axis.name << " is " << Number(actual.*axis.field);
      if (!axisListener.str().empty()) *listener << ", " << axisListener.str();
    }
    return matches;
  }

  void DescribeTo(std::ostream* os) const {
    *os << "is within " << Number(tolerance_) << " of " << Text(expected_) << " on each axis";
  }

  void DescribeNegationTo(std::ostream* os) const {
    *os << "is off by more than " << Number(tolerance_) << " from " << Text(expected_) << " on some axis";
  }

 private:
  struct Axis {
    const char* name;
    float Vec3::*field;
  };
  static constexpr Axis kAxes[] = {{"x", &Vec3::x}, {"y", &Vec3::y}, {"z", &Vec3::z}};

  // The shortest text that reads back as the same float.
  static std::string Number(float value) {
    char text[32];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
  }
  static std::string Text(Vec3 v) { return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ")"; }

  Vec3 expected_;
  float tolerance_;
};

// Matches a Vec3 whose x, y and z each lie within tolerance of expected's.
inline Vec3NearMatcher Vec3Near(Vec3 expected, float tolerance = 1e-4f) { return {expected, tolerance}; }

}  // namespace fc::testing
