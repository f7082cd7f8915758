#pragma once
// The one source of randomness for game logic. Seedable and bit-for-bit
// deterministic on every platform: the generator (xoshiro128**) and every
// mapping to ranges are written here, with no standard-library distribution
// and no transcendental functions, whose results differ between libraries.

#include <array>
#include <cstdint>

#include "platform/core/vec.h"

namespace fc {

// The whole generator state; restoring it replays the same sequence.
struct RandomState {
  std::array<std::uint32_t, 4> words{};
  bool operator==(const RandomState&) const = default;
};

class Random {
 public:
  explicit Random(std::uint32_t seed = 0);
  void Seed(std::uint32_t seed);

  // Uniform in 0..1, both ends included.
  float Value();
  // Uniform between min and max, both ends included; min may exceed max.
  float Range(float min, float max);
  // Uniform integer in minInclusive..maxInclusive without modulo bias; the
  // bounds may be given in either order.
  int IntRange(int minInclusive, int maxInclusive);

  // Uniform in the unit ball (length <= 1).
  Vec3 InsideUnitSphere();
  // Uniform in the unit disc (length <= 1).
  Vec2 InsideUnitCircle();
  // Uniform direction of length 1.
  Vec3 OnUnitSphere();

  RandomState GetState() const { return state_; }
  void SetState(const RandomState& state);

  // Next raw 32-bit output.
  std::uint32_t NextU32();

 private:
  // Uniform in -1..1, both ends included.
  float SignedValue();

  RandomState state_;
};

}  // namespace fc
