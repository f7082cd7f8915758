#pragma once
// A fixed queue of reusable items of one kind (T derives from PooledItem).
// At construction it builds its items from a template under a new scene
// object "Pool (<T::kTypeName>)", queues them and deactivates them.
// TryInstantiate hands out the item at the front, placed and active; an item
// comes back to the back of the queue when it calls DestroyPooled(). The
// pool never grows and never destroys an item while it lives, so items come
// out in the order they went back, and a request that finds the queue empty
// gets nothing.
//
// Lifetimes. The items' objects belong to the pool: when the pool ends it
// destroys its object and the items with it, and it first takes back its
// subscriptions, so an item never calls into a pool that has gone. An item
// or the pool's object destroyed by anyone else (the scene being torn down,
// say) is dropped from the pool as it goes, so the pool never hands out or
// touches a freed object, even when it outlives its scene.

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/quat.h"
#include "platform/core/scene.h"
#include "platform/core/template.h"
#include "platform/core/vec.h"
#include "util/pooled_item.h"

namespace fc {

// Sits on a pool's object and tells the pool when that object is destroyed.
class PoolRoot : public Component {
 public:
  static constexpr const char* kTypeName = "PoolRoot";
  std::function<void()> onDestroyed;
  void OnDestroy() override {
    if (onDestroyed) onDestroyed();
  }
};

template <typename T>
class Pool {
 public:
  // A negative count is logged and taken as 0; so is a template that is
  // empty, and an item whose template root carries no T is logged and
  // destroyed.
  Pool(Scene& scene, const Template& itemTemplate, int count);
  ~Pool();
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  bool IsAvailable() const { return !available.empty(); }
  bool TryInstantiate(T*& item) { return TryInstantiate(item, Vec3::Zero(), Quat::Identity()); }
  // The front item, moved to the world pose and activated; false and no
  // item when the queue is empty.
  bool TryInstantiate(T*& item, Vec3 position, Quat rotation);

  // The inactive items, first to be handed out at the front.
  std::deque<T*> available;

  // Items built and still in the scene, handed out or not.
  int size() const { return static_cast<int>(members_.size()); }
  // The object the items hang under, while it exists.
  GameObject* root() const { return root_; }

 private:
  struct Member {
    T* item = nullptr;
    int returnId = 0;
    int removedId = 0;
  };

  void OnReturned(T& item);
  void OnRemoved(T& item);

  Scene& scene_;
  GameObject* root_ = nullptr;
  PoolRoot* rootWatch_ = nullptr;
  std::vector<Member> members_;
};

template <typename T>
Pool<T>::Pool(Scene& scene, const Template& itemTemplate, int count) : scene_(scene) {
  std::string name = "Pool (";
  name += T::kTypeName;
  name += ')';
  std::string templateName = "the template \"";
  templateName += OneLineText(itemTemplate.name());
  templateName += '"';
  if (count < 0) {
    LogError(name + ": a count of " + FormatInt(count) + " is taken as 0");
    count = 0;
  }
  if (count > 0 && itemTemplate.empty()) {
    LogError(name + ": " + templateName + " is empty; no items are built");
    count = 0;
  }
  root_ = &scene_.CreateObject(name);
  rootWatch_ = &root_->AddComponent<PoolRoot>();
  rootWatch_->onDestroyed = [this] {
    root_ = nullptr;
    rootWatch_ = nullptr;
  };
  members_.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    GameObject& object = scene_.Instantiate(itemTemplate, &root_->transform());
    T* item = object.GetComponent<T>();
    if (item == nullptr) {
      std::string line = name;
      line += ": ";
      line += templateName;
      line += " built no ";
      line += T::kTypeName;
      line += " on its root; the object is destroyed";
      LogError(line);
      scene_.Destroy(object);
      continue;
    }
    Member member{item, 0, 0};
    member.returnId = item->AddOnDestroy([this](PooledItem& returned) { OnReturned(static_cast<T&>(returned)); });
    member.removedId = item->AddOnRemoved([this](PooledItem& removed) { OnRemoved(static_cast<T&>(removed)); });
    members_.push_back(member);
    available.push_back(item);
    object.SetActive(false);
  }
}

template <typename T>
Pool<T>::~Pool() {
  // Unsubscribe first: destroying the object below may take effect at once
  // (outside a frame), and its items must not call back into this pool.
  for (const Member& member : members_) {
    member.item->RemoveOnDestroy(member.returnId);
    member.item->RemoveOnRemoved(member.removedId);
  }
  if (root_ != nullptr) {
    rootWatch_->onDestroyed = nullptr;
    scene_.Destroy(*root_);
  }
}

template <typename T>
bool Pool<T>::TryInstantiate(T*& item, Vec3 position, Quat rotation) {
  if (available.empty()) {
    item = nullptr;
    return false;
  }
  item = available.front();
  available.pop_front();
  item->transform().setPosition(position);
  item->transform().setRotation(rotation);
  item->gameObject().SetActive(true);
  return true;
}

template <typename T>
void Pool<T>::OnReturned(T& item) {
  // An item handed back twice waits in the queue once: queued twice, it
  // would be handed out to two users at the same time.
  if (std::find(available.begin(), available.end(), &item) != available.end()) return;
  available.push_back(&item);
}

template <typename T>
void Pool<T>::OnRemoved(T& item) {
  std::erase(available, &item);
  std::erase_if(members_, [&item](const Member& m) { return m.item == &item; });
}

}  // namespace fc
