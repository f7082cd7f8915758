#pragma once
// A 4 x 4 matrix for placing meshes and cameras, column-major as GL reads
// it: element (row r, column c) is m[c * 4 + r], and a point is transformed
// as M * (x, y, z, 1).
//
// The world is y up with a camera looking down its +z (forward); the view
// matrix turns that into GL's eye space (looking down -z), so the
// projection is GL's usual right-handed one with depth -1..1.

#include <array>

#include "platform/core/quat.h"
#include "platform/core/vec.h"

namespace fc {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Identity() { return {}; }
  // Translation * rotation * scale: scales, then rotates, then moves.
  static Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);
  // Vertical field of view in degrees; aspect is width / height.
  static Mat4 Perspective(float fieldOfViewDegrees, float aspect, float nearClip, float farClip);
  // The view matrix of a camera at `position` turned by `rotation` (its
  // forward is rotation * +z): world to GL eye space.
  static Mat4 View(Vec3 position, Quat rotation);

  float& at(int row, int column) { return m[static_cast<size_t>(column) * 4 + static_cast<size_t>(row)]; }
  float at(int row, int column) const { return m[static_cast<size_t>(column) * 4 + static_cast<size_t>(row)]; }

  Vec3 TransformPoint(Vec3 point) const;          // w = 1, no divide
  Vec3 TransformDirection(Vec3 direction) const;  // w = 0
  // Transforms (x, y, z, 1) and divides by w: clip space to normalised
  // device coordinates. A point behind the camera has w <= 0 and gives
  // what that division gives; callers that care check w with ClipW.
  Vec3 ProjectPoint(Vec3 point) const;
  float ClipW(Vec3 point) const;
};

Mat4 operator*(const Mat4& a, const Mat4& b);

}  // namespace fc
