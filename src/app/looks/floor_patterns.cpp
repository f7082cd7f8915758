#include "app/looks/floor_patterns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "app/looks/blank_image.h"

namespace fc {

namespace {

constexpr int kSize = 128;
constexpr float kTau = 6.28318531f;

// A repeatable value in 0..1 for a pixel (no random source: the pictures
// are the same on every run).
float Hash(int x, int y, std::uint32_t salt) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + salt;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Noise that repeats every kSize pixels: the hash at a coarser grid, blended.
float SmoothNoise(float x, float y, int cell, std::uint32_t salt) {
  const int cells = kSize / cell;
  const float gx = x / static_cast<float>(cell);
  const float gy = y / static_cast<float>(cell);
  const int x0 = static_cast<int>(std::floor(gx));
  const int y0 = static_cast<int>(std::floor(gy));
  const float fx = gx - static_cast<float>(x0);
  const float fy = gy - static_cast<float>(y0);
  const auto at = [&](int cx, int cy) {
    return Hash(((cx % cells) + cells) % cells, ((cy % cells) + cells) % cells, salt);
  };
  const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
  const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
  return top + (bottom - top) * fy;
}

PixelImage Pattern(const std::function<float(int x, int y)>& shade) {
  PixelImage image = BlankImage(kSize, kSize, 255);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const auto v = static_cast<std::uint8_t>(std::lround(std::clamp(shade(x, y), 0.0f, 1.0f) * 255.0f));
      const size_t i = (static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4;
      image.rgba[i] = v;
      image.rgba[i + 1] = v;
      image.rgba[i + 2] = v;
    }
  }
  return image;
}

}  // namespace

std::vector<std::pair<std::string, PixelImage>> FloorPatterns() {
  return {
      {"floor_asphalt", Pattern([](int x, int y) {
         const float grit = Hash(x, y, 11u);
         const float patches = SmoothNoise(static_cast<float>(x), static_cast<float>(y), 32, 12u);
         return 0.86f + 0.08f * patches + (grit > 0.93f ? 0.06f : grit < 0.05f ? -0.08f : 0.0f);
       })},
      {"floor_meadow", Pattern([](int x, int y) {
         const float tufts = SmoothNoise(static_cast<float>(x), static_cast<float>(y), 16, 21u);
         const float blades = Hash(x, y / 3, 22u);
         return 0.84f + 0.12f * tufts + (blades > 0.9f ? -0.1f : 0.0f);
       })},
      {"floor_sand", Pattern([](int x, int y) {
         // Short ripples on a slant, bent by noise, faint against the
         // grain: straight ripples across the view read as bands on the
         // screen, since the camera looks along the floor's rows.
         const float fx = static_cast<float>(x);
         const float fy = static_cast<float>(y);
         const float bend = 10.0f * SmoothNoise(fx, fy, 32, 31u) + 4.0f * SmoothNoise(fx, fy, 16, 33u);
         const float ripple = std::sin((fy + 0.5f * fx + bend) * kTau * 4.0f / kSize);
         const float drifts = SmoothNoise(fx, fy, 64, 34u);
         return 0.9f + 0.008f * ripple + 0.06f * drifts + 0.05f * Hash(x, y, 32u);
       })},
      {"floor_tiles", Pattern([](int x, int y) {
         constexpr int kTile = 64;
         constexpr int kGrout = 3;
         if (x % kTile < kGrout || y % kTile < kGrout) return 0.72f;
         // Each tile a touch lighter or darker than the next.
         return 0.92f + 0.08f * Hash(x / kTile, y / kTile, 41u);
       })},
  };
}

}  // namespace fc
