#pragma once
// Routines and a component that tests of stepped routines share. Each
// routine notes the frame number of its steps, so a test can see exactly
// when it ran.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/time.h"
#include "platform/routine/routine.h"

namespace fc::testing {

using Frames = std::vector<std::uint64_t>;

// A component that only hosts per-object routines.
class RoutineHost : public Component {};

// Sets a flag when destroyed, to show that a routine's frame was torn down.
struct EndFlag {
  bool* ended;
  explicit EndFlag(bool* flag) : ended(flag) {}
  EndFlag(const EndFlag&) = delete;
  EndFlag& operator=(const EndFlag&) = delete;
  ~EndFlag() { *ended = true; }
};

// Notes the frame of each step, one step per frame, until stopped.
inline Routine NoteEveryFrame(Frames& frames, const Time& time) {
  for (;;) {
    frames.push_back(time.frameCount());
    co_await NextFrame{};
  }
}

// Notes the frame of each of its `steps` steps, then ends.
inline Routine NoteSteps(Frames& frames, const Time& time, int steps) {
  for (int i = 0; i < steps; ++i) {
    frames.push_back(time.frameCount());
    if (i + 1 < steps) co_await NextFrame{};
  }
}

// Notes the frame before and after one wait, then ends.
template <typename Wait>
Routine NoteAroundWait(Frames& frames, const Time& time, Wait wait) {
  frames.push_back(time.frameCount());
  co_await std::move(wait);
  frames.push_back(time.frameCount());
}

// Runs until stopped; sets *ended when its frame is torn down.
inline Routine WaitForeverThenFlag(bool& ended) {
  EndFlag flag(&ended);
  for (;;) co_await NextFrame{};
}

}  // namespace fc::testing
