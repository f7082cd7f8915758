#include "game/pause_manager.h"

#include <algorithm>
#include <utility>

namespace fc {

void PauseManager::Subscribe(const void* owner, std::function<void()> onPaused, std::function<void()> onResumed) {
  if (IsSubscribed(owner)) return;
  paused_.push_back({owner, std::move(onPaused)});
  resumed_.push_back({owner, std::move(onResumed)});
}

bool PauseManager::IsSubscribed(const void* owner) const {
  return std::any_of(paused_.begin(), paused_.end(), [owner](const Entry& e) { return e.owner == owner; });
}

void PauseManager::Run(const std::vector<Entry>& entries) {
  // A callback may subscribe, and the list may then move in memory: each
  // callback runs from its own copy and the list is indexed afresh, so
  // nothing runs from storage that was freed under it. Pairs added during
  // the run wait for the next one.
  const std::size_t count = entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::function<void()> callback = entries[i].callback;
    if (callback) callback();
  }
}

}  // namespace fc
