#pragma once
// Axis-aligned box given by its centre and size.

#include "platform/core/vec.h"

namespace fc {

struct Box3 {
  Vec3 center;
  Vec3 size;

  constexpr Box3() = default;
  constexpr Box3(Vec3 c, Vec3 s) : center(c), size(s) {}

  constexpr Vec3 Extents() const { return size * 0.5f; }
  constexpr Vec3 Min() const { return center - Extents(); }
  constexpr Vec3 Max() const { return center + Extents(); }
  // Bounds are inclusive: a point on a face is inside.
  constexpr bool Contains(Vec3 p) const {
    const Vec3 lo = Min();
    const Vec3 hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  constexpr bool operator==(const Box3&) const = default;
};

}  // namespace fc
