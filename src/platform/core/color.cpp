/*
 * Blends colours and evaluates gradients whose colour and alpha keys are two independent lists.
 * Both ways of setting keys sort the lists by time, and Evaluate relies on that order to find the
 * pair of keys around a moment.
 */
#include "platform/core/color.h"

#include <algorithm>

#include "platform/core/vec.h"

namespace fc {

Rgba Rgba::Lerp(Rgba from, Rgba to, float t) {
  t = Clamp01(t);
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

ColorGradient::ColorGradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
  SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

namespace {

// A stable sort by time that needs no buffer: std::stable_sort asks for one
// on every call, and gradients are set again and again in play (a fire's
// flash on every hit). Key lists are a handful long, so insertion is cheap.
template <typename Key>
void SortByTime(std::vector<Key>& keys) {
  for (auto it = keys.begin(); it != keys.end(); ++it) {
    // The keys before it are already sorted. upper_bound gives the place after any key of equal
    // time, which keeps equal keys in the order given; the rotation then moves the key there.
    // Times 0, 1, 0.5 become 0, 0.5, 1.
    const auto at = std::upper_bound(keys.begin(), it, *it, [](const Key& a, const Key& b) { return a.time < b.time; });
    std::rotate(at, it, it + 1);
  }
}

}  // namespace

void ColorGradient::SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
  SortByTime(colorKeys_);
  SortByTime(alphaKeys_);
}

void ColorGradient::AssignKeys(const std::vector<ColorKey>& colorKeys, const std::vector<AlphaKey>& alphaKeys) {
  // Copies into the vectors' present capacity, where a move would swap in the caller's storage.
  colorKeys_.assign(colorKeys.begin(), colorKeys.end());
  alphaKeys_.assign(alphaKeys.begin(), alphaKeys.end());
  SortByTime(colorKeys_);
  SortByTime(alphaKeys_);
}

namespace {

// The search shared by both lists; keys must be sorted by time. The fallback is returned only for
// an empty list.
template <typename Key, typename Value, typename Get, typename Blend>
Value EvaluateKeys(const std::vector<Key>& keys, float t, Value fallback, Get get, Blend blend) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  for (size_t i = 1; i < keys.size(); ++i) {
    // Stops at the first key at or after t. Two keys at 0.5 thus make a hard step: t = 0.5 gives
    // the earlier one, and anything later blends from the second.
    if (t <= keys[i].time) {
      const Key& a = keys[i - 1];
      const Key& b = keys[i];
      const float span = b.time - a.time;
      // With keys at 0.2 and 0.6, t = 0.3 gives a quarter of the way.
      const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
      return blend(get(a), get(b), f);
    }
  }
  return get(keys.back());
}

}  // namespace

Rgba ColorGradient::Evaluate(float t) const {
  t = Clamp01(t);
  const Rgba rgb = EvaluateKeys(
      colorKeys_, t, Rgba::White(), [](const ColorKey& k) { return k.color; },
      [](Rgba a, Rgba b, float f) { return Rgba::Lerp(a, b, f); });
  const float alpha = EvaluateKeys(
      alphaKeys_, t, 1.0f, [](const AlphaKey& k) { return k.alpha; },
      [](float a, float b, float f) { return Lerp(a, b, f); });
  // The alpha inside the colour keys is dropped; only the alpha keys decide it.
  return {rgb.r, rgb.g, rgb.b, alpha};
}

}  // namespace fc
