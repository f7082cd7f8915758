#pragma once
// Creates tweens and sequences and plays them. The scene owns one manager
// and updates it once per frame, after the frame's updates and routines.

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/quat.h"
#include "platform/core/vec.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tween_handle.h"

namespace fc {

// The kinds of value a tween can animate. Quaternions turn along the
// shorter arc.
template <typename T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> ||
    std::same_as<T, Rgba> || std::same_as<T, Quat>;

class TweenManager {
 public:
  TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;
  // Ends every tween without callbacks; handles kept elsewhere stay safe.
  ~TweenManager();

  // A tween from the getter's value to end over duration seconds, eased
  // with OutQuad unless set otherwise. The start is read when the tween
  // starts playing (at its first update after any delay), not now. A
  // duration of 0 completes at the first update with the end value.
  template <TweenValue T>
  Tween To(std::function<std::type_identity_t<T>()> getter, std::function<void(std::type_identity_t<T>)> setter, T end,
           float duration);
  // An empty sequence, to be filled before the next update.
  Sequence NewSequence();
  // Calls callback once seconds have passed (scaled time unless SetUpdate).
  Tween DelayedCall(float seconds, std::function<void()> callback);

  // Advances every playing tween: those on unscaled time by unscaledDt, the
  // rest by scaledDt. Time that does not move forward (0, negative) changes
  // nothing. Tweens made during the update first play at the next update.
  void Update(float scaledDt, float unscaledDt);
  // Kills every tween and sequence the manager plays, completing them first
  // when complete is set.
  void KillAll(bool complete = false);
  // Tweens and sequences that the manager plays and that are not killed;
  // a sequence counts once, whatever it holds.
  std::size_t ActiveCount() const;

 private:
  void Register(const std::shared_ptr<tween_detail::TweenCore>& core);

  std::vector<std::shared_ptr<tween_detail::TweenCore>> playing_;
  // Made since the last update began; they join playing_ at the next one.
  std::vector<std::shared_ptr<tween_detail::TweenCore>> added_;
  bool updating_ = false;
};

}  // namespace fc
