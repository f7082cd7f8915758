#pragma once
// Rotation quaternion in the game's conventions. Euler angles are degrees,
// applied roll (z) first, then pitch (x), then yaw (y); a positive pitch
// tips +z downwards and a positive yaw turns +z towards +x.

#include "platform/core/vec.h"

namespace fc {

struct Quat {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quat() = default;
  constexpr Quat(float xv, float yv, float zv, float wv) : x(xv), y(yv), z(zv), w(wv) {}

  static constexpr Quat Identity() { return {}; }
  static Quat AngleAxis(float degrees, Vec3 axis);
  static Quat Euler(float pitchX, float yawY, float rollZ);
  static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // Rotation whose forward (+z) points along forward and whose up is as close
  // to up as possible. A zero forward gives the identity.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  // The shortest rotation taking direction from onto direction to.
  static Quat FromToRotation(Vec3 from, Vec3 to);
  // Spherical interpolation along the shorter arc; t is clamped to 0..1.
  static Quat Slerp(Quat a, Quat b, float t);
  static Quat SlerpUnclamped(Quat a, Quat b, float t);
  // Turns from towards to by at most maxDegrees.
  static Quat RotateTowards(Quat from, Quat to, float maxDegrees);
  // Angle in degrees between two rotations.
  static float Angle(Quat a, Quat b);
  static constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

  // Euler angles in degrees, each in 0..360 (pitch, yaw, roll as x, y, z).
  Vec3 EulerAngles() const;
  Quat Normalized() const;
  constexpr Quat Inverse() const { return {-x, -y, -z, w}; }

  // Composition: (a * b) applies b first, then a.
  constexpr Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vec3 operator*(Vec3 v) const;
  constexpr bool operator==(const Quat&) const = default;

  Vec3 Forward() const { return *this * Vec3::Forward(); }
  Vec3 Up() const { return *this * Vec3::Up(); }
  Vec3 Right() const { return *this * Vec3::Right(); }
};

// Signed difference b - a of two angles in degrees, in -180..180.
float DeltaAngle(float a, float b);

}  // namespace fc
