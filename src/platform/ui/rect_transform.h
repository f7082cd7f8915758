#pragma once
// Where a widget sits: a rectangle placed relative to its parent's rectangle,
// in canvas units, with y growing downwards like the screen. Anchors and the
// pivot are fractions of a rectangle: (0, 0) is its top-left corner and
// (1, 1) its bottom-right one.
//
//   the anchor corners   = parent rect corner + anchorMin / anchorMax x parent size
//   size                 = (anchorMax corner - anchorMin corner) + sizeDelta
//   pivot point          = Lerp(anchorMin corner, anchorMax corner, pivot) + anchoredPosition
//   rect                 = the rect of that size whose pivot sits on the pivot point
//
// So with both anchors at the same point the rect is sizeDelta big and
// anchoredPosition moves its pivot away from the anchor; with anchors
// stretched over 0..1 it follows the parent's size and a negative sizeDelta
// leaves a margin.
//
// The x and y of the object's Transform local scale scale the rect, and
// every widget below it, about the pivot point (a tween of localScale to 1.5
// pulses a label in place; a negative scale mirrors). The Transform's
// position and rotation play no part in the layout.
//
// The parent rect is that of the nearest ancestor up to the Canvas: an
// object on the way that has no RectTransform fills its own parent's rect
// (as a RectTransform stretched over 0..1 with no offsets would) and does
// not scale. The canvas's rect is the whole screen. A RectTransform with no
// Canvas above it is laid out on the whole screen with one canvas unit per
// pixel.

#include "platform/core/component.h"
#include "platform/core/rect.h"
#include "platform/core/vec.h"

namespace fc {

class Canvas;
class GameObject;

class RectTransform : public Component {
 public:
  static constexpr const char* kTypeName = "RectTransform";

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;  // canvas units from the anchor reference point to the pivot
  Vec2 sizeDelta{100.0f, 100.0f};

  // The rect in screen pixels (left, top, width, height; y down), through
  // the parents up to the canvas and the canvas's scale factor.
  Rect ScreenRect() const;
  bool Contains(Vec2 screenPoint) const { return ScreenRect().Contains(screenPoint); }
};

// The screen rect of any object in a widget tree: its RectTransform's rect,
// or for an object with none the rect it fills (see above).
Rect ScreenRectOf(const GameObject& object);
// The rect's own width and height, in the units it is laid out in (its
// parent's, before its own scale). Unlike ScreenRectOf, which gives the
// area covered, this is negative along an axis where sizeDelta shrinks the
// rect past its anchors (a slider fill with a margin at value 0), so a
// renderer can leave out a rect that has shrunk past nothing.
Vec2 LayoutSizeOf(const GameObject& object);
// Screen pixels per canvas unit at the object, along x and y: the canvas's
// scale factor times the local scales down the chain. A label's font size
// in canvas units times the y scale is its size in pixels.
Vec2 ScreenScaleOf(const GameObject& object);
// The nearest Canvas on the object or its ancestors, or nullptr.
const Canvas* CanvasOf(const GameObject& object);

}  // namespace fc
