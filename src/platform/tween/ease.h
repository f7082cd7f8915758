#pragma once
// Easing curves: the standard Penner set. A curve maps the linear progress
// of a tween (0..1) onto the progress of its value. Every curve starts at
// exactly 0 and ends at exactly 1; Back and Elastic overshoot in between.

#include <optional>
#include <string_view>

namespace fc {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The curve's value at progress t. t is clamped to 0..1 (NaN counts as 0),
// and the ends are exact: 0 gives 0 and 1 gives 1 for every curve.
float EvaluateEase(Ease ease, float t);

// The enumerator's name, for example "OutQuad".
std::string_view EaseName(Ease ease);

// Reads a curve by its enumerator name (case-sensitive), so that scene data
// can name curves. Unknown names give no value.
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace fc
