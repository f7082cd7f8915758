// Transitions: checked each frame in definition order, the first whose
// conditions hold (and whose exit time has passed) switches state at once;
// triggers are consumed by the transition that uses them.

#include <gtest/gtest.h>

#include "animator_test_bed.h"

namespace fc {
namespace {

using testing::AnimatorTestBed;
using testing::ExitTransition;
using testing::Param;
using testing::State;
using testing::Transition;
using testing::When;
using Mode = AnimatorCondition::Mode;
using Type = AnimatorParameterType;

// Idle <-> Walk on a bool, Idle -> Shoot on a trigger, Shoot (no loop) back
// to Idle at its end, any state -> Death on a trigger.
AnimatorController Character() {
  AnimatorController c;
  c.name = "Character";
  c.parameters = {Param("isrunning", Type::Bool), Param("idleshoot", Type::Trigger), Param("death", Type::Trigger),
                  Param("speed", Type::Float)};
  c.states = {State("Idle", 1.0f), State("Walk", 0.5f), State("Shoot", 0.5f, false), State("Death", 1.0f, false)};
  c.defaultState = "Idle";
  // The order of this list is part of the behaviour: Death stands first so that it beats Idle to
  // Walk when both hold in the same frame.
  c.transitions = {
      Transition("Any", "Death", {When("death", Mode::Trigger)}),
      Transition("Idle", "Walk", {When("isrunning", Mode::If)}),
      Transition("Walk", "Idle", {When("isrunning", Mode::IfNot)}),
      Transition("Idle", "Shoot", {When("idleshoot", Mode::Trigger)}),
      ExitTransition("Shoot", "Idle", 1.0f),
  };
  return c;
}

// GoogleTest builds a new fixture for each test, so each starts with a fresh scene and a fresh
// animator on the Character controller, with no parameters or state left over from another test.
class Transitions : public ::testing::Test {
 protected:
  Transitions() { bed.Use(Character()); }
  Animator& animator() { return bed.animator; }
  AnimatorTestBed bed;
};

TEST_F(Transitions, StartInTheDefaultStateAtTimeZero) {
  // No frame has been stepped yet, so the default state must be visible as soon as the controller
  // is assigned.
  EXPECT_EQ(animator().currentStateName(), "Idle");
  EXPECT_EQ(animator().normalizedTime(), 0.0f);
  bed.Step(0.25f);
  EXPECT_EQ(animator().currentStateName(), "Idle");
  EXPECT_FLOAT_EQ(animator().stateTime(), 0.25f);
  // Idle is one second long, so its normalised time and its time in seconds are the same number.
  EXPECT_FLOAT_EQ(animator().normalizedTime(), 0.25f);
}

TEST_F(Transitions, ATriggerIsConsumedByTheOneTransitionThatUsesIt) {
  // Gives Idle some time first, so that the zero checked after the switch can only come from
  // entering Shoot.
  bed.Step(0.125f);
  animator().SetTrigger("idleshoot");
  bed.Step(0.125f);
  EXPECT_EQ(animator().currentStateName(), "Shoot") << "switches in the frame the trigger is set";
  EXPECT_EQ(animator().stateTime(), 0.0f) << "the new state starts at its beginning";
  EXPECT_FALSE(animator().IsTriggerSet("idleshoot"));
  bed.Steps(4, 0.125f);  // Shoot ends after 0.5 s and goes back to Idle
  EXPECT_EQ(animator().currentStateName(), "Idle");
  // Eight steps are one full second, a whole loop of Idle, which gives a leftover trigger ample
  // time to show itself.
  bed.Steps(8, 0.125f);
  EXPECT_EQ(animator().currentStateName(), "Idle") << "the spent trigger does not shoot again";
}

TEST_F(Transitions, ATriggerWaitsUntilAStateThatUsesItIsReached) {
  animator().SetBool("isrunning", true);
  bed.Step(0.125f);
  ASSERT_EQ(animator().currentStateName(), "Walk");
  animator().SetTrigger("idleshoot");  // Walk has no transition on it
  // Half a second is a whole loop of Walk, so passing the end of the clip neither spends nor
  // clears the waiting trigger.
  bed.Steps(4, 0.125f);
  EXPECT_EQ(animator().currentStateName(), "Walk");
  EXPECT_TRUE(animator().IsTriggerSet("idleshoot"));
  animator().SetBool("isrunning", false);
  // At most one transition is taken per frame: this step only returns to Idle with the trigger
  // still set, and the next step uses it to enter Shoot.
  bed.Step(0.125f);
  ASSERT_EQ(animator().currentStateName(), "Idle");
  bed.Step(0.125f);
  EXPECT_EQ(animator().currentStateName(), "Shoot");
  EXPECT_FALSE(animator().IsTriggerSet("idleshoot"));
}

TEST_F(Transitions, ABoolSwitchesBothWaysAndHoldsWhileItLasts) {
  animator().SetBool(Animator::StringToHash("isrunning"), true);
  bed.Step(0.1f);
  EXPECT_EQ(animator().currentStateName(), "Walk");
  // Five steps of 0.1 s cover Walk's 0.5 s length, so the state is held across the end of its
  // clip.
  bed.Steps(5, 0.1f);
  EXPECT_EQ(animator().currentStateName(), "Walk");
  EXPECT_TRUE(animator().GetBool("isrunning")) << "a bool is not consumed";
  animator().SetBool("isrunning", false);
  bed.Step(0.1f);
  EXPECT_EQ(animator().currentStateName(), "Idle");
}

TEST_F(Transitions, AnExitTimeTransitionWaitsForTheClipToReachIt) {
  // Play enters Shoot without using up a frame, so the three steps that follow all count: 0.375 s
  // of a 0.5 s clip is 0.75.
  animator().Play("Shoot");
  bed.Steps(3, 0.125f);
  EXPECT_EQ(animator().currentStateName(), "Shoot");
  EXPECT_FLOAT_EQ(animator().normalizedTime(), 0.75f);
  // The fourth step brings the time to 0.5 s, exactly the end. Steps of 0.125 add up without
  // rounding in binary, so the exit time is met on this frame and not one later.
  bed.Step(0.125f);
  EXPECT_EQ(animator().currentStateName(), "Idle") << "taken when normalised time reaches 1";
}

TEST_F(Transitions, AnyStateTransitionsApplyEverywhereButNeverRestartTheirTarget) {
  // Walking first shows that the Any transition also applies outside the default state.
  animator().SetBool("isrunning", true);
  bed.Step(0.1f);
  animator().SetTrigger("death");
  bed.Step(0.1f);
  EXPECT_EQ(animator().currentStateName(), "Death");
  bed.Steps(3, 0.1f);
  animator().SetTrigger("death");
  bed.Step(0.1f);
  EXPECT_EQ(animator().currentStateName(), "Death");
  // Death was entered at time zero, then came three steps and one more of 0.1 s. A second entry
  // would have put the time back to zero. The tolerance is there because 0.1 has no exact binary
  // form.
  EXPECT_NEAR(animator().stateTime(), 0.4f, 1e-5f) << "Death was not entered again";
}

TEST(TransitionConditions, ANamedSelfTransitionRestartsItsStateAndSpendsTheTrigger) {
  AnimatorController c;
  c.parameters = {Param("idle", Type::Trigger)};
  c.states = {State("Idle", 1.0f)};
  c.defaultState = "Idle";
  // The source state is named here. An Any transition is skipped when its target is already
  // playing, while a named one from a state to itself is taken and starts the state over.
  c.transitions = {Transition("Idle", "Idle", {When("idle", Mode::Trigger)})};
  AnimatorTestBed bed;
  bed.Use(c);
  // Stops at 0.375 s, well short of the one second clip end, so the zero that follows cannot come
  // from looping.
  bed.Steps(3, 0.125f);
  bed.animator.SetTrigger("idle");
  bed.Step(0.125f);
  EXPECT_EQ(bed.animator.stateTime(), 0.0f);
  EXPECT_FALSE(bed.animator.IsTriggerSet("idle"));
  // Time moves on again in the next frame, which shows that the spent trigger does not restart the
  // state a second time.
  bed.Step(0.125f);
  EXPECT_FLOAT_EQ(bed.animator.stateTime(), 0.125f);
}

TEST_F(Transitions, TheFirstTransitionInDefinitionOrderWins) {
  // Both hold in Idle; Death comes first in the list.
  animator().SetBool("isrunning", true);
  animator().SetTrigger("death");
  bed.Step(0.1f);
  EXPECT_EQ(animator().currentStateName(), "Death");
  // The transition that lost leaves its parameter as it was, so the bool is still there for later
  // frames.
  EXPECT_TRUE(animator().GetBool("isrunning"));
}

TEST(TransitionConditions, FloatsCompareAndAllConditionsMustHold) {
  AnimatorController c;
  c.parameters = {Param("speed", Type::Float), Param("armed", Type::Bool)};
  c.states = {State("Idle", 1.0f), State("Run", 1.0f)};
  c.defaultState = "Idle";
  c.transitions = {Transition("Idle", "Run", {When("speed", Mode::Greater, 0.5f), When("armed", Mode::If)}),
                   Transition("Run", "Idle", {When("speed", Mode::Less, 0.1f)})};
  AnimatorTestBed bed;
  bed.Use(c);
  struct Frame {
    float speed;
    bool armed;
    const char* state;
  };
  // Each row starts from the state the row before left, so their order matters. 0.9 fails because
  // armed is false, and 0.5 because Greater is strict; 0.51 enters Run. There 0.3 lies between the
  // two thresholds and changes nothing, 0.1 is not less than 0.1, and 0.05 goes back to Idle.
  const Frame frames[] = {{0.9f, false, "Idle"}, {0.5f, true, "Idle"}, {0.51f, true, "Run"},
                          {0.3f, true, "Run"},   {0.1f, true, "Run"},  {0.05f, true, "Idle"}};
  for (const Frame& f : frames) {
    bed.animator.SetFloat("speed", f.speed);
    bed.animator.SetBool("armed", f.armed);
    bed.Step(0.1f);
    EXPECT_EQ(bed.animator.currentStateName(), f.state) << "speed " << f.speed << " armed " << f.armed;
  }
}

TEST(TransitionConditions, ALoopingExitTimeBelowOneIsReachedOncePerLoop) {
  AnimatorController c;
  c.parameters = {Param("ready", Type::Bool)};
  c.states = {State("Loop", 1.0f), State("Done", 1.0f)};
  c.defaultState = "Loop";
  AnimatorTransition t = ExitTransition("Loop", "Done", 0.75f);
  // ExitTransition leaves the conditions empty. With one added, both the exit time and the bool
  // must hold in the same frame.
  t.conditions = {When("ready", Mode::If)};
  c.transitions = {t};
  AnimatorTestBed bed;
  bed.Use(c);
  bed.Steps(4, 0.25f);  // past 0.75 of the first loop with the bool false
  bed.animator.SetBool("ready", true);
  bed.Steps(2, 0.25f);  // 0.25 and 0.5 of the second loop
  EXPECT_EQ(bed.animator.currentStateName(), "Loop") << "waits for 0.75 of the running loop";
  // Total time is now 1.75 s, which is 0.75 of the second loop. If the exit time were measured
  // against total time, the transition would already have been taken at 1.25 s.
  bed.Step(0.25f);
  EXPECT_EQ(bed.animator.currentStateName(), "Done");
}

TEST_F(Transitions, PlayJumpsToAStateFromItsStartAndIgnoresUnknownNames) {
  bed.Step(0.25f);
  // The state is checked with no step in between, so Play must take effect within the call.
  animator().Play("Walk");
  EXPECT_EQ(animator().currentStateName(), "Walk");
  EXPECT_EQ(animator().stateTime(), 0.0f);
  // Moves Walk off zero, so that the second Play has something to reset.
  bed.Step(0.125f);
  animator().Play("Walk");
  EXPECT_EQ(animator().stateTime(), 0.0f) << "playing the current state restarts it";
  LogCapture log;
  animator().Play("Flying");
  // The repeated call must add no second log line, and neither call may disturb the state that is
  // playing.
  animator().Play("Flying");
  EXPECT_EQ(animator().currentStateName(), "Walk");
  EXPECT_EQ(log.Count("Flying"), 1u);
}

TEST_F(Transitions, NoTransitionHappensAtPlaybackSpeedZero) {
  // At speed zero the state time stands still and transitions are not taken either, so a trigger
  // set in the meantime is not consumed.
  animator().speed = 0.0f;
  animator().SetTrigger("idleshoot");
  bed.Steps(5, 0.1f);
  EXPECT_EQ(animator().currentStateName(), "Idle");
  EXPECT_EQ(animator().stateTime(), 0.0f);
  EXPECT_TRUE(animator().IsTriggerSet("idleshoot")) << "kept for when playback resumes";
  animator().speed = 1.0f;
  // The first frame after playback resumes takes the transition, without the trigger being set
  // again.
  bed.Step(0.1f);
  EXPECT_EQ(animator().currentStateName(), "Shoot");
}

}  // namespace
}  // namespace fc
