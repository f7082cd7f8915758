#pragma once
// Which pairs of the 32 collision layers meet: a symmetric matrix of bits,
// all set at first. Layers outside 0..31 are read as layer 0.

#include <array>
#include <cstdint>

namespace fc {

class LayerMatrix {
 public:
  static constexpr int kLayers = 32;

  LayerMatrix() { rows_.fill(0xFFFFFFFFu); }

  static bool InRange(int layer) { return layer >= 0 && layer < kLayers; }
  static int Clamp(int layer) { return InRange(layer) ? layer : 0; }
  static std::uint32_t Bit(int layer) { return 1u << Clamp(layer); }

  void Set(int a, int b, bool collide) {
    a = Clamp(a);
    b = Clamp(b);
    if (collide) {
      rows_[a] |= 1u << b;
      rows_[b] |= 1u << a;
    } else {
      rows_[a] &= ~(1u << b);
      rows_[b] &= ~(1u << a);
    }
  }
  bool Collide(int a, int b) const { return (rows_[Clamp(a)] & Bit(b)) != 0; }

 private:
  std::array<std::uint32_t, kLayers> rows_{};
};

}  // namespace fc
