#include "platform/core/perlin.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "platform/core/vec.h"

namespace fc {

namespace {

constexpr int kLatticeSize = 256;

// A fixed shuffle of 0..255, computed once at compile time from a constant
// seed so that the pattern is the same in every build.
constexpr std::array<std::uint8_t, kLatticeSize> MakePermutation() {
  std::array<std::uint8_t, kLatticeSize> table{};
  for (int i = 0; i < kLatticeSize; ++i) table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  std::uint64_t state = 0x5DEECE66Dull;
  for (int i = kLatticeSize - 1; i > 0; --i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const auto j = static_cast<int>((state >> 33) % static_cast<std::uint64_t>(i + 1));
    const std::uint8_t swap = table[static_cast<std::size_t>(i)];
    table[static_cast<std::size_t>(i)] = table[static_cast<std::size_t>(j)];
    table[static_cast<std::size_t>(j)] = swap;
  }
  return table;
}

constexpr std::array<std::uint8_t, kLatticeSize> kPermutation = MakePermutation();

int Hash(int xi, int yi) {
  const int inner = kPermutation[static_cast<std::size_t>(yi & (kLatticeSize - 1))];
  return kPermutation[static_cast<std::size_t>((xi + inner) & (kLatticeSize - 1))];
}

// Eight gradient directions: the axes and the diagonals.
float Gradient(int hash, float dx, float dy) {
  switch (hash & 7) {
    case 0:
      return dx + dy;
    case 1:
      return -dx + dy;
    case 2:
      return dx - dy;
    case 3:
      return -dx - dy;
    case 4:
      return dx;
    case 5:
      return -dx;
    case 6:
      return dy;
    default:
      return -dy;
  }
}

// 6t^5 - 15t^4 + 10t^3: flat first and second derivatives at the lattice
// points, so the noise has no visible creases there.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// The lattice cell index modulo 256 without converting a huge float to int.
int WrapCell(float cell) {
  float wrapped = std::fmod(cell, static_cast<float>(kLatticeSize));
  if (wrapped < 0.0f) wrapped += static_cast<float>(kLatticeSize);
  return static_cast<int>(wrapped) & (kLatticeSize - 1);
}

}  // namespace

float PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  const float cellX = std::floor(x);
  const float cellY = std::floor(y);
  const float dx = x - cellX;
  const float dy = y - cellY;
  const int xi = WrapCell(cellX);
  const int yi = WrapCell(cellY);

  const float n00 = Gradient(Hash(xi, yi), dx, dy);
  const float n10 = Gradient(Hash(xi + 1, yi), dx - 1.0f, dy);
  const float n01 = Gradient(Hash(xi, yi + 1), dx, dy - 1.0f);
  const float n11 = Gradient(Hash(xi + 1, yi + 1), dx - 1.0f, dy - 1.0f);

  const float u = Fade(dx);
  const float v = Fade(dy);
  const float noise = LerpUnclamped(LerpUnclamped(n00, n10, u), LerpUnclamped(n01, n11, u), v);
  // With these gradients the raw noise stays within -1..1.
  return Clamp01(0.5f + 0.5f * noise);
}

}  // namespace fc
