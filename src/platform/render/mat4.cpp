/*
 * Builds the matrices that place, view and project meshes, and applies them to points. Products
 * apply the right-hand factor first, so projection * view * placement takes a mesh point to clip
 * space, where ProjectPoint divides by ClipW. Literal fills of m run column by column.
 */
#include "platform/render/mat4.h"

#include <cmath>

namespace fc {

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 result;
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.at(r, k) * b.at(k, c);
      result.at(r, c) = sum;
    }
  }
  return result;
}

Mat4 Mat4::TRS(Vec3 position, Quat rotation, Vec3 scale) {
  const Vec3 x = rotation * Vec3{1.0f, 0.0f, 0.0f} * scale.x;
  const Vec3 y = rotation * Vec3{0.0f, 1.0f, 0.0f} * scale.y;
  const Vec3 z = rotation * Vec3{0.0f, 0.0f, 1.0f} * scale.z;
  Mat4 result;
  // The first three columns are the turned, scaled axes and the last is the position, so a mesh
  // point becomes x * p.x + y * p.y + z * p.z + position.
  result.m = {x.x, x.y, x.z, 0.0f, y.x, y.y, y.z, 0.0f, z.x, z.y, z.z, 0.0f, position.x, position.y, position.z, 1.0f};
  return result;
}

Mat4 Mat4::Perspective(float fieldOfViewDegrees, float aspect, float nearClip, float farClip) {
  const float f = 1.0f / std::tan(fieldOfViewDegrees * 0.5f * 3.14159265358979f / 180.0f);
  Mat4 result;
  // A new Mat4 is the identity; its 1 at (3, 3) would otherwise be added to w.
  result.m.fill(0.0f);
  result.at(0, 0) = f / aspect;
  result.at(1, 1) = f;
  // With near 1 and far 3 these two terms are -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3
  // gives 3 / 3 = 1.
  result.at(2, 2) = (farClip + nearClip) / (nearClip - farClip);
  result.at(2, 3) = 2.0f * farClip * nearClip / (nearClip - farClip);
  result.at(3, 2) = -1.0f;
  return result;
}

Mat4 Mat4::View(Vec3 position, Quat rotation) {
  // Camera axes in the world; eye space has x right, y up and looks down -z,
  // so the camera's forward becomes -z.
  const Vec3 right = rotation * Vec3{1.0f, 0.0f, 0.0f};
  const Vec3 up = rotation * Vec3{0.0f, 1.0f, 0.0f};
  const Vec3 back = rotation * Vec3{0.0f, 0.0f, -1.0f};
  Mat4 result;
  // A rotation's inverse is its transpose, so the axes become rows, and the last column's negated
  // dot products bring the camera's position to the origin.
  result.m = {right.x,
              up.x,
              back.x,
              0.0f,
              right.y,
              up.y,
              back.y,
              0.0f,
              right.z,
              up.z,
              back.z,
              0.0f,
              -Vec3::Dot(right, position),
              -Vec3::Dot(up, position),
              -Vec3::Dot(back, position),
              1.0f};
  return result;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
  return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
          at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
          at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Vec3 Mat4::TransformDirection(Vec3 d) const {
  return {at(0, 0) * d.x + at(0, 1) * d.y + at(0, 2) * d.z, at(1, 0) * d.x + at(1, 1) * d.y + at(1, 2) * d.z,
          at(2, 0) * d.x + at(2, 1) * d.y + at(2, 2) * d.z};
}

float Mat4::ClipW(Vec3 p) const { return at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3); }

Vec3 Mat4::ProjectPoint(Vec3 p) const { return TransformPoint(p) / ClipW(p); }

}  // namespace fc
