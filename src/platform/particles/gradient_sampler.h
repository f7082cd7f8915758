#pragma once
// Colour gradients evaluated inside the per-particle loop. The result is
// exactly ColorGradient::Evaluate's (the same keys, clamping and blends);
// it is forced inline over plain floats because an out-of-line call, with
// its colour handed back by value in two halves and read again as one,
// stalls the store-to-load path and costs more than the blend itself when
// it runs for every particle of every emitter each frame.

#include <vector>

#include "platform/core/color.h"
#include "platform/core/vec.h"

namespace fc {

namespace gradient_detail {

[[gnu::always_inline]] inline float Mix(float a, float b, float f) { return a + (b - a) * f; }

// Where t falls among keys sorted by time (not empty): on one key (before
// the first, after the last), or between *(end - 1) and *end at factor.
template <typename Key>
struct Place {
  const Key* end;
  bool between;
  float factor;
};

template <typename Key>
[[gnu::always_inline]] inline Place<Key> Locate(const std::vector<Key>& keys, float t) {
  const Key* first = keys.data();
  const Key* last = first + keys.size() - 1;
  if (t <= first->time) return {first, false, 0.0f};
  if (t >= last->time) return {last, false, 0.0f};
  const Key* end = first + 1;
  while (t > end->time) ++end;
  const float span = end->time - (end - 1)->time;
  return {end, true, span > 0.0f ? Clamp01((t - (end - 1)->time) / span) : 1.0f};
}

}  // namespace gradient_detail

[[gnu::always_inline]] inline Rgba SampleGradient(const ColorGradient& gradient, float t) {
  using gradient_detail::Mix;
  t = Clamp01(t);
  Rgba out = Rgba::White();
  if (const std::vector<ColorKey>& colors = gradient.colorKeys(); !colors.empty()) {
    const auto at = gradient_detail::Locate(colors, t);
    if (at.between) {
      const Rgba& a = (at.end - 1)->color;
      const Rgba& b = at.end->color;
      out = {Mix(a.r, b.r, at.factor), Mix(a.g, b.g, at.factor), Mix(a.b, b.b, at.factor), 1.0f};
    } else {
      out = at.end->color;
    }
  }
  out.a = 1.0f;
  if (const std::vector<AlphaKey>& alphas = gradient.alphaKeys(); !alphas.empty()) {
    const auto at = gradient_detail::Locate(alphas, t);
    out.a = at.between ? Mix((at.end - 1)->alpha, at.end->alpha, at.factor) : at.end->alpha;
  }
  return out;
}

// Between two gradients at blend (0..1), as Rgba::Lerp of their colours.
[[gnu::always_inline]] inline Rgba SampleBetween(const ColorGradient& min, const ColorGradient& max, float t,
                                                 float blend) {
  using gradient_detail::Mix;
  const Rgba a = SampleGradient(min, t);
  const Rgba b = SampleGradient(max, t);
  const float f = Clamp01(blend);
  return {Mix(a.r, b.r, f), Mix(a.g, b.g, f), Mix(a.b, b.b, f), Mix(a.a, b.a, f)};
}

}  // namespace fc
