#include "platform/render/particle_coverage.h"

#include <array>
#include <cmath>

namespace fc {

namespace {

struct Clip {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;
};

Clip Transform(const Mat4& m, float x, float y, float z, float w) {
  return {m.at(0, 0) * x + m.at(0, 1) * y + m.at(0, 2) * z + m.at(0, 3) * w,
          m.at(1, 0) * x + m.at(1, 1) * y + m.at(1, 2) * z + m.at(1, 3) * w,
          m.at(2, 0) * x + m.at(2, 1) * y + m.at(2, 2) * z + m.at(2, 3) * w,
          m.at(3, 0) * x + m.at(3, 1) * y + m.at(3, 2) * z + m.at(3, 3) * w};
}

// The clip volume's six sides as signed distances: a point is inside when
// every one is at least 0.
constexpr int kPlanes = 6;
float Side(const Clip& p, int plane) {
  switch (plane) {
    case 0:
      return p.w + p.x;
    case 1:
      return p.w - p.x;
    case 2:
      return p.w + p.y;
    case 3:
      return p.w - p.y;
    case 4:
      return p.w + p.z;
    default:
      return p.w - p.z;
  }
}

Clip Between(const Clip& a, const Clip& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

// A convex polygon clipped by one plane grows by at most one corner.
constexpr int kMostClipped = SpriteOutline::kMostCorners + kPlanes;
struct Polygon {
  std::array<Clip, kMostClipped> corners{};
  int count = 0;
};

Polygon ClipBy(const Polygon& in, int plane) {
  Polygon out;
  for (int i = 0; i < in.count; ++i) {
    const Clip& a = in.corners[static_cast<size_t>(i)];
    const Clip& b = in.corners[static_cast<size_t>((i + 1) % in.count)];
    const float sa = Side(a, plane);
    const float sb = Side(b, plane);
    if (sa >= 0.0f) out.corners[static_cast<size_t>(out.count++)] = a;
    if ((sa >= 0.0f) != (sb >= 0.0f)) out.corners[static_cast<size_t>(out.count++)] = Between(a, b, sa / (sa - sb));
  }
  return out;
}

}  // namespace

double ParticleScreenPixels(const FrameView& view, const ParticleInstance& particle, const SpriteOutline& outline) {
  if (outline.count < 3 || particle.size <= 0.0f || view.width <= 0 || view.height <= 0) return 0.0;
  // As the particle program builds it: corners turned by the rotation and
  // scaled by the size in eye space, around the particle's eye position.
  const Vec3 eye = view.view.TransformPoint(particle.position);
  const float angle = particle.rotation * 3.14159265359f / 180.0f;
  const float s = std::sin(angle);
  const float c = std::cos(angle);
  Polygon polygon;
  for (int i = 0; i < outline.count; ++i) {
    const Vec2 k = outline.corners[static_cast<size_t>(i)];
    const float x = eye.x + (c * k.x - s * k.y) * particle.size;
    const float y = eye.y + (s * k.x + c * k.y) * particle.size;
    polygon.corners[static_cast<size_t>(polygon.count++)] = Transform(view.projection, x, y, eye.z, 1.0f);
  }
  for (int plane = 0; plane < kPlanes && polygon.count >= 3; ++plane) polygon = ClipBy(polygon, plane);
  if (polygon.count < 3) return 0.0;
  // Shoelace in normalised device coordinates, then to pixels.
  double twice = 0.0;
  for (int i = 0; i < polygon.count; ++i) {
    const Clip& a = polygon.corners[static_cast<size_t>(i)];
    const Clip& b = polygon.corners[static_cast<size_t>((i + 1) % polygon.count)];
    const auto ax = static_cast<double>(a.x / a.w);
    const auto ay = static_cast<double>(a.y / a.w);
    const auto bx = static_cast<double>(b.x / b.w);
    const auto by = static_cast<double>(b.y / b.w);
    twice += ax * by - bx * ay;
  }
  const double pixelsPerNdcArea = 0.25 * static_cast<double>(view.width) * static_cast<double>(view.height);
  return std::abs(twice) * 0.5 * pixelsPerNdcArea;
}

bool OutsideView(const FrameView& view, Vec3 centre, float radius) {
  // The cube around the ball in eye space, taken to clip space: the volume
  // is convex, so the ball is outside when all eight corners are beyond
  // the same side.
  const Vec3 eye = view.view.TransformPoint(centre);
  std::array<Clip, 8> corners{};
  for (size_t i = 0; i < corners.size(); ++i) {
    const float x = eye.x + ((i & 1u) != 0 ? radius : -radius);
    const float y = eye.y + ((i & 2u) != 0 ? radius : -radius);
    const float z = eye.z + ((i & 4u) != 0 ? radius : -radius);
    corners[i] = Transform(view.projection, x, y, z, 1.0f);
  }
  for (int plane = 0; plane < kPlanes; ++plane) {
    bool allBeyond = true;
    for (const Clip& corner : corners) allBeyond = allBeyond && Side(corner, plane) < 0.0f;
    if (allBeyond) return true;
  }
  return false;
}

double BatchScreenPixels(const FrameView& view, const ParticleBatch& batch, const SpriteOutline& outline) {
  double pixels = 0.0;
  for (const ParticleInstance& particle : batch.particles) pixels += ParticleScreenPixels(view, particle, outline);
  return pixels;
}

}  // namespace fc
