#pragma once
// One callback slot of a tween. A callback may replace or clear its own
// slot while it runs (a completion that chains the next move, a kill that
// drops every closure). Calling a copy made that safe, but copying a
// closure with large captures allocates, and some run every frame. The
// slot instead calls its closure where it lies and holds back a
// replacement until the outermost call has returned.

#include <cstddef>
#include <functional>

namespace fc::tween_detail {

class TweenCallback {
 public:
  TweenCallback() = default;
  TweenCallback(const TweenCallback&) = delete;
  TweenCallback& operator=(const TweenCallback&) = delete;

  // Stores callback; while the slot's callback runs, it takes over once
  // that call has returned.
  TweenCallback& operator=(std::function<void()> callback);
  TweenCallback& operator=(std::nullptr_t) { return *this = std::function<void()>{}; }

  // True when a callback is stored (counting one waiting to take over).
  explicit operator bool() const { return pending_ ? static_cast<bool>(next_) : static_cast<bool>(current_); }

  // Runs the stored callback, if any. The slot's owner must outlive the
  // call: a closure dropped during its own call is destroyed only after
  // the slot is done with itself.
  void operator()();

 private:
  std::function<void()> current_;
  // A replacement stored while current_ runs.
  std::function<void()> next_;
  bool pending_ = false;
  int running_ = 0;
};

}  // namespace fc::tween_detail
