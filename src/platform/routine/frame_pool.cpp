#include "platform/routine/frame_pool.h"

#include <array>
#include <new>

namespace fc::routine_detail {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif
#else
constexpr bool kPooling = true;
#endif

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB

// A free frame holds the link to the next free frame of its class.
struct FreeFrameLink {
  FreeFrameLink* next;
};

struct ThreadPool {
  std::array<FreeFrameLink*, kClasses> free{};
  std::size_t count = 0;

  ~ThreadPool() {
    for (FreeFrameLink*& head : free) {
      while (head != nullptr) {
        FreeFrameLink* next = head->next;
        ::operator delete(head);
        head = next;
      }
    }
  }
};

thread_local ThreadPool pool;

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* AllocateFrame(std::size_t size) {
  const std::size_t cls = ClassOf(size);
  if (!kPooling || cls >= kClasses) return ::operator new(size);
  if (FreeFrameLink* frame = pool.free[cls]) {
    pool.free[cls] = frame->next;
    --pool.count;
    return frame;
  }
  return ::operator new((cls + 1) * kGranule);
}

void FreeFrame(void* frame, std::size_t size) noexcept {
  const std::size_t cls = ClassOf(size);
  if (!kPooling || cls >= kClasses) {
    ::operator delete(frame);
    return;
  }
  auto* link = static_cast<FreeFrameLink*>(frame);
  link->next = pool.free[cls];
  pool.free[cls] = link;
  ++pool.count;
}

std::size_t PooledFrameCount() { return pool.count; }

}  // namespace fc::routine_detail
