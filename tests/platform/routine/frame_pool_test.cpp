// Coroutine frames are reused: a routine that ends gives its frame back, and
// the next routine of a like size takes it instead of allocating. Routines
// of different sizes never share a frame.

#include "platform/routine/frame_pool.h"

#include <gtest/gtest.h>

#include <array>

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

TEST(RoutineFramePool, RoutinesOfAnotherSizeGetTheirOwnFrame) {
  if (!routine_detail::FramePoolingEnabled()) GTEST_SKIP() << "sanitizer builds allocate every frame on its own";
  Time time;
  RoutineScheduler scheduler(time);
  int small = 0;
  int large = 0;
  scheduler.Run(CountsOnce(small));
  const std::size_t kept = routine_detail::PooledFrameCount();
  scheduler.Run(HoldsALargeLocal(large));
  EXPECT_EQ(routine_detail::PooledFrameCount(), kept) << "the small frame is not handed to the large routine";
  time.BeginFrame(0.01f);
  scheduler.Tick();
  EXPECT_EQ(large, 1) << "the large routine's local survived its wait (values[0] + 1)";
  EXPECT_EQ(routine_detail::PooledFrameCount(), kept + 1);
}
}  // namespace
}  // namespace fc
