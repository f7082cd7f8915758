#pragma once
// An axis-aligned rectangle in screen pixels (or canvas units): the corner
// nearest the origin and the size. Screen space has its origin at the top
// left and y growing downwards, like the pointer.

#include "platform/core/vec.h"

namespace fc {

struct Rect {
  float x = 0.0f;  // left edge
  float y = 0.0f;  // top edge
  float width = 0.0f;
  float height = 0.0f;

  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

  // Half-open: the left and top edges are inside, the right and bottom edges
  // are not, so a point on the edge shared by two neighbouring rects belongs
  // to exactly one of them. A rect with no width or height contains nothing.
  constexpr bool Contains(Vec2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }

  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace fc
