// The nozzle's easing curves: known values of each curve, its clamping of t,
// the direction switch of Cubic::Ease and the ends of Elastic::Out (no
// special case: 0 at t = 0, 1 + 2^-10 x sin(37 pi / 6) at t = 1).

#include "vacuum/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace fc {
namespace {

using vacuum::Ease;
using Direction = Ease::EaseDirection;

// One row of the table: the curve, the t it is given, and the value it must return. The name
// serves only the failure message, so two rows may share one.
struct EaseCase {
  const char* name;
  // A std::function, so that a row can hold either a curve itself or a lambda that fixes the
  // direction argument of Cubic::Ease.
  std::function<float(float)> curve;
  float t;
  double expected;
};

// 37 pi / 6 is three full turns plus pi / 6, so the sine is 0.5 and the value is 1 + 0.5 / 1024,
// about 1.000488. That excess is well above the test's tolerance of 1e-5, so a curve that ended at
// exactly 1 would fail.
const double kElasticAtOne = 1.0 + std::pow(2.0, -10.0) * std::sin(37.0 * std::numbers::pi / 6.0);

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchTheCurve) {
  const EaseCase& c = GetParam();
  // The curve works in float and the expected value is a double, so the tolerance has to absorb
  // float rounding.
  EXPECT_NEAR(c.curve(c.t), c.expected, 1e-5) << c.name << "(" << c.t << ")";
}

// Inputs below 0 or above 1 must give the curve's end values, with one exception: the direction 7,
// which is no named one, hands t back unclamped, 1.7 for 1.7. The circular rows use 3-4-5
// triangles to get round results: In at 0.6 is 1 - sqrt(1 - 0.36) = 0.2.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseValues,
    ::testing::Values(
        EaseCase{"Cubic.In", Ease::Cubic::In, 0.5f, 0.125}, EaseCase{"Cubic.In", Ease::Cubic::In, 2.0f, 1.0},
        EaseCase{"Cubic.In", Ease::Cubic::In, -1.0f, 0.0}, EaseCase{"Cubic.Out", Ease::Cubic::Out, 0.5f, 0.875},
        EaseCase{"Cubic.Out", Ease::Cubic::Out, 0.2f, 1.0 - 0.8 * 0.8 * 0.8},
        EaseCase{"Cubic.Out", Ease::Cubic::Out, 3.0f, 1.0}, EaseCase{"Cubic.InOut", Ease::Cubic::InOut, 0.25f, 0.0625},
        EaseCase{"Cubic.InOut", Ease::Cubic::InOut, 0.5f, 0.5},
        EaseCase{"Cubic.InOut", Ease::Cubic::InOut, 0.75f, 0.9375},
        EaseCase{"Cubic.InOut", Ease::Cubic::InOut, -0.5f, 0.0}, EaseCase{"Cubic.InOut", Ease::Cubic::InOut, 1.5f, 1.0},
        EaseCase{"Cubic.Ease In", [](float x) { return Ease::Cubic::Ease(x, Direction::EaseIn); }, 0.5f, 0.125},
        EaseCase{"Cubic.Ease Out", [](float x) { return Ease::Cubic::Ease(x, Direction::EaseOut); }, 0.5f, 0.875},
        EaseCase{"Cubic.Ease InOut", [](float x) { return Ease::Cubic::Ease(x, Direction::EaseInOut); }, 0.25f, 0.0625},
        EaseCase{"Cubic.Ease 7", [](float x) { return Ease::Cubic::Ease(x, static_cast<Direction>(7)); }, 0.3f, 0.3},
        EaseCase{"Cubic.Ease 7", [](float x) { return Ease::Cubic::Ease(x, static_cast<Direction>(7)); }, 1.7f, 1.7},
        EaseCase{"Circular.In", Ease::Circular::In, 0.6f, 0.2}, EaseCase{"Circular.In", Ease::Circular::In, 1.2f, 1.0},
        EaseCase{"Circular.Out", Ease::Circular::Out, 0.4f, 0.8},
        EaseCase{"Circular.Out", Ease::Circular::Out, -0.2f, 0.0},
        EaseCase{"Circular.InOut", Ease::Circular::InOut, 0.0f, 0.0},
        EaseCase{"Circular.InOut", Ease::Circular::InOut, 0.3f, 0.1},
        EaseCase{"Circular.InOut", Ease::Circular::InOut, 0.5f, 0.5},
        EaseCase{"Circular.InOut", Ease::Circular::InOut, 0.7f, 0.9},
        EaseCase{"Circular.InOut", Ease::Circular::InOut, 1.0f, 1.0},
        EaseCase{"Elastic.Out", Ease::Elastic::Out, 0.0f, 0.0}, EaseCase{"Elastic.Out", Ease::Elastic::Out, -1.0f, 0.0},
        EaseCase{"Elastic.Out", Ease::Elastic::Out, 0.075f, 1.0},
        EaseCase{"Elastic.Out", Ease::Elastic::Out, 0.15f, 1.0 + std::pow(2.0, -1.5)},
        EaseCase{"Elastic.Out", Ease::Elastic::Out, 1.0f, kElasticAtOne},
        EaseCase{"Elastic.Out", Ease::Elastic::Out, 4.0f, kElasticAtOne}));

}  // namespace
}  // namespace fc
