#include "platform/physics/collider_shape.h"

#include <algorithm>

namespace fc {

namespace {

// Closest point to p of the ball of radius r around c: p itself inside.
Vec3 ClosestOnBall(Vec3 c, float r, Vec3 p) {
  const Vec3 away = p - c;
  const float distance = away.Length();
  if (distance <= r) return p;
  return c + away * (r / distance);
}

float Component(Vec3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

Vec3 Axis(int axis) { return axis == 0 ? Vec3{1, 0, 0} : (axis == 1 ? Vec3{0, 1, 0} : Vec3{0, 0, 1}); }

}  // namespace

Vec3 ClosestPointOnShape(const ColliderShape& shape, Vec3 point) {
  switch (shape.kind) {
    case ColliderShape::Kind::Sphere:
      return ClosestOnBall(shape.centre, shape.radius, point);
    case ColliderShape::Kind::Box: {
      const Vec3 local = shape.rotation.Inverse() * (point - shape.centre);
      const Vec3 h = shape.halfExtents;
      const Vec3 clamped{Clamp(local.x, -h.x, h.x), Clamp(local.y, -h.y, h.y), Clamp(local.z, -h.z, h.z)};
      if (clamped == local) return point;
      return shape.centre + shape.rotation * clamped;
    }
    case ColliderShape::Kind::Capsule: {
      // The nearest point of the core segment, then the ball around it.
      const Vec3 local = shape.rotation.Inverse() * (point - shape.centre);
      const float along = Clamp(Component(local, shape.axis), -shape.halfSegment, shape.halfSegment);
      const Vec3 core = shape.centre + shape.rotation * (Axis(shape.axis) * along);
      return ClosestOnBall(core, shape.radius, point);
    }
  }
  return point;
}

}  // namespace fc
