/*
 * Derives one scale factor from the screen size and the reference resolution; the canvas size and
 * both point conversions divide or multiply by it. The factor is computed anew on each call, so a
 * changed screen or field counts at once.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_system.h"

namespace fc {

namespace {

// NaN fails the comparison; infinity passes it and is caught by isfinite.
bool PositiveFinite(float v) { return v > 0.0f && std::isfinite(v); }

}  // namespace

Vec2 Canvas::screenSize() const {
  const UiSystem* ui = scene().system<UiSystem>();
  return ui != nullptr ? ui->screenSize() : kDefaultScreenSize;
}

float Canvas::scaleFactor() const {
  const Vec2 screen = screenSize();
  if (!PositiveFinite(referenceResolution.x) || !PositiveFinite(referenceResolution.y)) {
    if (!reportedBadReference_) {
      reportedBadReference_ = true;
      LogError("Canvas \"" + gameObject().name() + "\": referenceResolution " + FormatFloat(referenceResolution.x) +
               " x " + FormatFloat(referenceResolution.y) + " is not positive and finite; using scale factor 1");
    }
    return 1.0f;
  }
  const float match = std::isfinite(matchWidthOrHeight) ? Clamp01(matchWidthOrHeight) : 0.5f;
  // In logarithms opposite ratios cancel: twice the reference width and half its height give 1 and
  // -1, so a match of 0.5 yields 2^0 = 1, where averaging 2 and 0.5 would give 1.25.
  const float logWidth = std::log2(screen.x / referenceResolution.x);
  const float logHeight = std::log2(screen.y / referenceResolution.y);
  return std::exp2(LerpUnclamped(logWidth, logHeight, match));
}

Vec2 Canvas::size() const { return screenSize() / scaleFactor(); }

Vec2 ScreenToCanvas(const Canvas& canvas, Vec2 screenPoint) { return screenPoint / canvas.scaleFactor(); }

Vec2 CanvasToScreen(const Canvas& canvas, Vec2 canvasPoint) { return canvasPoint * canvas.scaleFactor(); }

}  // namespace fc
