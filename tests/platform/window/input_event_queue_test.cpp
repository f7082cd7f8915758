// Events queued between frames reach Input in order at the next frame, and
// a second press or release of the pointer within one frame waits, with
// everything behind it, for the frame after.

#include "platform/window/input_event_queue.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/key_codes.h"

namespace fc {
namespace {

using Kind = PointerEvent::Kind;

PointerEvent Finger(Kind kind, std::int64_t finger, Vec2 position) {
  return {kind, PointerSource::Finger, finger, position};
}

class InputEventQueueTest : public ::testing::Test {
 protected:
  // The router remembers which finger holds the pointer from one drain to the next, so a test
  // passes the same router and input to each Drain.
  InputEventQueue queue;
  PointerRouter router;
  Input input;
};

TEST_F(InputEventQueueTest, AQuickTapIsAPressInOneFrameAndAReleaseInTheNext) {
  queue.PushPointer(Finger(Kind::Press, 7, {100, 200}));
  queue.PushPointer(Finger(Kind::Release, 7, {100, 200}));
  queue.PushKey(key::kSpace, true);

  // The press is the pointer's one change for this frame. The release would be a second, so it
  // stays queued and the key behind it stays too: two events are left.
  queue.Drain(router, input);
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_FALSE(input.GetKey(key::kSpace)) << "the key came after the deferred release and waits with it";
  EXPECT_EQ(queue.size(), 2u);

  // Drain starts the router's new frame itself. No BeginFrame is called here, yet the release that
  // had to wait now goes through, followed by the key.
  queue.Drain(router, input);
  EXPECT_FALSE(input.pointerHeld());
  EXPECT_EQ(input.pointerPosition(), (Vec2{100, 200}));
  EXPECT_TRUE(input.GetKey(key::kSpace));
  EXPECT_EQ(queue.size(), 0u);
}

TEST_F(InputEventQueueTest, MovesKeysAndTheSecondaryButtonApplyInOrderWithinAFrame) {
  queue.PushPointer(Finger(Kind::Press, 1, {10, 10}));
  queue.PushPointer(Finger(Kind::Move, 1, {20, 30}));
  queue.PushPointer(Finger(Kind::Move, 1, {40, 50}));
  queue.PushKey(key::kW, true);
  // Only pointer presses and releases are limited to one per frame. A key may go down and up
  // within a single drain, and its last state is the one that stays.
  queue.PushKey(key::kW, false);
  queue.PushKey(key::kA, true);
  queue.PushSecondaryButton(true);

  queue.Drain(router, input);
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_EQ(input.pointerPosition(), (Vec2{40, 50})) << "the last move wins";
  EXPECT_FALSE(input.GetKey(key::kW)) << "a key pressed and let go between frames ends up up";
  EXPECT_TRUE(input.GetKey(key::kA));
  EXPECT_TRUE(input.secondaryHeld());
  EXPECT_EQ(queue.size(), 0u);
}

TEST_F(InputEventQueueTest, ASecondFingerHoldsTheSecondaryButtonWithoutWaiting) {
  queue.PushPointer(Finger(Kind::Press, 1, {10, 10}));
  queue.PushPointer(Finger(Kind::Press, 2, {300, 300}));
  // Finger 1 keeps the pointer throughout, so finger 2's press and release are not pointer changes
  // and neither is deferred. Both fit in the drain that took the first press, and the queue ends
  // empty.
  queue.PushPointer(Finger(Kind::Release, 2, {300, 300}));
  queue.Drain(router, input);
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_EQ(input.pointerPosition(), (Vec2{10, 10})) << "the second finger does not drag the pointer";
  EXPECT_FALSE(input.secondaryHeld()) << "its press and release both applied in this frame";
  EXPECT_EQ(queue.size(), 0u);
}

TEST_F(InputEventQueueTest, ClearedEventsNeverReachInput) {
  queue.PushPointer(Finger(Kind::Press, 1, {10, 10}));
  queue.PushKey(key::kD, true);
  // Clear drops pointer and key events alike, so the drain that follows has nothing to apply.
  queue.Clear();
  queue.Drain(router, input);
  EXPECT_FALSE(input.pointerHeld());
  EXPECT_FALSE(input.GetKey(key::kD));
}

}  // namespace
}  // namespace fc
