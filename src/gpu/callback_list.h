#pragma once
// A list of callbacks without arguments that owners subscribe to and
// unsubscribe from; raising it calls each in the order subscribed.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace fc {

class CallbackList {
 public:
  using Callback = std::function<void()>;
  using Id = std::uint64_t;

  Id Subscribe(Callback callback) {
    callbacks_.emplace_back(nextId_, std::move(callback));
    return nextId_++;
  }
  // False when the id is not (or no longer) subscribed.
  bool Unsubscribe(Id id) {
    for (auto it = callbacks_.begin(); it != callbacks_.end(); ++it) {
      if (it->first != id) continue;
      callbacks_.erase(it);
      return true;
    }
    return false;
  }
  // Calls a copy of the list, so a callback may unsubscribe itself.
  void Raise() const {
    const auto callbacks = callbacks_;
    for (const auto& [id, callback] : callbacks) callback();
  }
  std::size_t size() const { return callbacks_.size(); }

 private:
  std::vector<std::pair<Id, Callback>> callbacks_;
  Id nextId_ = 1;
};

}  // namespace fc
