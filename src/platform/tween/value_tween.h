#pragma once
// A tween of one value between a start read from a getter and a fixed end.
// Internal to the tweening library.

#include <functional>
#include <utility>

#include "platform/core/color.h"
#include "platform/core/quat.h"
#include "platform/core/vec.h"
#include "platform/tween/tween_core.h"

namespace fc::tween_detail {

// Blends from a to b by progress t, which may leave 0..1 (Back, Elastic).
// The ends are exact, so a finished tween holds exactly its end value.
float Interpolate(float a, float b, double t);
Vec2 Interpolate(Vec2 a, Vec2 b, double t);
Vec3 Interpolate(Vec3 a, Vec3 b, double t);
Rgba Interpolate(Rgba a, Rgba b, double t);
// Along the shorter arc.
Quat Interpolate(Quat a, Quat b, double t);

template <typename T>
class ValueTween final : public TweenCore {
 public:
  ValueTween(Ease ease, std::function<T()> getter, std::function<void(T)> setter, T end, double duration)
      : TweenCore(ease), getter_(std::move(getter)), setter_(std::move(setter)), end_(end), duration_(duration) {}

  double Duration() const override { return duration_; }

 private:
  // The start is read when the tween starts playing, not when it is made, so
  // a tween queued behind others starts from wherever they left the value.
  void Capture() override { start_ = getter_ ? getter_() : end_; }
  void Render(int, double progress) override {
    if (setter_) setter_(Interpolate(start_, end_, progress));
  }
  void ReleaseClosures() override {
    getter_ = nullptr;
    setter_ = nullptr;
    TweenCore::ReleaseClosures();
  }

  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T start_{};
  T end_;
  double duration_;
};

}  // namespace fc::tween_detail
