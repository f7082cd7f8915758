// Which points a rect contains: the top and left edges are in, the bottom
// and right edges are out, so neighbouring rects never share a point.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_test_scene.h"

namespace fc {
namespace {

using testing::PrintTo;  // NOLINT(misc-unused-using-decls): GoogleTest finds it by argument lookup
using testing::UiTestScene;

struct ContainsCase {
  const char* name;
  Vec2 point;
  bool inside;
};

constexpr Rect kRect{10, 20, 100, 50};

const std::vector<ContainsCase> kContainsCases = {
    {"Middle", {60, 45}, true},
    {"TopLeftCorner", {10, 20}, true},
    {"JustInsideTheBottomRightCorner", {109.99f, 69.99f}, true},
    {"OnTheRightEdge", {110, 40}, false},
    {"OnTheBottomEdge", {50, 70}, false},
    {"BottomRightCorner", {110, 70}, false},
    {"JustLeftOfTheLeftEdge", {9.99f, 40}, false},
    {"JustAboveTheTopEdge", {50, 19.99f}, false},
};

class RectContainsTest : public ::testing::TestWithParam<ContainsCase> {};

TEST_P(RectContainsTest, EdgesAreHalfOpen) {
  const ContainsCase& c = GetParam();
  EXPECT_EQ(kRect.Contains(c.point), c.inside);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectContainsTest, ::testing::ValuesIn(kContainsCases), testing::CaseName{});

TEST(RectContains, AnEmptyRectContainsNothing) {
  EXPECT_FALSE((Rect{10, 20, 0, 50}).Contains({10, 30}));
  EXPECT_FALSE((Rect{10, 20, 100, 0}).Contains({50, 20}));
  EXPECT_FALSE((Rect{10, 20, -5, 50}).Contains({8, 30}));
}

TEST(RectContains, ARectTransformTestsScreenPixelsThroughTheCanvasScale) {
  UiTestScene ui;
  ui.ui.SetScreenSize({540, 960});  // scale factor 0.5
  const RectTransform& rect = *ui.AddRect("button", {100, 200, 200, 100}).GetComponent<RectTransform>();
  EXPECT_TRUE(rect.Contains({50, 100}));
  EXPECT_TRUE(rect.Contains({149.9f, 149.9f}));
  EXPECT_FALSE(rect.Contains({150, 125}));
  EXPECT_FALSE(rect.Contains({200, 400})) << "canvas units are not screen pixels";
}

}  // namespace
}  // namespace fc
