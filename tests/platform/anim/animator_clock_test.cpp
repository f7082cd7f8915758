// Which clock an animator follows: the scene's scaled frame time, or the
// unscaled one for panels that animate while the game is paused; and only
// while the animator is enabled.

#include <gtest/gtest.h>

#include "animator_test_bed.h"

namespace fc {
namespace {

using testing::AnimatorTestBed;
using testing::Param;
using testing::State;
using testing::Transition;
using testing::When;

// Hidden loops and has one way out, the pauseIn trigger. PauseIn does not loop and carries the
// Shown event at 0.5, the same figure as its length, so the event marks the end of the slide-in.
AnimatorController Panel() {
  AnimatorController c;
  c.name = "PausePanel";
  c.parameters = {Param("pauseIn", AnimatorParameterType::Trigger)};
  c.states = {State("Hidden", 1.0f), State("PauseIn", 0.5f, false, {{0.5f, "Shown"}})};
  c.defaultState = "Hidden";
  c.transitions = {Transition("Hidden", "PauseIn", {When("pauseIn", AnimatorCondition::Mode::Trigger)})};
  return c;
}

TEST(AnimatorClock, AnUnscaledAnimatorRunsAtTimeScaleZeroAndAScaledOneStops) {
  AnimatorTestBed bed;
  bed.Use(Panel());
  bed.animator.updateUnscaled = true;
  Animator& scaled = bed.scene.CreateObject("scaled").AddComponent<Animator>();
  // Both animators share one controller object but keep their own triggers, state and time, so
  // each needs its own SetTrigger call and its own binding for Shown.
  scaled.controller = bed.animator.controller;
  int shown = 0;
  int scaledShown = 0;
  bed.animator.BindEvent("Shown", [&shown] { ++shown; });
  scaled.BindEvent("Shown", [&scaledShown] { ++scaledShown; });

  bed.scene.time().setTimeScale(0.0f);
  bed.animator.SetTrigger("pauseIn");
  scaled.SetTrigger("pauseIn");
  // Ten steps make one second of unscaled time. That covers the frame that enters PauseIn and its
  // whole 0.5 s, with time left over in which a repeated Shown would be counted.
  for (int i = 0; i < 10; ++i) bed.Step(0.1f);

  EXPECT_EQ(bed.animator.currentStateName(), "PauseIn");
  EXPECT_EQ(shown, 1) << "the slide-in finished while the game stood still";
  EXPECT_EQ(scaled.currentStateName(), "Hidden");
  EXPECT_EQ(scaled.stateTime(), 0.0f);
  EXPECT_EQ(scaledShown, 0);
}

TEST(AnimatorClock, AScaledAnimatorFollowsTheTimeScale) {
  AnimatorTestBed bed;
  bed.Use(Panel());
  bed.scene.time().setTimeScale(0.5f);
  // Four steps of 0.125 s are 0.5 s of real time, halved by the time scale to 0.25 s.
  bed.Steps(4, 0.125f);
  EXPECT_FLOAT_EQ(bed.animator.stateTime(), 0.25f);
}

TEST(AnimatorClock, ADisabledAnimatorStandsStill) {
  AnimatorTestBed bed;
  bed.Use(Panel());
  bed.Step(0.25f);
  bed.animator.setEnabled(false);
  bed.Steps(4, 0.25f);
  EXPECT_FLOAT_EQ(bed.animator.stateTime(), 0.25f);
  bed.animator.setEnabled(true);
  bed.Step(0.25f);
  // The second spent disabled is not made up: only the 0.25 s before and the 0.25 s after count.
  EXPECT_FLOAT_EQ(bed.animator.stateTime(), 0.5f);
}

}  // namespace
}  // namespace fc
