#include "platform/core/random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fc {

namespace {

constexpr std::uint32_t RotateLeft(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// splitmix64 spreads a small seed over the whole state, so that nearby seeds
// give unrelated sequences and no seed yields the all-zero state.
std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Values are built from the top 24 bits, which a float holds exactly.
constexpr std::uint32_t kValueBits = 24;
constexpr float kValueScale = 1.0f / static_cast<float>((1u << kValueBits) - 1u);

}  // namespace

Random::Random(std::uint32_t seed) { Seed(seed); }

void Random::Seed(std::uint32_t seed) {
  std::uint64_t mix = seed;
  const std::uint64_t a = SplitMix64(mix);
  const std::uint64_t b = SplitMix64(mix);
  state_.words = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(b),
                  static_cast<std::uint32_t>(b >> 32)};
  if (state_ == RandomState{}) state_.words[0] = 1;
}

void Random::SetState(const RandomState& state) {
  state_ = state;
  // The all-zero state is a fixed point of the generator.
  if (state_ == RandomState{}) state_.words[0] = 1;
}

std::uint32_t Random::NextU32() {
  auto& s = state_.words;
  const std::uint32_t result = RotateLeft(s[1] * 5u, 7) * 9u;
  const std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = RotateLeft(s[3], 11);
  return result;
}

float Random::Value() { return static_cast<float>(NextU32() >> (32 - kValueBits)) * kValueScale; }

float Random::SignedValue() { return Value() * 2.0f - 1.0f; }

float Random::Range(float min, float max) {
  const float t = Value();
  // This form reaches both ends exactly and cannot overflow for large spans;
  // the clamp removes the last rounding step beyond an end.
  const float value = min * (1.0f - t) + max * t;
  return std::clamp(value, std::min(min, max), std::max(min, max));
}

int Random::IntRange(int minInclusive, int maxInclusive) {
  if (minInclusive > maxInclusive) std::swap(minInclusive, maxInclusive);
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(maxInclusive) - static_cast<std::int64_t>(minInclusive)) + 1;
  std::uint32_t offset = 0;
  if (span > UINT32_MAX) {
    offset = NextU32();
  } else {
    const auto range = static_cast<std::uint32_t>(span);
    // Rejecting the lowest (2^32 mod range) outputs leaves a whole number of
    // copies of every remainder, so the modulo carries no bias.
    const std::uint32_t threshold = static_cast<std::uint32_t>(-range) % range;
    std::uint32_t raw = NextU32();
    while (raw < threshold) raw = NextU32();
    offset = raw % range;
  }
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(offset));
}

// Rejection from the enclosing cube: exact, uniform and free of sin/cos.
Vec3 Random::InsideUnitSphere() {
  for (;;) {
    const Vec3 p{SignedValue(), SignedValue(), SignedValue()};
    if (p.SqrLength() <= 1.0f) return p;
  }
}

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    const Vec2 p{SignedValue(), SignedValue()};
    if (p.SqrLength() <= 1.0f) return p;
  }
}

Vec3 Random::OnUnitSphere() {
  // Points too near the centre are rejected too: their direction would be
  // dominated by the value grid.
  constexpr float kMinSqLength = 1e-4f;
  for (;;) {
    const Vec3 p{SignedValue(), SignedValue(), SignedValue()};
    const float sq = p.SqrLength();
    if (sq <= 1.0f && sq >= kMinSqLength) return p / std::sqrt(sq);
  }
}

}  // namespace fc
