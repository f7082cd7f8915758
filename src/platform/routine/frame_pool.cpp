#include "platform/routine/frame_pool.h"

#include <algorithm>
#include <array>
#include <cstddef>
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
// A class that runs out makes this many frames at least, and half as many
// as it has made so far at most: a scene whose routines grow by one for
// each new fire then finds its next frames made ahead, in one allocation.
constexpr std::size_t kFewestMadeAhead = 4;

// A free frame holds the link to the next free frame of its class.
struct FreeFrameLink {
  FreeFrameLink* next;
};

// Frames are made in blocks; a block starts with the link to the block made
// before it, padded so that its frames keep the default alignment.
struct alignas(__STDCPP_DEFAULT_NEW_ALIGNMENT__) BlockHeader {
  BlockHeader* previous;
};

struct ThreadPool {
  std::array<FreeFrameLink*, kClasses> free{};
  std::array<std::size_t, kClasses> kept{};
  std::array<std::size_t, kClasses> made{};
  std::size_t count = 0;
  std::size_t madeInAll = 0;
  BlockHeader* blocks = nullptr;

  ~ThreadPool() {
    // A frame still in use (a routine held by an object that outlives this
    // thread's storage) lives in one of the blocks: they are left to the
    // end of the process then.
    if (count != madeInAll) return;
    while (blocks != nullptr) {
      BlockHeader* previous = blocks->previous;
      ::operator delete(blocks);
      blocks = previous;
    }
  }

  void MakeFrames(std::size_t cls) {
    const std::size_t frameSize = (cls + 1) * kGranule;
    const std::size_t frames = std::max(kFewestMadeAhead, made[cls] / 2);
    auto* block = static_cast<BlockHeader*>(::operator new(sizeof(BlockHeader) + frames * frameSize));
    block->previous = blocks;
    blocks = block;
    auto* first = reinterpret_cast<std::byte*>(block + 1);
    for (std::size_t i = frames; i-- > 0;) {
      auto* link = reinterpret_cast<FreeFrameLink*>(first + i * frameSize);
      link->next = free[cls];
      free[cls] = link;
    }
    made[cls] += frames;
    kept[cls] += frames;
    madeInAll += frames;
    count += frames;
  }
};

thread_local ThreadPool pool;

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* AllocateFrame(std::size_t size) {
  const std::size_t cls = ClassOf(size);
  if (!kPooling || cls >= kClasses) return ::operator new(size);
  if (pool.free[cls] == nullptr) pool.MakeFrames(cls);
  FreeFrameLink* frame = pool.free[cls];
  pool.free[cls] = frame->next;
  --pool.kept[cls];
  --pool.count;
  return frame;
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
  ++pool.kept[cls];
  ++pool.count;
}

std::size_t PooledFrameCount() { return pool.count; }

std::size_t PooledFrameCount(std::size_t frameSize) {
  const std::size_t cls = ClassOf(frameSize);
  return cls < kClasses ? pool.kept[cls] : 0;
}

bool FramePoolingEnabled() { return kPooling; }

}  // namespace fc::routine_detail
