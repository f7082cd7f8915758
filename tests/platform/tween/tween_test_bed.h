#pragma once
// A manager, a few plain values to animate, and a journal of callbacks, so
// a test reads as "make a tween, step time, look at the value and the
// journal".

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/tween/tween.h"

namespace fc::testing {

class TweenTestBed {
 public:
  TweenManager tweens;
  float x = 0.0f;
  float y = 0.0f;
  std::vector<std::string> journal;

  // Both clocks advance by dt, as at a time scale of 1.
  void Step(float dt) { tweens.Update(dt, dt); }
  // count equal steps.
  void Steps(int count, float dt) {
    for (int i = 0; i < count; ++i) Step(dt);
  }

  Tween MoveX(float end, float duration) {
    return tweens.To<float>([this] { return x; }, [this](float v) { x = v; }, end, duration);
  }
  Tween MoveY(float end, float duration) {
    return tweens.To<float>([this] { return y; }, [this](float v) { y = v; }, end, duration);
  }

  // A callback that writes entry into the journal.
  std::function<void()> Note(std::string entry) {
    return [this, entry = std::move(entry)] { journal.push_back(entry); };
  }
  // Every callback of the tween writes "<label>.<callback>".
  template <typename Handle>
  Handle& Record(Handle& handle, const std::string& label) {
    return handle.OnStart(Note(label + ".start"))
        .OnPlay(Note(label + ".play"))
        .OnUpdate(Note(label + ".update"))
        .OnStepComplete(Note(label + ".step"))
        .OnComplete(Note(label + ".complete"))
        .OnKill(Note(label + ".kill"));
  }
  // Returns the journal so far and starts afresh.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

}  // namespace fc::testing
