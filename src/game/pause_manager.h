#pragma once
// The pause pair every actor subscribes to. Whoever pauses play runs every
// OnGamePaused callback, whoever resumes runs every OnGameResumed callback.
// Subscriptions are never removed; subscribing twice means being called twice.

#include <functional>
#include <vector>

namespace fc {

struct PauseManager {
  std::vector<std::function<void()>> OnGamePaused;
  std::vector<std::function<void()>> OnGameResumed;

  void Pause() const { Run(OnGamePaused); }
  void Resume() const { Run(OnGameResumed); }

 private:
  static void Run(const std::vector<std::function<void()>>& callbacks) {
    // A callback may subscribe further callbacks; those wait for the next run.
    const size_t count = callbacks.size();
    for (size_t i = 0; i < count; ++i) callbacks[i]();
  }
};

}  // namespace fc
