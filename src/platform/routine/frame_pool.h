#pragma once
// Storage for coroutine frames. Games start short routines all the time (a
// flash on every hit, a burn mark check every few seconds per fire); each
// start used to cost an allocation. Freed frames are kept per size class on
// the thread that freed them and handed out again, so a steady frame
// allocates nothing. A class that runs out makes a block of frames ahead
// (half as many as it has made, at least four), so a scene whose routines
// keep growing a little (a new fire brings its own) mostly finds them made. Frames above the largest class, and every
// frame in a sanitizer build (so that a frame used after its end is still caught), go straight to the global allocator.
// Tweens keep their cores in the same blocks (platform/tween/tween_storage.h).

#include <cstddef>

namespace fc::routine_detail {

void* AllocateFrame(std::size_t size);
void FreeFrame(void* frame, std::size_t size) noexcept;

// Frames kept for reuse on this thread (made ahead or handed back), in all
// and for frames of frameSize bytes, for tests.
std::size_t PooledFrameCount();
std::size_t PooledFrameCount(std::size_t frameSize);
// False in sanitizer builds, where every frame is allocated on its own.
bool FramePoolingEnabled();

}  // namespace fc::routine_detail
