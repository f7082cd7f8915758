#pragma once
// The root of a widget tree. Widgets below a canvas are laid out in canvas
// units: the canvas is referenceResolution-sized on a screen of that size
// and scales with the screen as engines' "scale with screen size" mode does,
// blending between matching the width and matching the height:
//
//   scaleFactor = 2 ^ Lerp(log2(screen.x / ref.x), log2(screen.y / ref.y), matchWidthOrHeight)
//
// so one canvas unit is scaleFactor screen pixels, and the canvas covers the
// whole screen: screenSize / scaleFactor canvas units.
//
// The canvas always fills the screen: a RectTransform on the canvas's own
// object, and the object's Transform, play no part in the layout. A canvas
// below another canvas starts a tree of its own (it fills the screen and
// sorts by its own sortingOrder). The screen size is the scene's UiSystem's
// (1080 x 1920 when the scene has none).

#include "platform/core/component.h"
#include "platform/core/vec.h"

namespace fc {

class Canvas : public Component {
 public:
  static constexpr const char* kTypeName = "Canvas";

  Vec2 referenceResolution{1080.0f, 1920.0f};  // portrait phone
  float matchWidthOrHeight = 0.5f;             // 0 matches the width, 1 the height; clamped to 0..1, NaN is 0.5
  int sortingOrder = 0;                        // a higher order is drawn (and hit) above a lower one

  Vec2 screenSize() const;
  // Screen pixels per canvas unit. A reference resolution that is not
  // positive and finite gives 1, with one logged error per canvas.
  float scaleFactor() const;
  // The canvas's extent in canvas units (screenSize / scaleFactor).
  Vec2 size() const;

 private:
  mutable bool reportedBadReference_ = false;
};

// Conversions between screen pixels and the canvas's units (both with the
// origin at the top left, y down).
Vec2 ScreenToCanvas(const Canvas& canvas, Vec2 screenPoint);
Vec2 CanvasToScreen(const Canvas& canvas, Vec2 canvasPoint);

}  // namespace fc
