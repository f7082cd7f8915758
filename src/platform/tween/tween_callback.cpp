#include "platform/tween/tween_callback.h"

#include <utility>

namespace fc::tween_detail {

TweenCallback& TweenCallback::operator=(std::function<void()> callback) {
  if (running_ > 0) {
    next_ = std::move(callback);
    pending_ = true;
  } else {
    current_ = std::move(callback);
  }
  return *this;
}

void TweenCallback::operator()() {
  if (pending_) {
    // Called again from inside its own call after it was replaced: the
    // replacement is what the slot holds now. It may replace itself in
    // turn, so it runs as a copy; this nesting is rare.
    const std::function<void()> replacement = next_;
    if (replacement) replacement();
    return;
  }
  if (!current_) return;
  // The closure that ran may hold the last reference to this slot's owner,
  // so one it replaced is destroyed last, after the slot has its new state
  // (also when the call throws).
  std::function<void()> finished;
  struct Running {
    TweenCallback& slot;
    std::function<void()>& finished;
    ~Running() {
      if (--slot.running_ > 0 || !slot.pending_) return;
      finished = std::exchange(slot.current_, std::move(slot.next_));
      slot.next_ = nullptr;
      slot.pending_ = false;
    }
  };
  ++running_;
  const Running running{*this, finished};
  current_();
}

}  // namespace fc::tween_detail
