// Coroutine frames are reused: a routine that ends gives its frame back, and
// the next routine of a like size takes it instead of allocating. Routines
// of different sizes never share a frame. A size class that runs out makes
// frames ahead, in blocks that grow with the class.

#include "platform/routine/frame_pool.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <vector>

#include "platform/core/time.h"
#include "platform/routine/routine.h"
#include "platform/routine/scheduler.h"

namespace fc {
namespace {

Routine CountsOnce(int& runs) {
  ++runs;
  co_return;
}

// Keeps a large local across a wait, so its frame is of a bigger class: the
// element read after the wait is only known then, so the whole array has to
// live in the frame whatever the compiler keeps.
Routine HoldsALargeLocal(int& runs) {
  std::array<int, 200> values{};
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int>(i) + runs;
  co_await NextFrame{};
  runs = values[static_cast<size_t>(runs) % values.size()] + 1;
}

TEST(RoutineFramePool, AnEndedRoutinesFrameIsTakenByTheNextOfItsSize) {
  if (!routine_detail::FramePoolingEnabled()) GTEST_SKIP() << "sanitizer builds allocate every frame on its own";
  Time time;
  RoutineScheduler scheduler(time);
  int runs = 0;
  scheduler.Run(CountsOnce(runs));
  const std::size_t kept = routine_detail::PooledFrameCount();
  ASSERT_GE(kept, 1u) << "the ended routine's frame is kept";

  for (int i = 0; i < 100; ++i) {
    scheduler.Run(CountsOnce(runs));
    EXPECT_EQ(routine_detail::PooledFrameCount(), kept) << "start " << i << " reused the kept frame";
  }
  EXPECT_EQ(runs, 101);
}

TEST(RoutineFramePool, ALargeRoutineKeepsItsLocalsAcrossAWaitInAFrameOfItsClass) {
  Time time;
  RoutineScheduler scheduler(time);
  int small = 0;
  int large = 0;
  scheduler.Run(CountsOnce(small));
  scheduler.Run(HoldsALargeLocal(large));
  scheduler.Run(CountsOnce(small));  // may take the small frame; never the large one
  time.BeginFrame(0.01f);
  scheduler.Tick();
  EXPECT_EQ(small, 2);
  EXPECT_EQ(large, 1) << "the large routine's local survived its wait (values[0] + 1)";
}

TEST(RoutineFramePool, FramesOfAnotherSizeComeFromTheirOwnClass) {
  if (!routine_detail::FramePoolingEnabled()) GTEST_SKIP() << "sanitizer builds allocate every frame on its own";
  constexpr std::size_t kSmall = 100;
  constexpr std::size_t kLarge = 1000;
  void* small = routine_detail::AllocateFrame(kSmall);
  routine_detail::FreeFrame(small, kSmall);
  const std::size_t smallKept = routine_detail::PooledFrameCount(kSmall);
  ASSERT_GE(smallKept, 1u);

  void* large = routine_detail::AllocateFrame(kLarge);
  EXPECT_NE(large, small);
  EXPECT_EQ(routine_detail::PooledFrameCount(kSmall), smallKept) << "no small frame went to the large request";
  routine_detail::FreeFrame(large, kLarge);
  void* again = routine_detail::AllocateFrame(kSmall);
  EXPECT_EQ(again, small) << "the small frame freed last is handed out first";
  routine_detail::FreeFrame(again, kSmall);
}

TEST(RoutineFramePool, AClassThatRunsOutMakesFramesAheadInGrowingBlocks) {
  if (!routine_detail::FramePoolingEnabled()) GTEST_SKIP() << "sanitizer builds allocate every frame on its own";
  // A class no other test uses: frames of about 1.9 KiB.
  constexpr std::size_t kSize = 1900;
  constexpr int kHeld = 200;
  std::vector<void*> held;
  int blocksMade = 0;
  for (int i = 0; i < kHeld; ++i) {
    if (routine_detail::PooledFrameCount(kSize) == 0) ++blocksMade;
    held.push_back(routine_detail::AllocateFrame(kSize));
    // Each frame is usable on its own: fill it whole.
    std::memset(held.back(), i & 0xff, kSize);
  }
  EXPECT_GE(blocksMade, 1);
  EXPECT_LE(blocksMade, 12) << "a block holds half as many frames as the class has made, not one frame";
  EXPECT_EQ(std::set<void*>(held.begin(), held.end()).size(), held.size()) << "no frame is handed out twice";
  for (int i = 0; i < kHeld; ++i) {
    const auto* bytes = static_cast<const unsigned char*>(held[static_cast<size_t>(i)]);
    EXPECT_EQ(bytes[0], i & 0xff) << "frame " << i << " was not overwritten by its neighbour";
    EXPECT_EQ(bytes[kSize - 1], i & 0xff) << "frame " << i;
  }
  const std::size_t spare = routine_detail::PooledFrameCount(kSize);
  for (void* frame : held) routine_detail::FreeFrame(frame, kSize);
  EXPECT_EQ(routine_detail::PooledFrameCount(kSize), spare + held.size());

  // Used again, as a restart would: the frames kept serve it with no block made.
  blocksMade = 0;
  held.clear();
  for (int i = 0; i < kHeld; ++i) {
    if (routine_detail::PooledFrameCount(kSize) == 0) ++blocksMade;
    held.push_back(routine_detail::AllocateFrame(kSize));
  }
  EXPECT_EQ(blocksMade, 0);
  for (void* frame : held) routine_detail::FreeFrame(frame, kSize);
}
}  // namespace
}  // namespace fc
