#pragma once
// Base of the items a Pool hands out and takes back. An item goes back by
// DestroyPooled(): it resets itself to its fresh state, its object is
// deactivated, and whoever subscribed to onDestroy (its pool) hears of it.
// Nothing is destroyed: the object waits, inactive, to be handed out again.
//
// Apart from that hand-back, an item tells onRemoved once when its object
// leaves the scene for good (it is destroyed), so that a pool never keeps
// a freed item. A derived class that overrides OnDestroy calls this one's.

#include <functional>
#include <vector>

#include "platform/core/component.h"

namespace fc {

class PooledItem : public Component {
 public:
  using DestroyCallback = std::function<void(PooledItem&)>;

  // Subscribes to the hand-back; the id removes the subscription again. A
  // callback may remove subscriptions, its own included, while it runs.
  int AddOnDestroy(DestroyCallback callback);
  void RemoveOnDestroy(int id);

  // Subscribes to the item's destruction for good.
  int AddOnRemoved(DestroyCallback callback);
  void RemoveOnRemoved(int id);

  // Reset(), deactivate the object, then the onDestroy callbacks in the
  // order they subscribed.
  void DestroyPooled();

  void OnDestroy() override;

 protected:
  // Puts the item back into its fresh state.
  virtual void Reset() = 0;

 private:
  struct Subscription {
    int id = 0;
    DestroyCallback callback;  // empty once removed while the list was being called
  };
  class Subscribers {
   public:
    int Add(int id, DestroyCallback callback);
    void Remove(int id);
    void Call(PooledItem& item);

   private:
    std::vector<Subscription> list_;
    int calling_ = 0;  // nested Call()s under way; removals wait for them to end
  };

  int nextId_ = 1;
  Subscribers onDestroy_;
  Subscribers onRemoved_;
};

}  // namespace fc
