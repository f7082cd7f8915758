#pragma once
// Waiting for a tween from a stepped routine:
//
//   co_await WaitForTween(fade);
//   co_await WaitUntil{[fade] { return TweenFinished(fade); }};

#include "platform/routine/routine.h"
#include "platform/tween/tween_handle.h"

namespace fc {

// True when the tween completed, was killed, or the handle is empty.
inline bool TweenFinished(const Tween& tween) { return !tween.IsActive() || tween.IsComplete(); }

// Resumes the routine once TweenFinished holds; at once if it already does.
inline WaitUntil WaitForTween(Tween tween) {
  return WaitUntil{[tween = std::move(tween)] { return TweenFinished(tween); }};
}

}  // namespace fc
