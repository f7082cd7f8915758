// How a single tween moves its value over time: start capture, delay,
// curves, loops, long steps, zero duration and the two clocks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/near.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_test_bed.h"

namespace fc {
namespace {

using Journal = std::vector<std::string>;
using testing::Near;
using testing::SameRotation;

// Moves values with tweens through simulated time and compares them after chosen steps. A test
// builds a tween, usually with MoveX or MoveY on the test bed's x and y, advances the clock with
// Step, then checks the value, the handle's state and the callbacks noted in the journal. Nothing
// moves until an update runs, so what happens between creation and the first Step matters. Linear
// is set in many tests so that the expected number follows directly from the elapsed time. The
// TweenValues tests at the end use a TweenManager of their own for values of several components
// and for rotations.
class TweenTiming : public ::testing::Test, public testing::TweenTestBed {};

TEST_F(TweenTiming, DefaultCurveIsOutQuad) {
  MoveX(10.0f, 1.0f);
  // OutQuad at half time gives 1 - (1 - 0.5)^2 = 0.75, hence 7.5 of 10.
  Step(0.5f);
  EXPECT_NEAR(x, 7.5f, 1e-5f);
  Step(0.25f);
  EXPECT_NEAR(x, 10.0f * EvaluateEase(Ease::OutQuad, 0.75f), 1e-5f);
}

TEST_F(TweenTiming, SetEaseChangesTheCurve) {
  MoveX(10.0f, 1.0f).SetEase(Ease::InQuad);
  MoveY(10.0f, 1.0f).SetEase(Ease::Linear);
  // InQuad squares the time, 0.5 * 0.5 = 0.25, so x lags at 2.5 while the linear y is at 5.
  Step(0.5f);
  EXPECT_NEAR(x, 2.5f, 1e-5f);
  EXPECT_NEAR(y, 5.0f, 1e-5f);
}

TEST_F(TweenTiming, StartValueIsReadAtTheFirstUpdateNotAtCreation) {
  x = 2.0f;
  MoveX(10.0f, 1.0f).SetEase(Ease::Linear);
  x = 4.0f;  // moved by someone else before the tween ever ran
  // Halfway from 4 to 10 is 7. A start captured at creation would give 6, halfway from 2 to 10.
  Step(0.5f);
  EXPECT_NEAR(x, 7.0f, 1e-5f);
}

TEST_F(TweenTiming, DelayHoldsTheTweenAndItsStartUntilItHasPassed) {
  Tween t = MoveX(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  t.OnStart(Note("start"));
  Step(0.3f);
  EXPECT_EQ(x, 0.0f);
  EXPECT_TRUE(journal.empty());
  x = 6.0f;    // changed during the delay: the tween starts from here
  Step(0.4f);  // 0.2 s past the delay
  EXPECT_EQ(journal, Journal{"start"});
  // The part of the step that outlasts the delay already moves the tween: 6 + 4 * 0.2 = 6.8. A
  // start taken before the delay would give 2.
  EXPECT_NEAR(x, 6.0f + 4.0f * 0.2f, 1e-5f);
  Step(0.8f);
  EXPECT_EQ(x, 10.0f);
  EXPECT_TRUE(t.IsComplete());
}

TEST_F(TweenTiming, LongStepLandsExactlyOnTheEndWithoutOvershoot) {
  x = 0.3f;
  Tween t = MoveX(0.7f, 1.0f).SetEase(Ease::OutBack);
  // OutBack swings past its target before it settles, so the exact comparison below shows that the
  // curve is not left at some value beyond 0.7.
  Step(25.0f);
  EXPECT_EQ(x, 0.7f);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsActive()) << "auto-kill removes it";
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTiming, ZeroDurationCompletesAtTheFirstUpdateWithTheEndValue) {
  Tween t = MoveX(5.0f, 0.0f);
  Record(t, "t");
  EXPECT_EQ(x, 0.0f) << "nothing happens before an update";
  Step(0.016f);
  EXPECT_EQ(x, 5.0f);
  // One update runs the tween's whole life, so this pins the order of the callbacks. Take also has
  // to empty the journal, or the last check would see these entries again.
  EXPECT_EQ(Take(), (Journal{"t.start", "t.play", "t.update", "t.step", "t.complete", "t.kill"}));
  Step(0.016f);
  EXPECT_TRUE(journal.empty());
}

TEST_F(TweenTiming, ZeroDurationWithEndlessLoopsStillCompletesOnce) {
  // Cycles of no length can never use up time, so an endless count must not keep the update
  // looping. The value stays at the end and does not yo-yo back to 0.
  Tween t = MoveX(5.0f, 0.0f).SetLoops(-1, LoopType::Yoyo);
  t.OnStepComplete(Note("step"));
  Step(0.1f);
  EXPECT_EQ(x, 5.0f);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_EQ(journal, Journal{"step"});
}

TEST_F(TweenTiming, BadDurationIsReportedAndTakenAsZero) {
  LogCapture log;
  Tween t = MoveX(5.0f, -1.0f);
  EXPECT_TRUE(log.Contains("tween duration must be a finite number of seconds >= 0, got -1"));
  EXPECT_EQ(t.Duration(), 0.0f);
  // With a duration of zero the first update is enough, whatever its length.
  Step(0.1f);
  EXPECT_EQ(x, 5.0f);
}

TEST_F(TweenTiming, BadDelayIsReportedAndTakenAsZero) {
  LogCapture log;
  MoveX(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(-2.0f);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  // Half of the one second gives 5 only if no delay is left, neither a negative one that skips
  // ahead nor a positive one that holds back.
  Step(0.5f);
  EXPECT_NEAR(x, 5.0f, 1e-5f);
}

TEST_F(TweenTiming, RestartLoopsReplayFromTheStartValue) {
  Tween t = MoveX(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3, LoopType::Restart);
  t.OnStepComplete(Note("step")).OnComplete(Note("complete")).OnStart(Note("start"));
  Step(0.5f);
  EXPECT_NEAR(x, 5.0f, 1e-5f);
  Step(0.75f);  // 1.25: a quarter into the second cycle
  EXPECT_NEAR(x, 2.5f, 1e-5f);
  EXPECT_EQ(t.CompletedLoops(), 1);
  EXPECT_EQ(Take(), (Journal{"start", "step"}));
  Step(1.0f);  // 2.25
  EXPECT_NEAR(x, 2.5f, 1e-5f);
  Step(1.0f);  // 3.25: done
  EXPECT_EQ(x, 10.0f);
  // Take emptied the journal at 1.25 s, so these entries cover the cycle ends at 2 s and 3 s. The
  // last cycle reports its step before the completion.
  EXPECT_EQ(Take(), (Journal{"step", "step", "complete"}));
}

TEST_F(TweenTiming, YoyoLoopsPlayBackwardsEverySecondCycle) {
  Tween t = MoveX(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  // A quarter into the second cycle the tween has come back a quarter of the way: 10 - 2.5 = 7.5.
  Step(1.25f);
  EXPECT_NEAR(x, 7.5f, 1e-5f);
  Step(1.0f);
  EXPECT_EQ(x, 0.0f) << "an even number of yo-yo cycles ends at the start";
  EXPECT_TRUE(t.IsComplete());
}

TEST_F(TweenTiming, YoyoMirrorsTheCurveOnTheWayBack) {
  MoveX(10.0f, 1.0f).SetLoops(2, LoopType::Yoyo);  // OutQuad
  Step(1.25f);
  // Backwards at 0.25 into the second cycle shows the forward value at 0.75.
  EXPECT_NEAR(x, 10.0f * EvaluateEase(Ease::OutQuad, 0.75f), 1e-5f);
}

TEST_F(TweenTiming, EndlessYoyoNeverCompletesAndCountsEveryCycle) {
  Tween t = MoveX(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  int steps = 0;
  t.OnStepComplete([&] { ++steps; }).OnComplete(Note("complete"));
  // Ten cycles have ended and the next is a quarter through. Counted from zero, even cycles run
  // forwards, so cycle 10 shows 2.5; one second later the odd cycle 11 shows 10 - 2.5 = 7.5.
  Steps(41, 0.25f);  // 10.25 s
  EXPECT_EQ(steps, 10);
  EXPECT_NEAR(x, 2.5f, 1e-4f) << "cycle 10 plays forwards";
  Step(1.0f);
  EXPECT_NEAR(x, 7.5f, 1e-4f) << "cycle 11 plays backwards";
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_FALSE(t.IsComplete());
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST_F(TweenTiming, AStepAcrossSeveralCyclesEndsEachOfThem) {
  Tween t = MoveX(10.0f, 0.1f).SetEase(Ease::Linear).SetLoops(5, LoopType::Restart);
  std::vector<float> valuesAtStepEnd;
  t.OnStepComplete([&] { valuesAtStepEnd.push_back(x); }).OnComplete(Note("complete"));
  // The step passes the cycle ends at 0.1, 0.2 and 0.3 s and stops halfway through the fourth
  // cycle. Each callback must find x at the end value, so x is written before every one of them
  // and not just once per update.
  Step(0.35f);
  EXPECT_EQ(valuesAtStepEnd, (std::vector<float>{10.0f, 10.0f, 10.0f}));
  EXPECT_NEAR(x, 5.0f, 1e-4f);
  EXPECT_EQ(t.CompletedLoops(), 3);
  Step(10.0f);
  EXPECT_EQ(valuesAtStepEnd.size(), 5u);
  EXPECT_EQ(x, 10.0f);
  EXPECT_EQ(journal, Journal{"complete"});
}

TEST_F(TweenTiming, StepEndingExactlyOnACycleEndShowsTheEndValue) {
  MoveX(10.0f, 0.5f).SetEase(Ease::Linear).SetLoops(3, LoopType::Restart);
  // The moment 0.5 s is both the end of the first cycle and the start of the second. It counts as
  // the end here, otherwise x would jump back to 0 without ever showing 10.
  Step(0.5f);
  EXPECT_EQ(x, 10.0f);
  Step(0.25f);
  EXPECT_NEAR(x, 5.0f, 1e-5f);
}

TEST_F(TweenTiming, AtTimeScaleZeroOnlyUnscaledTweensMove) {
  Tween scaled = MoveX(10.0f, 1.0f).SetEase(Ease::Linear);
  Tween unscaled = MoveY(10.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
  scaled.OnStart(Note("scaled.start"));
  // The first argument is the scaled time step and the second the unscaled one; SetUpdate(true)
  // puts a tween on the second.
  tweens.Update(0.0f, 0.5f);
  EXPECT_EQ(x, 0.0f);
  EXPECT_NEAR(y, 5.0f, 1e-5f);
  EXPECT_TRUE(journal.empty()) << "a tween whose clock stands still does not even start";
  tweens.Update(0.25f, 0.5f);
  EXPECT_NEAR(x, 2.5f, 1e-5f);
  EXPECT_EQ(y, 10.0f);
  EXPECT_TRUE(unscaled.IsComplete());
  EXPECT_FALSE(scaled.IsComplete());
}

TEST_F(TweenTiming, ElapsedDurationAndPercentageFollowTheCurrentCycle) {
  Tween t = MoveX(10.0f, 2.0f).SetLoops(2, LoopType::Restart).SetDelay(1.0f);
  Step(0.5f);
  EXPECT_EQ(t.Elapsed(), 0.0f) << "still in the delay";
  // 1.5 s less the 1 s delay leaves 0.5 s, a quarter of the 2 s cycle.
  Step(1.0f);
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
  EXPECT_FLOAT_EQ(t.ElapsedPercentage(), 0.25f);
  EXPECT_FLOAT_EQ(t.Duration(), 2.0f);
  Step(2.0f);
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f) << "half a second into the second cycle";
  // The total of 8.5 s lies beyond the end at 1 + 2 * 2 = 5 s. A finished tween reports a full
  // last cycle, not zero and not the 4 s of both cycles.
  Step(5.0f);
  EXPECT_FLOAT_EQ(t.Elapsed(), 2.0f);
  EXPECT_EQ(t.ElapsedPercentage(), 1.0f);
}

TEST(TweenValues, VectorsAndColoursBlendEveryComponent) {
  TweenManager tweens;
  Vec2 v2{0, 0};
  Vec3 v3{1, 1, 1};
  Rgba colour{1, 0, 0, 1};
  tweens.To<Vec2>([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{2, -4}, 1.0f).SetEase(Ease::Linear);
  tweens.To<Vec3>([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3{3, 5, -1}, 1.0f).SetEase(Ease::Linear);
  tweens.To<Rgba>([&] { return colour; }, [&](Rgba c) { colour = c; }, Rgba{0, 1, 0.5f, 0}, 1.0f).SetEase(Ease::Linear);
  // At half time each component stands midway between its own ends, for example z from 1 to -1
  // gives 0.
  tweens.Update(0.5f, 0.5f);
  EXPECT_NEAR(v2.x, 1.0f, 1e-5f);
  EXPECT_NEAR(v2.y, -2.0f, 1e-5f);
  EXPECT_TRUE(Near(v3, {2, 3, 0}));
  EXPECT_NEAR(colour.r, 0.5f, 1e-5f);
  EXPECT_NEAR(colour.g, 0.5f, 1e-5f);
  EXPECT_NEAR(colour.b, 0.25f, 1e-5f);
  EXPECT_NEAR(colour.a, 0.5f, 1e-5f);
  // This goes half a second beyond the duration; the end values must come out exactly, not
  // extrapolated or merely close.
  tweens.Update(1.0f, 1.0f);
  EXPECT_EQ(v2, (Vec2{2, -4}));
  EXPECT_EQ(v3, (Vec3{3, 5, -1}));
  EXPECT_EQ(colour, (Rgba{0, 1, 0.5f, 0}));
}

TEST(TweenValues, RotationsTurnAlongTheShorterArc) {
  TweenManager tweens;
  Quat rotation = Quat::Euler(0, 350, 0);
  const Quat end = Quat::Euler(0, 30, 0);
  tweens.To<Quat>([&] { return rotation; }, [&](Quat q) { rotation = q; }, end, 0.4f).SetEase(Ease::Linear);
  // The two angles are 40 degrees apart across 0, so half the time turns 20 degrees: 350 + 20 =
  // 370, which is 10.
  tweens.Update(0.2f, 0.2f);
  EXPECT_TRUE(SameRotation(rotation, Quat::Euler(0, 10, 0))) << "350 to 30 passes 0, not 190";
  tweens.Update(0.2f, 0.2f);
  EXPECT_EQ(rotation, end);
}

}  // namespace
}  // namespace fc
