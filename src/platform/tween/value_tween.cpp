/*
 * Blends two values of one type by progress t, component by component in float for numbers,
 * vectors and colours, and by spherical interpolation for quaternions.
 */
#include "platform/tween/value_tween.h"

namespace fc::tween_detail {

namespace {
float Blend(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

float Interpolate(float a, float b, double t) {
  // The ends return the stored values because a + (b - a) can miss b in float: from 1e8 to 1, the
  // difference rounds to -1e8 and the sum is 0.
  if (t == 0.0) return a;
  if (t == 1.0) return b;
  return Blend(a, b, static_cast<float>(t));
}

Vec2 Interpolate(Vec2 a, Vec2 b, double t) {
  if (t == 0.0) return a;
  if (t == 1.0) return b;
  const auto f = static_cast<float>(t);
  return {Blend(a.x, b.x, f), Blend(a.y, b.y, f)};
}

Vec3 Interpolate(Vec3 a, Vec3 b, double t) {
  if (t == 0.0) return a;
  if (t == 1.0) return b;
  const auto f = static_cast<float>(t);
  return {Blend(a.x, b.x, f), Blend(a.y, b.y, f), Blend(a.z, b.z, f)};
}

Rgba Interpolate(Rgba a, Rgba b, double t) {
  if (t == 0.0) return a;
  if (t == 1.0) return b;
  const auto f = static_cast<float>(t);
  return {Blend(a.r, b.r, f), Blend(a.g, b.g, f), Blend(a.b, b.b, f), Blend(a.a, b.a, f)};
}

Quat Interpolate(Quat a, Quat b, double t) {
  if (t == 0.0) return a;
  if (t == 1.0) return b;
  return Quat::SlerpUnclamped(a, b, static_cast<float>(t));
}

}  // namespace fc::tween_detail
