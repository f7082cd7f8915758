#pragma once
// Colours with float channels in 0..1, and colour gradients built from
// colour keys and alpha keys that are evaluated separately.

#include <vector>

namespace fc {

struct Rgba {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Rgba() = default;
  constexpr Rgba(float rv, float gv, float bv, float av = 1.0f) : r(rv), g(gv), b(bv), a(av) {}

  static constexpr Rgba White() { return {1, 1, 1, 1}; }
  static constexpr Rgba Black() { return {0, 0, 0, 1}; }
  static constexpr Rgba Clear() { return {0, 0, 0, 0}; }
  // Interpolates every channel; the factor is clamped to 0..1.
  static Rgba Lerp(Rgba from, Rgba to, float t);

  constexpr Rgba operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Rgba operator+(Rgba o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr bool operator==(const Rgba&) const = default;
};

struct ColorKey {
  Rgba color;
  float time = 0.0f;  // 0..1
  constexpr bool operator==(const ColorKey&) const = default;
};

struct AlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;  // 0..1
  constexpr bool operator==(const AlphaKey&) const = default;
};

class ColorGradient {
 public:
  ColorGradient() = default;
  ColorGradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);

  // Replaces both key lists; keys are kept sorted by time.
  void SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);
  // The same with copies of lists the caller keeps, made in the storage the
  // gradient already holds: once it is large enough, no allocation.
  void AssignKeys(const std::vector<ColorKey>& colorKeys, const std::vector<AlphaKey>& alphaKeys);
  const std::vector<ColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<AlphaKey>& alphaKeys() const { return alphaKeys_; }

  // Colour at time t (clamped to 0..1). Before the first key the first key
  // holds, after the last key the last; between keys the blend is linear.
  // With no colour keys the colour is white, with no alpha keys alpha is 1.
  Rgba Evaluate(float t) const;

  bool operator==(const ColorGradient&) const = default;

 private:
  std::vector<ColorKey> colorKeys_;
  std::vector<AlphaKey> alphaKeys_;
};

}  // namespace fc
