#pragma once
// Stepped routines on C++20 coroutines. A routine is a function returning
// `Routine` that suspends at wait points:
//
//   co_await NextFrame{};                  resume on the next frame
//   co_await WaitForSeconds{1.5f};         scaled time (stands still at scale 0)
//   co_await WaitForSecondsRealtime{1.5f}; unscaled time
//   co_await WaitUntil{[&] { return done; }};
//   co_await WaitWhile{[&] { return busy; }};
//
// Routines are run by a RoutineScheduler, either as scheduled routines
// (killed by handle) or as per-object routines of a Component.

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/routine/coroutine.h"
#include "platform/routine/frame_pool.h"

namespace fc {

class RoutineScheduler;

// Identifies a running routine; stays safe to use after the routine ended.
struct RoutineHandle {
  std::uint64_t id = 0;
  bool valid() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, NextFrame, ScaledUntil, UnscaledUntil, Until, While };
  Kind kind = Kind::None;
  double deadline = 0.0;            // for the timed kinds, on their clock; for NextFrame, the frame it began in
  std::function<bool()> condition;  // for Until / While
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    RoutineScheduler* scheduler = nullptr;
    std::exception_ptr error;

    Routine get_return_object() { return Routine{coro::coroutine_handle<promise_type>::from_promise(*this)}; }
    // Frames come from a pool, so that starting a routine allocates nothing
    // once warm (frame_pool.h).
    static void* operator new(std::size_t size) { return routine_detail::AllocateFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { routine_detail::FreeFrame(frame, size); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool empty() const { return !handle_; }
  // Hands the coroutine over to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  Handle handle_;
};

namespace routine_detail {
// Reads the scheduler's clocks for the timed waits.
double ScaledNow(const RoutineScheduler& scheduler);
double UnscaledNow(const RoutineScheduler& scheduler);
// Number of the frame under way on the scheduler's clock.
double FrameNow(const RoutineScheduler& scheduler);

template <typename Derived>
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
  void await_suspend(Routine::Handle h) { static_cast<Derived*>(this)->Describe(h.promise()); }
};
}  // namespace routine_detail

struct NextFrame : routine_detail::WaitBase<NextFrame> {
  // Remembers the frame, so that a wait begun before this frame's tick (in an
  // Update, say) does not end at that same tick.
  void Describe(Routine::promise_type& p) const {
    p.wait = {RoutineWait::Kind::NextFrame, routine_detail::FrameNow(*p.scheduler), {}};
  }
};

struct WaitForSeconds : routine_detail::WaitBase<WaitForSeconds> {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  void Describe(Routine::promise_type& p) const {
    p.wait = {
        RoutineWait::Kind::ScaledUntil, routine_detail::ScaledNow(*p.scheduler) + static_cast<double>(seconds), {}};
  }
};

struct WaitForSecondsRealtime : routine_detail::WaitBase<WaitForSecondsRealtime> {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  void Describe(Routine::promise_type& p) const {
    p.wait = {
        RoutineWait::Kind::UnscaledUntil, routine_detail::UnscaledNow(*p.scheduler) + static_cast<double>(seconds), {}};
  }
};

// A condition that already holds lets the routine go on without a pause.
struct WaitUntil : routine_detail::WaitBase<WaitUntil> {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void Describe(Routine::promise_type& p) { p.wait = {RoutineWait::Kind::Until, 0.0, std::move(condition)}; }
};

// A condition that already fails lets the routine go on without a pause.
struct WaitWhile : routine_detail::WaitBase<WaitWhile> {
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const { return !condition(); }
  void Describe(Routine::promise_type& p) { p.wait = {RoutineWait::Kind::While, 0.0, std::move(condition)}; }
};

}  // namespace fc
