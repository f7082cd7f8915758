// Animation events: a clip calls the handler bound to an event's function
// when playback passes the event's time, once per pass, on every loop, and
// never while playback stands still.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animator_test_bed.h"

namespace fc {
namespace {

using testing::AnimatorTestBed;
using testing::ExitTransition;
using testing::Param;
using testing::State;
using testing::Transition;
using testing::When;
using Journal = std::vector<std::string>;

// Frames of 1/8 s keep every clip time exact.
constexpr float kFrame = 0.125f;

// Builds a controller without transitions, so playback stays in the one state unless a handler
// moves it.
AnimatorController OneState(AnimatorState state) {
  AnimatorController c;
  // The name has to be copied before the next line moves the state away.
  c.defaultState = state.name;
  c.states = {std::move(state)};
  return c;
}

TEST(AnimationEvents, FireInTheFrameThatReachesTheirTimeAndNotBefore) {
  AnimatorTestBed bed;
  bed.Use(OneState(State("Attack", 1.0f, false, {{0.5f, "Throw"}})));
  bed.Record("Throw");
  bed.Steps(3, kFrame);
  EXPECT_EQ(bed.Take(), Journal{}) << "0.375 s: not yet";
  bed.Step(kFrame);
  EXPECT_EQ(bed.Take(), Journal{"Throw@0.5"});
  // Twelve frames in all make 1.5 s, half a second past the end of the clip.
  bed.Steps(8, kFrame);
  EXPECT_EQ(bed.Take(), Journal{}) << "a clip that does not loop passes its events once";
}

TEST(AnimationEvents, ALoopingClipFiresItsEventsOncePerLoopInClipOrder) {
  AnimatorTestBed bed;
  // Listed out of order on purpose: they fire in time order.
  bed.Use(OneState(State("Walk", 0.5f, true, {{0.375f, "RightFoot"}, {0.125f, "LeftFoot"}})));
  bed.Record("LeftFoot");
  bed.Record("RightFoot");
  bed.Steps(12, kFrame);  // three loops
  EXPECT_EQ(bed.Take(), (Journal{"LeftFoot@0.125", "RightFoot@0.375", "LeftFoot@0.625", "RightFoot@0.875",
                                 "LeftFoot@1.125", "RightFoot@1.375"}));
}

TEST(AnimationEvents, ALongFrameFiresEveryPassItSkippedOver) {
  AnimatorTestBed bed;
  bed.Use(OneState(State("Spin", 0.1f, true, {{0.05f, "Tick"}})));
  int ticks = 0;
  bed.animator.BindEvent("Tick", [&ticks] { ++ticks; });
  // Passes the event at 0.05, 0.15 and 0.25 s, which must give three separate calls.
  bed.Step(0.32f);  // 3.2 loops in one frame
  EXPECT_EQ(ticks, 3);
  // Playback reaches 0.36 s and passes the next one at 0.35 s.
  bed.Step(0.04f);
  EXPECT_EQ(ticks, 4);
}

TEST(AnimationEvents, EventsAtTheEdgesOfTheClip) {
  struct Case {
    const char* name;
    bool loop;
    float eventTime;
    Journal expected;  // over 2.25 s of a 1 s clip in 1/8 s frames
  };
  // The journal shows the time reached by the frame, so an event at 0 appears as 0.125, the end of
  // the first frame. A looping clip meets its start again at 1 and 2 s.
  const Case cases[] = {
      {"end of a clip that holds its end fires once", false, 1.0f, {"E@1"}},
      {"start fires on the state's first frame", false, 0.0f, {"E@0.125"}},
      {"start of a loop fires at each wrap too", true, 0.0f, {"E@0.125", "E@1", "E@2"}},
      {"end of a loop fires at each wrap", true, 1.0f, {"E@1", "E@2"}},
  };
  for (const Case& c : cases) {
    // A new bed per case, so that neither playback time nor journal entries carry over.
    AnimatorTestBed bed;
    bed.Use(OneState(State("Clip", 1.0f, c.loop, {{c.eventTime, "E"}})));
    bed.Record("E");
    bed.Steps(18, kFrame);
    EXPECT_EQ(bed.Take(), c.expected) << c.name;
  }
}

TEST(AnimationEvents, NothingFiresAndClipTimeStandsStillAtPlaybackSpeedZero) {
  AnimatorTestBed bed;
  bed.Use(OneState(State("Attack", 1.0f, true, {{0.5f, "Throw"}})));
  bed.Record("Throw");
  bed.Steps(3, kFrame);
  bed.animator.speed = 0.0f;
  // These 20 frames take 2.5 s of real time. The entry expected afterwards still reads 0.5, since
  // the journal notes the state's own time rather than the time elapsed.
  bed.Steps(20, kFrame);
  EXPECT_EQ(bed.Take(), Journal{});
  EXPECT_FLOAT_EQ(bed.animator.stateTime(), 0.375f);
  bed.animator.speed = 1.0f;
  bed.Step(kFrame);
  EXPECT_EQ(bed.Take(), Journal{"Throw@0.5"}) << "resumes where it stood";
}

TEST(AnimationEvents, PlaybackSpeedsScaleClipTime) {
  AnimatorTestBed bed;
  AnimatorState state = State("Run", 1.0f, true, {{0.5f, "Step"}});
  state.speed = 2.0f;
  bed.Use(OneState(state));
  bed.Record("Step");
  bed.animator.speed = 0.5f;  // 2 × 0.5: the clip runs at real time
  bed.Steps(4, kFrame);
  EXPECT_EQ(bed.Take(), Journal{"Step@0.5"});
  bed.animator.speed = 2.0f;  // 4×: 0.5 s of clip per frame
  bed.Step(kFrame);
  // One frame adds 0.125 * 4 = 0.5 s to the 0.5 s already played. State time and normalized time
  // keep counting across the loop, while clip time wraps back to 0.
  EXPECT_FLOAT_EQ(bed.animator.stateTime(), 1.0f);
  EXPECT_FLOAT_EQ(bed.animator.clipTime(), 0.0f);
  EXPECT_FLOAT_EQ(bed.animator.normalizedTime(), 1.0f);
}

TEST(AnimationEvents, UnboundFunctionsAreSkippedAndABindingCanBeReplacedOrRemoved) {
  AnimatorTestBed bed;
  // Both events share one time, with the unbound one listed first, so skipping it must not cost
  // the other its call. Each block of four frames below is exactly one loop.
  bed.Use(OneState(State("Loop", 0.5f, true, {{0.25f, "Nobody"}, {0.25f, "Ping"}})));
  Journal calls;
  bed.animator.BindEvent("Ping", [&calls] { calls.push_back("first"); });
  bed.Steps(4, kFrame);
  // Binding the same name again replaces the handler; if it were added, "first" would show up a
  // second time.
  bed.animator.BindEvent("Ping", [&calls] { calls.push_back("second"); });
  bed.Steps(4, kFrame);
  bed.animator.BindEvent("Ping", nullptr);
  bed.Steps(4, kFrame);
  EXPECT_EQ(calls, (Journal{"first", "second"}));
}

TEST(AnimationEvents, AHandlerThatSwitchesStateEndsTheOldClipsEvents) {
  AnimatorController c;
  // "Late" is due in the same frame as "Leave" but comes after it, so the switch made inside the
  // handler has to drop it.
  c.states = {State("A", 1.0f, false, {{0.25f, "Leave"}, {0.25f, "Late"}}),
              State("B", 1.0f, false, {{0.0f, "Arrive"}})};
  c.defaultState = "A";
  AnimatorTestBed bed;
  bed.Use(c);
  bed.animator.BindEvent("Leave", [&bed] {
    bed.journal.push_back("Leave");
    bed.animator.Play("B");
  });
  bed.Record("Late");
  bed.Record("Arrive");
  bed.Steps(4, kFrame);
  EXPECT_EQ(bed.animator.currentStateName(), "B");
  // The switch happens in the second frame, and the new state's first full frame is the third, so
  // its start event is noted at 0.125 of its own time.
  EXPECT_EQ(bed.Take(), (Journal{"Leave", "Arrive@0.125"}));
}

TEST(AnimationEvents, AnEndEventFiresBeforeTheExitTransitionLeavesTheClip) {
  AnimatorController c;
  c.parameters = {Param("idleshoot", AnimatorParameterType::Trigger)};
  c.states = {State("Idle", 1.0f), State("IdleShoot", 0.5f, false, {{0.5f, "OnCompleteIdleHose"}})};
  c.defaultState = "Idle";
  // The exit time of 1.0 counts in clip lengths, not seconds: the clip lasts 0.5 s and is left
  // after four frames.
  c.transitions = {Transition("Idle", "IdleShoot", {When("idleshoot", AnimatorCondition::Mode::Trigger)}),
                   ExitTransition("IdleShoot", "Idle", 1.0f)};
  AnimatorTestBed bed;
  bed.Use(c);
  bed.Record("OnCompleteIdleHose");
  bed.animator.SetTrigger("idleshoot");
  // This frame only takes the trigger and enters the state; the next four play its 0.5 s. Event
  // and exit then fall in the same frame, and the event has to come first.
  bed.Step(kFrame);
  bed.Steps(4, kFrame);
  EXPECT_EQ(bed.Take(), Journal{"OnCompleteIdleHose@0.5"});
  EXPECT_EQ(bed.animator.currentStateName(), "Idle");
}

}  // namespace
}  // namespace fc
