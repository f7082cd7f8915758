/*
 * Pushes points out of spheres and capsules. Both end in PushFrom; a capsule is first reduced to
 * one ball, at the segment's nearest point with the radius blended there.
 */
#include "platform/physics/cloth_collision.h"

#include <cmath>

namespace fc {

namespace {

// A unit direction square to axis (a unit vector or zero).
Vec3 Perpendicular(Vec3 axis) {
  const Vec3 up = Vec3::Up();
  Vec3 side = up - axis * Vec3::Dot(up, axis);
  if (side.SqrLength() < 1e-8f) side = Vec3::Right() - axis * Vec3::Dot(Vec3::Right(), axis);
  return side.Normalized();
}

PushOut PushFrom(Vec3 centre, float radius, Vec3 point, Vec3 fallbackDirection) {
  PushOut out;
  out.point = point;
  const Vec3 offset = point - centre;
  const float distanceSquared = offset.SqrLength();
  // The negation refuses a NaN radius too; a point exactly on the surface counts as outside.
  if (!(radius > 0.0f) || distanceSquared >= radius * radius) return out;
  const float distance = std::sqrt(distanceSquared);
  out.inside = true;
  out.normal = distance > 1e-6f ? offset / distance : fallbackDirection;
  out.point = centre + out.normal * radius;
  return out;
}

}  // namespace

PushOut PushOutOfSphere(Vec3 centre, float radius, Vec3 point) { return PushFrom(centre, radius, point, Vec3::Up()); }

PushOut PushOutOfCapsule(Vec3 centreA, float radiusA, Vec3 centreB, float radiusB, Vec3 point) {
  const Vec3 segment = centreB - centreA;
  const float lengthSquared = segment.SqrLength();
  float t = 0.0f;
  // Coinciding centres would divide by zero; t then stays 0 and the ball around centreA is used.
  if (lengthSquared > 1e-12f) t = Clamp01(Vec3::Dot(point - centreA, segment) / lengthSquared);
  const Vec3 nearest = centreA + segment * t;
  // Radii 1 and 3 at t = 0.25 blend to 1.5.
  const float radius = LerpUnclamped(radiusA, radiusB, t);
  return PushFrom(nearest, radius, point, Perpendicular(segment.Normalized()));
}

}  // namespace fc
