/*
 * Vector operations that need a square root, a clamp or a guard against dividing by a length near
 * zero.
 */
#include "platform/core/vec.h"

#include <algorithm>

namespace fc {

namespace {
// Below this squared length a vector counts as zero and keeps no direction.
constexpr float kNormalizeEpsilonSq = 1e-20f;
}  // namespace

Vec2 Vec2::Normalized() const {
  const float sq = SqrLength();
  if (sq <= kNormalizeEpsilonSq) return {};
  return *this / std::sqrt(sq);
}

Vec2 Vec2::Lerp(Vec2 a, Vec2 b, float t) {
  t = Clamp01(t);
  return a + (b - a) * t;
}

Vec3 Vec3::Normalized() const {
  const float sq = SqrLength();
  if (sq <= kNormalizeEpsilonSq) return {};
  return *this / std::sqrt(sq);
}

Vec3 Vec3::Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

Vec3 Vec3::LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

Vec3 Vec3::MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  const Vec3 delta = target - current;
  const float dist = delta.Length();
  // The distance test lands exactly on the target; from 0 to 10 with maxDelta 3 the result is 3.
  // The zero test matters for a negative maxDelta, where the division would otherwise be 0/0.
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + delta / dist * maxDelta;
}

float Vec3::Angle(Vec3 a, Vec3 b) {
  const float denom = std::sqrt(a.SqrLength() * b.SqrLength());
  if (denom <= 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos returns NaN.
  const float c = std::clamp(Dot(a, b) / denom, -1.0f, 1.0f);
  return std::acos(c) * kRadToDeg;
}

}  // namespace fc
