#pragma once
// A pool of pre-built actors of one component type. Items are built from a
// template at creation, handed out and taken back; they are never destroyed.
// Every built item is at all times in exactly one of the two lists.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/template.h"

namespace fc {

// A pool's size at creation and its growth step.
struct PoolSettings {
  int m_size = 0;              // items built so far; its scene value is the initial count
  int increaseAmountPool = 1;  // items added when a request finds no free item
};

template <typename T>
class ObjectPool : public Component, public PoolSettings {
 public:
  ObjectPool() = default;
  explicit ObjectPool(const PoolSettings& settings) : PoolSettings(settings) {}

  Template m_template;  // builds one item: an object carrying a T
  std::vector<T*> m_freeList;
  std::vector<T*> m_usedList;

  void Awake() override {
    m_freeList.reserve(static_cast<size_t>(std::max(m_size, 0)));
    m_usedList.reserve(static_cast<size_t>(std::max(m_size, 0)));
    for (int i = 0; i < m_size; ++i) m_freeList.push_back(BuildItem(std::string(T::kTypeName) + std::to_string(i)));
  }

  // Hands out the first free item (fromStart) or the last. The item is
  // neither activated nor moved: the caller places and activates it.
  T* Get(bool fromStart) {
    if (m_freeList.empty()) Grow();
    T* item = nullptr;
    if (fromStart) {
      item = m_freeList.front();
      m_freeList.erase(m_freeList.begin());
    } else {
      item = m_freeList.back();
      m_freeList.pop_back();
    }
    m_usedList.push_back(item);
    return item;
  }

  // Takes an item back under the pool. With resetPosition it goes to the
  // pool's origin and is deactivated; otherwise it stays where and as active
  // as it is, so it is handed out again only after every item freed earlier.
  void ReturnObject(T* pooledObject, bool resetPosition) {
    auto it = std::find(m_usedList.begin(), m_usedList.end(), pooledObject);
    if (it != m_usedList.end()) m_usedList.erase(it);
    m_freeList.push_back(pooledObject);
    Transform& itemTransform = pooledObject->transform();
    itemTransform.SetParent(&transform(), true);
    if (resetPosition) {
      itemTransform.setLocalPosition(Vec3::Zero());
      pooledObject->gameObject().SetActive(false);
    }
  }

  // Declares every handed-out item free again, without moving, re-parenting
  // or deactivating any of them.
  void ReturnAllObject() {
    m_freeList.insert(m_freeList.end(), m_usedList.begin(), m_usedList.end());
    m_usedList.clear();
  }

 private:
  void Grow() {
    // Loading rejects a growth step below 1; a pool asked for an item must
    // still have one to hand out.
    const int amount = std::max(increaseAmountPool, 1);
    const std::string prefix = std::string(T::kTypeName) + std::to_string(m_size);
    for (int i = 0; i < amount; ++i) m_freeList.push_back(BuildItem(prefix + std::to_string(i)));
    m_size += amount;
  }

  T* BuildItem(std::string name) {
    GameObject& object = scene().Instantiate(m_template, &transform());
    T* item = object.GetComponent<T>();
    if (item == nullptr) {
      throw std::logic_error("pool template \"" + m_template.name() + "\" builds no " + T::kTypeName);
    }
    object.SetActive(false);
    object.setName(std::move(name));
    return item;
  }
};

}  // namespace fc
