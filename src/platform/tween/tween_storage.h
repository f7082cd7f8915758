#pragma once
// Where tweens live. Games make and drop tweens all the time (a throw of
// water is a sequence of a few moves; a flash is a tween); each used to cost
// allocations. Tween cores, together with their shared-pointer counts, and
// a sequence's list of children take their memory from the per-thread pool
// of size classes that routine frames use, so a steady frame allocates
// nothing (sanitizer builds still give every block its own allocation).

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

#include "platform/routine/frame_pool.h"

namespace fc::tween_detail {

template <typename T>
struct PooledAllocator {
  using value_type = T;
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "pooled blocks have the default alignment");

  PooledAllocator() = default;
  template <typename U>
  PooledAllocator(const PooledAllocator<U>&) {}  // NOLINT(google-explicit-constructor): rebinding

  T* allocate(std::size_t n) { return static_cast<T*>(routine_detail::AllocateFrame(n * sizeof(T))); }
  void deallocate(T* block, std::size_t n) noexcept { routine_detail::FreeFrame(block, n * sizeof(T)); }

  template <typename U>
  bool operator==(const PooledAllocator<U>&) const {
    return true;
  }
};

// std::make_shared with the pooled storage.
template <typename T, typename... Args>
std::shared_ptr<T> MakePooled(Args&&... args) {
  return std::allocate_shared<T>(PooledAllocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace fc::tween_detail
