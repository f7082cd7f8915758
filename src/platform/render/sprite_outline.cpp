#include "platform/render/sprite_outline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/render_device.h"

namespace fc {

namespace {

constexpr float kTurn = 6.28318530718f;

Vec2 Direction(int i) {
  const float angle = kTurn * static_cast<float>(i) / static_cast<float>(SpriteOutline::kMostCorners);
  return {std::cos(angle), std::sin(angle)};
}

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

}  // namespace

SpriteOutline SpriteOutline::FullQuad() {
  SpriteOutline outline;
  outline.corners[0] = {-0.5f, -0.5f};
  outline.corners[1] = {0.5f, -0.5f};
  outline.corners[2] = {0.5f, 0.5f};
  outline.corners[3] = {-0.5f, 0.5f};
  outline.count = 4;
  return outline;
}

float SpriteOutline::Area() const {
  float twice = 0.0f;
  for (int i = 0; i < count; ++i) {
    const Vec2 a = corners[static_cast<size_t>(i)];
    const Vec2 b = corners[static_cast<size_t>((i + 1) % count)];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) * 0.5f;
}

SpriteOutline VisibleOutline(int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (!PixelsAreUsable(width, height, rgba)) return SpriteOutline::FullQuad();
  constexpr int kSides = SpriteOutline::kMostCorners;
  // How far the outline reaches along each direction: the furthest corner
  // of a widened visible texel.
  std::array<float, kSides> reach{};
  reach.fill(-std::numeric_limits<float>::infinity());
  bool anyVisible = false;
  const float texelU = 1.0f / static_cast<float>(width);
  const float texelV = 1.0f / static_cast<float>(height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3] == 0) continue;
      anyVisible = true;
      // The texel's cell widened by one texel, clamped to the picture (the
      // quad ends there, and clamped sampling shows nothing beyond it).
      const float u0 = std::max(0.0f, static_cast<float>(x - 1) * texelU);
      const float u1 = std::min(1.0f, static_cast<float>(x + 2) * texelU);
      const float v0 = std::max(0.0f, static_cast<float>(y - 1) * texelV);
      const float v1 = std::min(1.0f, static_cast<float>(y + 2) * texelV);
      const Vec2 cell[4] = {
          {u0 - 0.5f, 0.5f - v0}, {u1 - 0.5f, 0.5f - v0}, {u0 - 0.5f, 0.5f - v1}, {u1 - 0.5f, 0.5f - v1}};
      for (int i = 0; i < kSides; ++i) {
        const Vec2 n = Direction(i);
        for (const Vec2& c : cell) reach[static_cast<size_t>(i)] = std::max(reach[static_cast<size_t>(i)], Dot(n, c));
      }
    }
  }
  SpriteOutline outline;
  if (!anyVisible) return outline;
  // Each corner is where the edges of two neighbouring directions meet.
  // Every edge touches the visible cells, so none is cut away by its
  // neighbours; an edge that touches at a single point gives two equal
  // corners, harmless in a fan.
  for (int i = 0; i < kSides; ++i) {
    const int j = (i + 1) % kSides;
    const Vec2 a = Direction(i);
    const Vec2 b = Direction(j);
    const float da = reach[static_cast<size_t>(i)];
    const float db = reach[static_cast<size_t>(j)];
    const float determinant = a.x * b.y - a.y * b.x;
    Vec2 corner{(da * b.y - db * a.y) / determinant, (a.x * db - b.x * da) / determinant};
    // The square bounds the picture; rounding must not push a corner past it.
    corner.x = std::clamp(corner.x, -0.5f, 0.5f);
    corner.y = std::clamp(corner.y, -0.5f, 0.5f);
    outline.corners[static_cast<size_t>(i)] = corner;
  }
  outline.count = kSides;
  return outline;
}

}  // namespace fc
