#pragma once
// The pause pair every actor subscribes to. Whoever pauses play runs every
// pause callback, whoever resumes runs every resume callback, in the order
// the owners subscribed.
//
// Actors are pooled and initialised again on every use, so a subscription
// is keyed by its owner: an owner subscribes once for its life, and a second
// subscription of the same owner is ignored. The lists stay bounded by the
// number of actors ever built, however long play goes on.

#include <cstddef>
#include <functional>
#include <vector>

namespace fc {

class PauseManager {
 public:
  // Subscribes owner's pair unless owner is subscribed already. May be
  // called from a running callback: the new pair waits for the next run.
  void Subscribe(const void* owner, std::function<void()> onPaused, std::function<void()> onResumed);
  bool IsSubscribed(const void* owner) const;

  void Pause() const { Run(paused_); }
  void Resume() const { Run(resumed_); }

  // Entries in the pause list (one per subscribed owner).
  std::size_t size() const { return paused_.size(); }

 private:
  struct Entry {
    const void* owner = nullptr;
    std::function<void()> callback;
  };
  static void Run(const std::vector<Entry>& entries);

  std::vector<Entry> paused_;
  std::vector<Entry> resumed_;
};

}  // namespace fc
