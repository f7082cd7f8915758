// Mouse and fingers as one pointer: the source that presses first holds it,
// further fingers and the right button hold the secondary button, letting go
// of everything forgets what was held, and the pointer changes state at most
// once per frame.

#include "platform/window/pointer_router.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/input/input.h"

namespace fc {
namespace {

using Kind = PointerEvent::Kind;
constexpr PointerSource kMouse = PointerSource::Mouse;
constexpr PointerSource kFinger = PointerSource::Finger;

// The mouse has no finger number, so 0 fills the field.
PointerEvent Mouse(Kind kind, Vec2 position) { return {kind, kMouse, 0, position}; }
PointerEvent Finger(Kind kind, std::int64_t finger, Vec2 position) { return {kind, kFinger, finger, position}; }

class PointerRouterTest : public ::testing::Test {
 protected:
  // Passes the event straight on without asking Defers. Apply does not hold events back itself,
  // which is why these tests can press and release within one frame; honouring Defers is up to the
  // caller.
  void Apply(const PointerEvent& event) { router.Apply(event, input); }

  Input input;
  PointerRouter router;
};

TEST_F(PointerRouterTest, TheMouseHoldsThePointerFromPressToReleaseAndMovesItWhileHovering) {
  Apply(Mouse(Kind::Move, {10, 10}));
  EXPECT_FALSE(input.pointerHeld());
  EXPECT_EQ(input.pointerPosition(), (Vec2{10, 10}));

  Apply(Mouse(Kind::Press, {20, 30}));
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_EQ(input.pointerPosition(), (Vec2{20, 30}));

  Apply(Mouse(Kind::Move, {40, 50}));
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_EQ(input.pointerPosition(), (Vec2{40, 50}));

  // A release carries a position as well, and it is taken: the pointer ends at (45, 55), not at
  // the last move's (40, 50).
  Apply(Mouse(Kind::Release, {45, 55}));
  EXPECT_FALSE(input.pointerHeld());
  EXPECT_EQ(input.pointerPosition(), (Vec2{45, 55}));
}

TEST_F(PointerRouterTest, WhileOneSourceHoldsThePointerTheOtherIsIgnored) {
  const struct {
    const char* name;
    PointerSource holder;
    PointerSource other;
  } cases[] = {{"mouse holds", kMouse, kFinger}, {"finger holds", kFinger, kMouse}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec2 start{100, 100};
    Apply({Kind::Press, c.holder, 1, start});
    // The other source goes through a whole press, move and release, each at a different place, so
    // if one of them got through, the position or the held state would give it away.
    Apply({Kind::Press, c.other, 2, {300, 300}});
    Apply({Kind::Move, c.other, 2, {310, 310}});
    Apply({Kind::Release, c.other, 2, {320, 320}});
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_EQ(input.pointerPosition(), start);
    EXPECT_FALSE(input.secondaryHeld()) << "a finger beside the mouse is not a second finger";

    // Both rows share one router and input, so the holder has to let go here for the next row to
    // find the pointer free.
    Apply({Kind::Release, c.holder, 1, start});
    EXPECT_FALSE(input.pointerHeld());
    router.BeginFrame();
  }
}

TEST_F(PointerRouterTest, FingersAfterTheFirstHoldTheSecondaryButton) {
  Apply(Finger(Kind::Press, 1, {100, 100}));
  Apply(Finger(Kind::Press, 2, {500, 500}));
  EXPECT_TRUE(input.secondaryHeld());
  EXPECT_EQ(input.pointerPosition(), (Vec2{100, 100})) << "the second finger does not take the pointer";

  Apply(Finger(Kind::Move, 2, {520, 520}));
  EXPECT_EQ(input.pointerPosition(), (Vec2{100, 100}));
  Apply(Finger(Kind::Move, 1, {130, 140}));
  EXPECT_EQ(input.pointerPosition(), (Vec2{130, 140}));

  // Finger 2 is not promoted when the first finger lifts. It stays a secondary finger, and the
  // pointer is free until a new touch arrives.
  Apply(Finger(Kind::Release, 1, {130, 140}));
  EXPECT_FALSE(input.pointerHeld());
  EXPECT_TRUE(input.secondaryHeld()) << "finger 2 is still down";

  router.BeginFrame();
  // Roles follow the state at the moment of the press, not the number of fingers down: finger 3
  // finds the pointer free and takes it, although finger 2 is still touching.
  Apply(Finger(Kind::Press, 3, {200, 250}));
  EXPECT_TRUE(input.pointerHeld()) << "a new touch takes the free pointer";
  EXPECT_EQ(input.pointerPosition(), (Vec2{200, 250}));

  Apply(Finger(Kind::Release, 2, {520, 520}));
  EXPECT_FALSE(input.secondaryHeld());
  EXPECT_TRUE(input.pointerHeld());
}

TEST_F(PointerRouterTest, TheRightButtonAndFurtherFingersShareTheSecondaryButton) {
  Apply(Finger(Kind::Press, 1, {100, 100}));
  // The secondary button is held while the right button or at least one further finger is down.
  // The steps go through button alone, both, finger alone and neither, and only the last lets go.
  router.SetSecondaryButton(true, input);
  EXPECT_TRUE(input.secondaryHeld());
  Apply(Finger(Kind::Press, 2, {500, 500}));
  router.SetSecondaryButton(false, input);
  EXPECT_TRUE(input.secondaryHeld()) << "finger 2 still holds it";
  Apply(Finger(Kind::Release, 2, {500, 500}));
  EXPECT_FALSE(input.secondaryHeld());
}

TEST_F(PointerRouterTest, ReleasingEverythingForgetsWhatWasHeld) {
  Apply(Finger(Kind::Press, 1, {100, 100}));
  Apply(Finger(Kind::Press, 2, {500, 500}));
  router.SetSecondaryButton(true, input);
  router.ReleaseAll(input);
  EXPECT_FALSE(input.pointerHeld());
  EXPECT_FALSE(input.secondaryHeld());

  // The forgotten fingers' later events change nothing...
  Apply(Finger(Kind::Move, 1, {150, 150}));
  Apply(Finger(Kind::Release, 2, {500, 500}));
  // Finger 1 was the holder before ReleaseAll. Its move to (150, 150) and its release there are
  // now a stranger's events, so the position checked below is still that of its press.
  Apply(Finger(Kind::Release, 1, {150, 150}));
  EXPECT_FALSE(input.pointerHeld());
  EXPECT_FALSE(input.secondaryHeld());
  EXPECT_EQ(input.pointerPosition(), (Vec2{100, 100}));

  // ...and do not stand in the way of a new touch.
  router.BeginFrame();
  // Were finger 1 still recorded as the holder, this touch would count as a further finger and
  // hold the secondary button instead. The right button, never reported as let go, is forgotten as
  // well.
  Apply(Finger(Kind::Press, 5, {50, 60}));
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_FALSE(input.secondaryHeld());
}

TEST(PointerRouterFrameTest, ThePointerChangesStateAtMostOncePerFrame) {
  const struct {
    const char* name;
    // Applied before BeginFrame, so these events set up who holds the pointer without using up the
    // change allowed in the frame under test.
    std::vector<PointerEvent> lastFrame;
    // Applied after BeginFrame; a press or release of the pointer in here uses up this frame's one
    // change.
    std::vector<PointerEvent> thisFrame;
    // Only asked about, never applied, so the second question below differs from the first by
    // nothing but the new frame.
    PointerEvent next;
    bool deferred;
  } cases[] = {
      {"first press", {}, {}, Mouse(Kind::Press, {1, 1}), false},
      {"release after a press", {}, {Mouse(Kind::Press, {1, 1})}, Mouse(Kind::Release, {1, 1}), true},
      {"finger release after its press", {}, {Finger(Kind::Press, 4, {1, 1})}, Finger(Kind::Release, 4, {1, 1}), true},
      {"press after a release",
       {Mouse(Kind::Press, {1, 1})},
       {Mouse(Kind::Release, {1, 1})},
       Finger(Kind::Press, 4, {1, 1}),
       true},
      {"release of last frame's press", {Mouse(Kind::Press, {1, 1})}, {}, Mouse(Kind::Release, {1, 1}), false},
      {"move after a press", {}, {Mouse(Kind::Press, {1, 1})}, Mouse(Kind::Move, {5, 5}), false},
      {"second finger after a press", {}, {Finger(Kind::Press, 4, {1, 1})}, Finger(Kind::Press, 7, {9, 9}), false},
      {"mouse beside a finger after a press", {}, {Finger(Kind::Press, 4, {1, 1})}, Mouse(Kind::Press, {9, 9}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PointerRouter router;
    Input input;
    for (const PointerEvent& event : c.lastFrame) router.Apply(event, input);
    router.BeginFrame();
    for (const PointerEvent& event : c.thisFrame) router.Apply(event, input);
    // In "press after a release" the mouse let go in this frame, so a finger's press would be a
    // second change and waits. In "release of last frame's press" the press belongs to the frame
    // before, so the release is the first change and goes ahead. Moves, second fingers and an
    // ignored mouse do not change the pointer's state and never wait.
    EXPECT_EQ(router.Defers(c.next), c.deferred);
    router.BeginFrame();
    EXPECT_FALSE(router.Defers(c.next)) << "the next frame takes it";
  }
}

}  // namespace
}  // namespace fc
