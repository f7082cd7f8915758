// How a canvas scales with the screen, the conversions between screen pixels
// and canvas units, and refused screen and reference sizes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "ui_test_scene.h"

namespace fc {
namespace {

using testing::PrintTo;  // NOLINT(misc-unused-using-decls): GoogleTest finds it by argument lookup
using testing::UiTestScene;

// Checks how a canvas derives its scale from the screen size and how points convert between pixels
// and canvas units. The table sets a screen and a match value on a fresh UiTestScene and compares
// the factor, then the canvas size that follows from it. The remaining tests cover where the
// screen size comes from and what happens to sizes that cannot be used.
struct ScaleFactorCase {
  const char* name;
  Vec2 screen;
  float match;
  float expected;
};

// Width and height each give a ratio to the 1080 x 1920 reference, and match blends from width at
// 0 to height at 1. For 540 x 1200 these are 0.5 and 0.625. At 0.5 the blend is geometric, so 720
// x 1920 gives the root of 2/3 * 1.
const std::vector<ScaleFactorCase> kScaleFactorCases = {
    {"ReferenceScreen", {1080, 1920}, 0.5f, 1.0f},
    {"HalfScreen", {540, 960}, 0.5f, 0.5f},
    {"DoubleScreen", {2160, 3840}, 0.5f, 2.0f},
    {"LandscapeBlendsToOne", {1920, 1080}, 0.5f, 1.0f},
    {"LandscapeMatchingWidth", {1920, 1080}, 0.0f, 1920.0f / 1080.0f},
    {"LandscapeMatchingHeight", {1920, 1080}, 1.0f, 1080.0f / 1920.0f},
    {"TallMatchingWidth", {540, 1200}, 0.0f, 0.5f},
    {"TallMatchingHeight", {540, 1200}, 1.0f, 0.625f},
    {"NarrowBlendIsTheGeometricMean", {720, 1920}, 0.5f, std::sqrt(2.0f / 3.0f)},
    {"MatchAboveOneCountsAsOne", {1920, 1080}, 2.0f, 1080.0f / 1920.0f},
};

class CanvasScaleFactorTest : public ::testing::TestWithParam<ScaleFactorCase> {};

TEST_P(CanvasScaleFactorTest, FollowsTheScreenSize) {
  const ScaleFactorCase& c = GetParam();
  UiTestScene ui;
  ui.ui.SetScreenSize(c.screen);
  ui.canvas.matchWidthOrHeight = c.match;
  EXPECT_NEAR(ui.canvas.scaleFactor(), c.expected, 1e-5f);
  // The size is the screen divided by the factor: 540 x 1200 at 0.5 makes 1080 x 2400 units.
  // Values this large need the wider tolerance.
  const Vec2 size = ui.canvas.size();
  EXPECT_NEAR(size.x, c.screen.x / c.expected, 1e-2f);
  EXPECT_NEAR(size.y, c.screen.y / c.expected, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CanvasScaleFactorTest, ::testing::ValuesIn(kScaleFactorCases), testing::CaseName{});

TEST(CanvasScale, TheScreenSizeComesFromTheUiSystemOrTheDefault) {
  // This scene has no UiSystem, so the canvas falls back to the default size.
  Scene bare;
  Canvas& alone = bare.CreateObject("Canvas").AddComponent<Canvas>();
  EXPECT_EQ(alone.screenSize(), kDefaultScreenSize);
  EXPECT_FLOAT_EQ(alone.scaleFactor(), 1.0f);

  UiTestScene ui;
  ui.ui.SetScreenSize({720, 1280});
  EXPECT_EQ(ui.canvas.screenSize(), (Vec2{720, 1280}));
}

TEST(CanvasScale, ScreenAndCanvasPointsConvertBothWays) {
  UiTestScene ui;
  ui.ui.SetScreenSize({540, 960});
  // The scale is 0.5, so pixels are divided by it: 270 / 0.5 = 540 and 100 / 0.5 = 200.
  EXPECT_EQ(ScreenToCanvas(ui.canvas, {270, 100}), (Vec2{540, 200}));
  EXPECT_EQ(CanvasToScreen(ui.canvas, {540, 200}), (Vec2{270, 100}));
}

TEST(CanvasScale, ARefusedScreenSizeIsLoggedAndTheOldOneStays) {
  UiTestScene ui;
  // Differs from the default size, so a reset to the default would be noticed.
  ui.ui.SetScreenSize({720, 1280});
  const std::vector<Vec2> refused = {{0, 1280}, {720, -1}, {NAN, 1280}, {720, INFINITY}};
  for (const Vec2 size : refused) {
    // A new capture for each size keeps the count at one error per refusal.
    LogCapture log;
    ui.ui.SetScreenSize(size);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << size.x << " x " << size.y;
    EXPECT_TRUE(log.Contains("UiSystem: screen size"));
    EXPECT_EQ(ui.ui.screenSize(), (Vec2{720, 1280}));
  }
}

TEST(CanvasScale, AReferenceResolutionThatIsNotPositiveScalesByOneAndIsLoggedOnce) {
  UiTestScene ui;
  ui.ui.SetScreenSize({540, 960});
  ui.canvas.referenceResolution = {0, 1920};
  LogCapture log;
  EXPECT_FLOAT_EQ(ui.canvas.scaleFactor(), 1.0f);
  // Read twice on purpose: the fallback applies each time but is logged once. A valid reference
  // would give 0.5 here.
  EXPECT_FLOAT_EQ(ui.canvas.scaleFactor(), 1.0f);
  EXPECT_EQ(log.Count("referenceResolution"), 1u);
}

}  // namespace
}  // namespace fc
