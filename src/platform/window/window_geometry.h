#pragma once
// The two sizes of a window: window coordinates, in which the system reports
// the mouse, and drawable pixels, which the renderer draws and Input reports.
// They differ on high-density screens (a 360 x 640 window may have a
// 720 x 1280 drawable). Touch positions arrive normalised to 0..1 across the
// window and are scaled straight to drawable pixels.

#include <cmath>

#include "platform/core/vec.h"

namespace fc {

struct WindowGeometry {
  int windowWidth = 0;
  int windowHeight = 0;
  int drawableWidth = 0;
  int drawableHeight = 0;

  // A browser canvas laid out at cssWidth x cssHeight CSS pixels on a screen
  // of devicePixelRatio: window coordinates are the CSS pixels, rounded, and
  // the drawable is the CSS size times the ratio, rounded, so the picture is
  // drawn at the screen's own density. A ratio that is not a positive number
  // counts as 1; a size that is not a positive number as 0.
  static WindowGeometry OfCanvas(double cssWidth, double cssHeight, double devicePixelRatio) {
    const double ratio = devicePixelRatio > 0.0 && std::isfinite(devicePixelRatio) ? devicePixelRatio : 1.0;
    const auto pixels = [](double size) {
      return size > 0.0 && std::isfinite(size) ? static_cast<int>(std::lround(size)) : 0;
    };
    return {pixels(cssWidth), pixels(cssHeight), pixels(cssWidth * ratio), pixels(cssHeight * ratio)};
  }

  // Drawable pixels per window unit across; 1 while the window has no size
  // (minimised), so that conversions never divide by zero.
  float pixelDensity() const { return Scale(drawableWidth, windowWidth); }

  Vec2 WindowToDrawable(Vec2 window) const {
    return {window.x * Scale(drawableWidth, windowWidth), window.y * Scale(drawableHeight, windowHeight)};
  }
  Vec2 DrawableToWindow(Vec2 drawable) const {
    return {drawable.x / Scale(drawableWidth, windowWidth), drawable.y / Scale(drawableHeight, windowHeight)};
  }
  Vec2 NormalisedToDrawable(Vec2 normalised) const {
    return {normalised.x * static_cast<float>(drawableWidth), normalised.y * static_cast<float>(drawableHeight)};
  }
  Vec2 DrawableToNormalised(Vec2 drawable) const {
    return {drawableWidth > 0 ? drawable.x / static_cast<float>(drawableWidth) : 0.0f,
            drawableHeight > 0 ? drawable.y / static_cast<float>(drawableHeight) : 0.0f};
  }

 private:
  static float Scale(int drawable, int window) {
    return drawable > 0 && window > 0 ? static_cast<float>(drawable) / static_cast<float>(window) : 1.0f;
  }
};

}  // namespace fc
