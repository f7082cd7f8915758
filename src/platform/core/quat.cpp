/*
 * Builds rotations from axes, Euler angles and directions, blends them, and turns them back into
 * degrees. Angles are degrees at the interface and radians only around the trigonometric calls. An
 * axis or direction that normalizes to zero gives the identity instead of a division by zero.
 * Results of blending or matrix conversion go through Normalized, because rotating a vector
 * assumes unit length.
 */
#include "platform/core/quat.h"

#include <algorithm>
#include <cmath>

namespace fc {

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  const Vec3 n = axis.Normalized();
  if (n.SqrLength() == 0.0f) return Identity();
  // A quaternion stores half the angle: a 90 degree turn has w = cos(45°), about 0.707.
  const float half = degrees * kDegToRad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float pitchX, float yawY, float rollZ) {
  return AngleAxis(yawY, Vec3::Up()) * AngleAxis(pitchX, Vec3::Right()) * AngleAxis(rollZ, Vec3::Forward());
}

Quat Quat::Normalized() const {
  const float len = std::sqrt(Dot(*this, *this));
  if (len <= 1e-12f) return Identity();
  return {x / len, y / len, z / len, w / len};
}

// Expects a unit quaternion; any other length distorts the result.
Vec3 Quat::operator*(Vec3 v) const {
  // v' = v + 2w (q x v) + 2 q x (q x v)
  const Vec3 q{x, y, z};
  const Vec3 t = Vec3::Cross(q, v) * 2.0f;
  return v + t * w + Vec3::Cross(q, t);
}

namespace {

Quat FromBasis(Vec3 right, Vec3 up, Vec3 fwd) {
  // Columns of the rotation matrix are right, up, forward.
  const float m00 = right.x, m01 = up.x, m02 = fwd.x;
  const float m10 = right.y, m11 = up.y, m12 = fwd.y;
  const float m20 = right.z, m21 = up.z, m22 = fwd.z;
  // For a rotation matrix the trace is 4w² - 1, so s below is 4w; the identity has trace 3, s = 4
  // and w = 1. When the trace is not positive, the largest diagonal entry picks x, y or z instead,
  // which keeps the divisor s well away from zero.
  const float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // A tiny negative such as -1e-6 rounds to exactly 360 after the addition above; this folds it to
  // 0.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

}  // namespace

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = forward.Normalized();
  if (f.SqrLength() == 0.0f) return Identity();
  Vec3 r = Vec3::Cross(up, f).Normalized();
  if (r.SqrLength() == 0.0f) {
    // Forward is parallel to up: any right axis perpendicular to forward will do.
    r = Vec3::Cross(std::fabs(f.x) < 0.9f ? Vec3::Right() : Vec3::Forward(), f).Normalized();
    r = Vec3::Cross(r, f).Normalized();
  }
  // Rebuilt from f and r, so the up passed in need not be perpendicular to forward.
  const Vec3 u = Vec3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  const Vec3 a = from.Normalized();
  const Vec3 b = to.Normalized();
  if (a.SqrLength() == 0.0f || b.SqrLength() == 0.0f) return Identity();
  const float d = Vec3::Dot(a, b);
  // For opposite directions the cross product and 1 + d both vanish, so a half turn about some
  // perpendicular axis is used.
  if (d < -0.999999f) {
    Vec3 axis = Vec3::Cross(Vec3::Right(), a);
    // Here a lies along the x axis, so crossing it with Right gave no usable axis.
    if (axis.SqrLength() < 1e-6f) axis = Vec3::Cross(Vec3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  const Vec3 c = Vec3::Cross(a, b);
  // Sine and 1 + cosine of the full angle are in the ratio of the half-angle sine and cosine, so
  // normalizing is enough and no trigonometry is needed.
  return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quat Quat::SlerpUnclamped(Quat a, Quat b, float t) {
  float cosTheta = Dot(a, b);
  // q and -q are the same rotation; flipping b selects the shorter arc.
  if (cosTheta < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  float wa = 1.0f - t;
  float wb = t;
  // Closer than this, sinTheta nears zero, so the linear weights stay and the final normalization
  // restores the length.
  if (cosTheta < 0.9995f) {
    const float theta = std::acos(std::min(cosTheta, 1.0f));
    const float sinTheta = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / sinTheta;
    wb = std::sin(t * theta) / sinTheta;
  }
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

float Quat::Angle(Quat a, Quat b) {
  // The absolute value treats q and -q as equal, and the cap keeps rounding from pushing acos out
  // of its domain.
  const float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
  return 2.0f * std::acos(d) * kRadToDeg;
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle <= 1e-4f) return to;
  // With 90 degrees between them and maxDegrees 30, t is 1/3.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Vec3 Quat::EulerAngles() const {
  const Quat q = Normalized();
  const Vec3 fwd = q * Vec3::Forward();
  const Vec3 right = q * Vec3::Right();
  const Vec3 up = q * Vec3::Up();
  const float sinPitch = std::clamp(-fwd.y, -1.0f, 1.0f);
  const float pitch = std::asin(sinPitch);
  float yaw = 0.0f;
  float roll = 0.0f;
  if (std::fabs(sinPitch) < 0.9999f) {
    yaw = std::atan2(fwd.x, fwd.z);
    // Both terms carry the same cos(pitch) factor, which cancels in the ratio.
    roll = std::atan2(right.y, up.y);
  } else {
    // Looking straight up or down: fold the roll into the yaw.
    yaw = std::atan2(-right.z, right.x);
  }
  return {Wrap360(pitch * kRadToDeg), Wrap360(yaw * kRadToDeg), Wrap360(roll * kRadToDeg)};
}

float DeltaAngle(float a, float b) {
  // From 350 to 10 the difference is -340, which becomes 20 below.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

}  // namespace fc
