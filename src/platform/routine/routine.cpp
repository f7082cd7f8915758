/*
 * Destroys the coroutine that a Routine still owns, and reads the clocks for the header's waits,
 * where RoutineScheduler is only forward-declared.
 */
#include "platform/routine/routine.h"

#include "platform/core/time.h"
#include "platform/routine/scheduler.h"

namespace fc {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    // Without this both objects would destroy the same coroutine.
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

namespace routine_detail {
double ScaledNow(const RoutineScheduler& scheduler) { return scheduler.time().time(); }
double UnscaledNow(const RoutineScheduler& scheduler) { return scheduler.time().unscaledTime(); }
double FrameNow(const RoutineScheduler& scheduler) { return static_cast<double>(scheduler.time().frameCount()); }
}  // namespace routine_detail

}  // namespace fc
