// Window coordinates against drawable pixels: mouse positions scale by the
// screen's density on each axis, touch positions scale from 0..1 to the
// drawable, a browser canvas draws at the screen's pixel ratio, and a window
// with no size never divides by zero.

#include "platform/window/window_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fc {
namespace {

TEST(WindowGeometryTest, MousePositionsScaleByTheDensityOfEachAxis) {
  const struct {
    const char* name;
    WindowGeometry geometry;
    Vec2 window;
    Vec2 drawable;
    float density;
  } cases[] = {
      {"desktop", {720, 1280, 720, 1280}, {100, 200}, {100, 200}, 1.0f},
      {"phone at density 2", {360, 640, 720, 1280}, {100, 200}, {200, 400}, 2.0f},
      // Rounded window sizes give slightly different densities across and down.
      {"uneven density", {411, 731, 1080, 1920}, {100, 100}, {100 * 1080 / 411.0f, 100 * 1920 / 731.0f}, 1080 / 411.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(c.geometry.pixelDensity(), c.density);
    const Vec2 drawable = c.geometry.WindowToDrawable(c.window);
    EXPECT_NEAR(drawable.x, c.drawable.x, 1e-3f);
    EXPECT_NEAR(drawable.y, c.drawable.y, 1e-3f);
    const Vec2 back = c.geometry.DrawableToWindow(c.drawable);
    EXPECT_NEAR(back.x, c.window.x, 1e-3f);
    EXPECT_NEAR(back.y, c.window.y, 1e-3f);
  }
}

TEST(WindowGeometryTest, TouchPositionsScaleFromTheUnitSquareToTheDrawable) {
  const WindowGeometry phone{360, 640, 720, 1280};
  EXPECT_EQ(phone.NormalisedToDrawable({0.5f, 0.25f}), (Vec2{360, 320}));
  EXPECT_EQ(phone.NormalisedToDrawable({1.0f, 1.0f}), (Vec2{720, 1280}));
  EXPECT_EQ(phone.DrawableToNormalised({360, 320}), (Vec2{0.5f, 0.25f}));
}

TEST(WindowGeometryTest, AWindowWithNoSizeConvertsToFiniteValues) {
  const WindowGeometry minimised{};
  EXPECT_EQ(minimised.pixelDensity(), 1.0f);
  EXPECT_EQ(minimised.WindowToDrawable({30, 40}), (Vec2{30, 40}));
  EXPECT_EQ(minimised.DrawableToWindow({30, 40}), (Vec2{30, 40}));
  const Vec2 normalised = minimised.DrawableToNormalised({30, 40});
  EXPECT_TRUE(std::isfinite(normalised.x) && std::isfinite(normalised.y));
  EXPECT_EQ(minimised.NormalisedToDrawable({0.5f, 0.5f}), Vec2{});
}

TEST(WindowGeometryTest, ACanvasDrawsAtItsCssSizeTimesThePixelRatio) {
  const struct {
    const char* name;
    double cssWidth, cssHeight, ratio;
    WindowGeometry expected;
  } cases[] = {
      {"phone in portrait", 390, 844, 3, {390, 844, 1170, 2532}},
      {"the same phone turned", 844, 390, 3, {844, 390, 2532, 1170}},
      {"desktop", 1280, 720, 1, {1280, 720, 1280, 720}},
      {"fractional ratio rounds", 412.5, 915, 2.625, {413, 915, 1083, 2402}},
      {"ratio not given", 400, 300, 0, {400, 300, 400, 300}},
      {"ratio not a number", 400, 300, std::nan(""), {400, 300, 400, 300}},
      {"hidden canvas", 0, 0, 2, {0, 0, 0, 0}},
      {"negative size", -5, 10, 2, {0, 10, 0, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WindowGeometry geometry = WindowGeometry::OfCanvas(c.cssWidth, c.cssHeight, c.ratio);
    EXPECT_EQ(geometry.windowWidth, c.expected.windowWidth);
    EXPECT_EQ(geometry.windowHeight, c.expected.windowHeight);
    EXPECT_EQ(geometry.drawableWidth, c.expected.drawableWidth);
    EXPECT_EQ(geometry.drawableHeight, c.expected.drawableHeight);
  }
  // A touch at the middle of the canvas in CSS pixels lands mid-drawable.
  const WindowGeometry phone = WindowGeometry::OfCanvas(390, 844, 3);
  EXPECT_EQ(phone.WindowToDrawable({195, 422}), (Vec2{585, 1266}));
}

}  // namespace
}  // namespace fc
