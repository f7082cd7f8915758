#include "util/pooled_item.h"

#include <algorithm>
#include <utility>

#include "platform/core/game_object.h"

namespace fc {

int PooledItem::Subscribers::Add(int id, DestroyCallback callback) {
  list_.push_back({id, std::move(callback)});
  return id;
}

void PooledItem::Subscribers::Remove(int id) {
  auto it = std::find_if(list_.begin(), list_.end(), [id](const Subscription& s) { return s.id == id; });
  if (it == list_.end()) return;
  // While the list is being called the entry stays in place, emptied, so
  // that the walk by index sees every other entry exactly once.
  if (calling_ > 0) {
    it->callback = nullptr;
  } else {
    list_.erase(it);
  }
}

void PooledItem::Subscribers::Call(PooledItem& item) {
  ++calling_;
  // Callbacks subscribed while the list is called hear the next call only.
  const size_t count = list_.size();
  for (size_t i = 0; i < count; ++i) {
    if (!list_[i].callback) continue;
    // A copy, because a callback that subscribes may move the list.
    const DestroyCallback callback = list_[i].callback;
    callback(item);
  }
  if (--calling_ == 0) std::erase_if(list_, [](const Subscription& s) { return !s.callback; });
}

int PooledItem::AddOnDestroy(DestroyCallback callback) { return onDestroy_.Add(nextId_++, std::move(callback)); }

void PooledItem::RemoveOnDestroy(int id) { onDestroy_.Remove(id); }

int PooledItem::AddOnRemoved(DestroyCallback callback) { return onRemoved_.Add(nextId_++, std::move(callback)); }

void PooledItem::RemoveOnRemoved(int id) { onRemoved_.Remove(id); }

void PooledItem::DestroyPooled() {
  Reset();
  gameObject().SetActive(false);
  onDestroy_.Call(*this);
}

void PooledItem::OnDestroy() { onRemoved_.Call(*this); }

}  // namespace fc
