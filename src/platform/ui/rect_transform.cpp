#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace fc {

namespace {

// A rect together with the mapping of its own coordinates to the screen:
// screen point = offset + scale * point, per axis. The rect's numbers are
// those of its parent's coordinates before the rect's own scale is applied,
// which are also the coordinates its children are laid out in.
struct Placement {
  Rect rect;
  Vec2 offset;
  Vec2 scale{1.0f, 1.0f};
};

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

Placement CanvasPlacement(const Canvas& canvas) {
  const float factor = canvas.scaleFactor();
  const Vec2 extent = canvas.screenSize() / factor;
  return {{0.0f, 0.0f, extent.x, extent.y}, {}, {factor, factor}};
}

// The whole screen at one unit per pixel, for trees with no canvas.
Placement ScreenPlacement(const Scene& scene) {
  const UiSystem* ui = scene.system<UiSystem>();
  const Vec2 screen = ui != nullptr ? ui->screenSize() : kDefaultScreenSize;
  return {{0.0f, 0.0f, screen.x, screen.y}, {}, {1.0f, 1.0f}};
}

Placement Place(const GameObject& object) {
  if (const Canvas* canvas = object.GetComponent<Canvas>()) return CanvasPlacement(*canvas);
  const Transform* parent = object.transform().parent();
  const Placement outer = parent != nullptr ? Place(parent->gameObject()) : ScreenPlacement(object.scene());
  const RectTransform* rt = object.GetComponent<RectTransform>();
  if (rt == nullptr) return outer;

  const Rect& p = outer.rect;
  const Vec2 cornerMin{p.x + rt->anchorMin.x * p.width, p.y + rt->anchorMin.y * p.height};
  const Vec2 cornerMax{p.x + rt->anchorMax.x * p.width, p.y + rt->anchorMax.y * p.height};
  const Vec2 size = (cornerMax - cornerMin) + rt->sizeDelta;
  const Vec2 pivotPoint =
      Vec2{LerpUnclamped(cornerMin.x, cornerMax.x, rt->pivot.x), LerpUnclamped(cornerMin.y, cornerMax.y, rt->pivot.y)} +
      rt->anchoredPosition;
  const Vec2 topLeft = pivotPoint - Mul(rt->pivot, size);

  // Scaling about the pivot point, then the parent's mapping.
  const Vec3 local = object.transform().localScale();
  const Vec2 ownScale{local.x, local.y};
  Placement placed;
  placed.rect = {topLeft.x, topLeft.y, size.x, size.y};
  placed.offset = outer.offset + Mul(outer.scale, pivotPoint - Mul(ownScale, pivotPoint));
  placed.scale = Mul(outer.scale, ownScale);
  return placed;
}

}  // namespace

Rect ScreenRectOf(const GameObject& object) {
  const Placement placed = Place(object);
  const Vec2 a = placed.offset + Mul(placed.scale, Vec2{placed.rect.x, placed.rect.y});
  const Vec2 b = placed.offset + Mul(placed.scale, Vec2{placed.rect.xMax(), placed.rect.yMax()});
  const float left = std::min(a.x, b.x);
  const float top = std::min(a.y, b.y);
  return {left, top, std::max(a.x, b.x) - left, std::max(a.y, b.y) - top};
}

Vec2 LayoutSizeOf(const GameObject& object) {
  const Placement placed = Place(object);
  return {placed.rect.width, placed.rect.height};
}

Vec2 ScreenScaleOf(const GameObject& object) { return Place(object).scale; }

const Canvas* CanvasOf(const GameObject& object) {
  for (const Transform* at = &object.transform(); at != nullptr; at = at->parent()) {
    if (const Canvas* canvas = at->gameObject().GetComponent<Canvas>()) return canvas;
  }
  return nullptr;
}

Rect RectTransform::ScreenRect() const { return ScreenRectOf(gameObject()); }

}  // namespace fc
