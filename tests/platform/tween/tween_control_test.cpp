// Controlling a tween and hearing from it: pause and play, kill with and
// without completing, restart, callback order, callbacks that change the
// manager while it updates, and handles that outlive their tween.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_test_bed.h"

namespace fc {
namespace {

using Journal = std::vector<std::string>;

// Drives a TweenManager by hand in fixed time steps and checks two things after each: the value
// the tween wrote and the list of callbacks that ran. The fixture gets its manager, the floats x
// and y and the journal from the test bed, and GoogleTest builds a new fixture for each test, so
// no state carries over. Step feeds both clocks, tweens write x or y through setters, and
// callbacks append to the journal. Take empties the journal, so a later comparison sees only what
// came after it, while a direct look at the journal sees everything so far. The last two tests
// build their own manager, because they need to control its lifetime or its log output.
class TweenControl : public ::testing::Test, public testing::TweenTestBed {};

TEST_F(TweenControl, CallbacksAtANaturalEndComeInOrderUpdateStepCompleteKill) {
  Tween t = MoveX(1.0f, 0.5f);
  Record(t, "t");
  Step(0.25f);
  EXPECT_EQ(Take(), (Journal{"t.start", "t.play", "t.update"}));
  Step(0.25f);
  EXPECT_EQ(Take(), (Journal{"t.update", "t.step", "t.complete", "t.kill"}));
  Step(0.25f);
  EXPECT_TRUE(journal.empty());
}

// Three cycles of 0.2 s last 0.6 s, but ten steps of 0.05 s cover only 0.5 s. Cycle ends fall at
// 0.2 and 0.4, hence two step entries and no completion.
TEST_F(TweenControl, StartFiresOnceAcrossLoopsAndUpdateOncePerFrame) {
  Tween t = MoveX(1.0f, 0.2f).SetLoops(3, LoopType::Yoyo);
  Record(t, "t");
  Steps(10, 0.05f);
  const Journal entries = Take();
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "t.start"), 1);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "t.play"), 1);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "t.update"), 10);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "t.step"), 2);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "t.complete"), 0);
}

TEST_F(TweenControl, PauseHoldsTheValueAndPlayResumesFromThere) {
  Tween t = MoveX(10.0f, 1.0f).SetEase(Ease::Linear);
  t.OnPlay(Note("play"));
  Step(0.25f);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(t.IsActive());
  // A full second passes while paused, enough to finish the tween if paused time counted. x stays
  // at 2.5, and the next 0.25 s brings it to 5.
  Steps(4, 0.25f);
  EXPECT_NEAR(x, 2.5f, 1e-5f);
  t.Play();
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(journal, (Journal{"play", "play"})) << "once at the start, once when resumed";
  Step(0.25f);
  EXPECT_NEAR(x, 5.0f, 1e-5f);
  t.Play();
  EXPECT_EQ(journal.size(), 2u) << "playing an already playing tween is not a resume";
}

TEST_F(TweenControl, PausingDuringTheDelayHoldsTheDelay) {
  Tween t = MoveX(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  t.OnStart(Note("start")).OnPlay(Note("play"));
  Step(0.25f);
  t.Pause();
  Steps(4, 0.25f);
  t.Play();
  EXPECT_TRUE(journal.empty()) << "a tween that has not started yet is not resumed";
  // Before the pause 0.25 s of the 0.5 s delay was used up. This step spends 0.25 s on the rest of
  // the delay and the other 0.25 s on motion, so x reaches 2.5 within the same update.
  Step(0.5f);
  EXPECT_EQ(journal, (Journal{"start", "play"}));
  EXPECT_NEAR(x, 2.5f, 1e-5f);
}

TEST_F(TweenControl, KillWithoutCompletingLeavesTheValueWhereItIs) {
  Tween t = MoveX(10.0f, 1.0f).SetEase(Ease::Linear);
  Record(t, "t");
  Step(0.5f);
  Take();
  t.Kill();
  EXPECT_EQ(Take(), Journal{"t.kill"});
  EXPECT_NEAR(x, 5.0f, 1e-5f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(t.IsComplete());
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  Step(1.0f);
  EXPECT_NEAR(x, 5.0f, 1e-5f);
  EXPECT_TRUE(journal.empty());
}

TEST_F(TweenControl, KillWithCompleteJumpsToTheEndAndCompletesBeforeTheKill) {
  Tween t = MoveX(10.0f, 1.0f).SetLoops(3, LoopType::Restart);
  Record(t, "t");
  Step(1.5f);
  Take();
  t.Kill(true);
  EXPECT_EQ(x, 10.0f);
  // The kill comes at 1.5 s, halfway through the second of three cycles, and Take has already
  // removed the entries of the first. Each cycle still open is finished with its own update and
  // step, which gives two pairs before the single complete and kill.
  EXPECT_EQ(Take(), (Journal{"t.update", "t.step", "t.update", "t.step", "t.complete", "t.kill"}));
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenControl, KillWithCompleteBeforeTheFirstUpdateStartsFromTheCurrentValue) {
  x = 3.0f;
  Tween t = MoveX(10.0f, 1.0f).SetDelay(2.0f);
  int starts = 0;
  // Start has to fire before the setter writes, while x is still 3. A start that sees another
  // value stores -1, so the check below fails for a wrong moment as well as for a wrong count.
  t.OnStart([&] { starts = x == 3.0f ? starts + 1 : -1; });
  t.Kill(true);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(x, 10.0f);
}

// An endless tween has no final value, so completing it goes to the end of the running cycle. At
// 1.5 s a Yoyo tween is on its way back from 10 to 0, so it lands on 0 with two loops counted.
TEST_F(TweenControl, CompletingAnEndlessTweenEndsItsCurrentCycle) {
  Tween t = MoveX(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  t.OnComplete(Note("complete"));
  Step(1.5f);  // backwards half of the second cycle
  t.Complete();
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(journal, Journal{"complete"});
  EXPECT_EQ(t.CompletedLoops(), 2);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenControl, WithoutAutoKillACompletedTweenStaysAndCanRestart) {
  x = 1.0f;
  Tween t = MoveX(5.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false).SetDelay(0.5f);
  Record(t, "t");
  Step(2.0f);
  EXPECT_EQ(x, 5.0f);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_EQ(tweens.ActiveCount(), 1u);
  EXPECT_EQ(Take(), (Journal{"t.start", "t.play", "t.update", "t.step", "t.complete"}));

  // Moves x away while the tween rests, so that a restart that read the start value afresh would
  // show 100 instead of 1.
  x = 100.0f;
  t.Restart();
  EXPECT_EQ(x, 1.0f) << "back to the start value it first read";
  EXPECT_FALSE(t.IsComplete());
  Step(0.5f);
  EXPECT_EQ(x, 1.0f) << "the delay runs again";
  Step(0.5f);
  EXPECT_NEAR(x, 3.0f, 1e-5f);
  Step(1.0f);
  // Start is missing because it does not fire again on a restart, while play does. The three steps
  // give only two updates, as the first was used up by the 0.5 s delay.
  EXPECT_EQ(Take(), (Journal{"t.play", "t.update", "t.update", "t.step", "t.complete"}));
  t.Kill();
  EXPECT_EQ(Take(), Journal{"t.kill"});
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenControl, CompleteWithAutoKillRemovesTheTween) {
  Tween t = MoveX(4.0f, 1.0f);
  Record(t, "t");
  t.Complete();
  EXPECT_EQ(x, 4.0f);
  // Completing a tween that was never updated still runs start and play first, so callbacks that
  // rely on that order see the full sequence.
  EXPECT_EQ(Take(), (Journal{"t.start", "t.play", "t.update", "t.step", "t.complete", "t.kill"}));
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenControl, EveryCallOnAnEndedTweenIsSafeAndChangesNothing) {
  Tween t = MoveX(2.0f, 0.1f);
  Step(1.0f);
  ASSERT_FALSE(t.IsActive());
  // The step above outlasted the 0.1 s tween, which ended and was killed automatically. Settings
  // that arrive now must not revive it or alter what it reports: the duration read below is still
  // 0.1.
  t.SetEase(Ease::InBounce).SetLoops(3).SetDelay(1.0f).SetUpdate(true).SetAutoKill(false);
  t.OnStart(Note("start")).OnPlay(Note("play")).OnUpdate(Note("update"));
  t.OnStepComplete(Note("step")).OnComplete(Note("complete")).OnKill(Note("kill"));
  t.Pause();
  t.Play();
  t.Restart();
  t.Complete();
  t.Kill(true);
  Steps(3, 1.0f);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(x, 2.0f);
  EXPECT_TRUE(t.IsValid());
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  EXPECT_EQ(t.ElapsedPercentage(), 1.0f);
  EXPECT_FLOAT_EQ(t.Duration(), 0.1f);
  EXPECT_TRUE(TweenFinished(t));
}

TEST_F(TweenControl, AnEmptyHandleIsNoTweenAndAcceptsEveryCall) {
  Tween none;
  EXPECT_FALSE(none);
  EXPECT_FALSE(none.IsValid());
  none.SetEase(Ease::Linear).SetLoops(-1).OnComplete(Note("complete"));
  none.Pause();
  none.Play();
  none.Kill(true);
  none.Complete();
  none.Restart();
  EXPECT_FALSE(none.IsActive());
  EXPECT_FALSE(none.IsPlaying());
  EXPECT_FALSE(none.IsComplete());
  EXPECT_EQ(none.Elapsed(), 0.0f);
  EXPECT_EQ(none.Duration(), 0.0f);
  // An empty handle counts as finished although IsComplete is false for it.
  EXPECT_TRUE(TweenFinished(none));
  EXPECT_TRUE(journal.empty());
}

TEST_F(TweenControl, TweenFinishedTracksCompletionAndKills) {
  Tween running = MoveX(1.0f, 1.0f);
  Tween killed = MoveY(1.0f, 1.0f);
  Tween kept = tweens.DelayedCall(0.5f, [] {}).SetAutoKill(false);
  EXPECT_TRUE(running);
  EXPECT_FALSE(TweenFinished(running));
  killed.Kill();
  EXPECT_TRUE(TweenFinished(killed));
  Step(0.6f);
  EXPECT_FALSE(TweenFinished(running));
  EXPECT_TRUE(kept.IsActive());
  EXPECT_TRUE(TweenFinished(kept)) << "complete counts as finished even while it stays";
  Step(0.6f);
  EXPECT_TRUE(TweenFinished(running));
}

TEST_F(TweenControl, ATweenMadeInACallbackFirstMovesAtTheNextUpdate) {
  std::optional<Tween> second;
  MoveX(1.0f, 0.5f).OnComplete([&] { second = MoveY(10.0f, 1.0f).SetEase(Ease::Linear); });
  Step(0.5f);
  ASSERT_TRUE(second.has_value());
  // The new tween must not take part in the update that created it. Had it been given that 0.5 s
  // step, y would already be 5.
  EXPECT_EQ(y, 0.0f);
  EXPECT_EQ(tweens.ActiveCount(), 1u);
  Step(0.5f);
  EXPECT_NEAR(y, 5.0f, 1e-5f);
}

TEST_F(TweenControl, ChainedTweensInCallbacksStartFromWhereThePreviousOneEnded) {
  // The inner tween is given no start value. It reads x when it begins, finds the 4 left by the
  // outer one, and is therefore at 2 after half of its 0.5 s.
  MoveX(4.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
    MoveX(0.0f, 0.5f).SetEase(Ease::Linear).OnComplete(Note("back"));
  });
  Step(0.5f);
  EXPECT_EQ(x, 4.0f);
  Step(0.25f);
  EXPECT_NEAR(x, 2.0f, 1e-5f);
  Step(0.25f);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(journal, Journal{"back"});
}

TEST_F(TweenControl, ACallbackKillingALaterTweenStopsItInTheSameUpdate) {
  // Declared before the first tween so that its callback can capture the handle by reference. The
  // handle is filled in afterwards, which also makes the killed tween the later one in the update.
  Tween later;
  MoveX(1.0f, 1.0f).OnUpdate([&] { later.Kill(); });
  later = MoveY(1.0f, 1.0f);
  later.OnKill(Note("later.kill")).OnUpdate(Note("later.update"));
  Step(0.5f);
  EXPECT_EQ(y, 0.0f);
  EXPECT_EQ(journal, Journal{"later.kill"});
}

TEST_F(TweenControl, ATweenKillingItselfFromItsUpdateStopsAtOnce) {
  Tween t = MoveX(10.0f, 1.0f).SetEase(Ease::Linear);
  Record(t, "t");
  // Replaces the update callback set by Record, so it has to write the journal entry itself.
  t.OnUpdate([&] {
    journal.push_back("t.update");
    if (x >= 5.0f) t.Kill();
  });
  Step(0.25f);
  Step(2.0f);  // reaches the end, and kills itself in the update
  EXPECT_EQ(Take(), (Journal{"t.start", "t.play", "t.update", "t.update", "t.kill"}));
  // The setter runs before the update callback, so the end value is already in place when the
  // tween kills itself. Step and complete would have come next and are dropped.
  EXPECT_EQ(x, 10.0f);
  EXPECT_FALSE(t.IsComplete());
  Step(1.0f);
  EXPECT_TRUE(journal.empty());
}

TEST_F(TweenControl, ATweenCompletingItselfFromItsUpdateCompletesOnce) {
  Tween t = MoveX(10.0f, 1.0f).SetLoops(-1, LoopType::Restart);
  Record(t, "t");
  t.OnUpdate([&] {
    journal.push_back("t.update");
    // Completes from inside the tween's own update. The number of update entries is left
    // unchecked; what must hold is one complete, one kill, and nothing after the kill.
    t.Kill(true);
  });
  Step(0.25f);
  const Journal entries = Take();
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "t.complete"), 1);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "t.kill"), 1);
  EXPECT_EQ(entries.back(), "t.kill");
  EXPECT_EQ(x, 10.0f);
}

TEST_F(TweenControl, KillAllEndsEveryTweenAndCanCompleteThem) {
  MoveX(10.0f, 1.0f);
  MoveY(10.0f, 1.0f).SetLoops(-1, LoopType::Restart);
  Step(0.5f);
  tweens.NewSequence().Append(MoveX(3.0f, 1.0f));  // not updated yet
  // The sequence counts as one tween, and the move appended to it is not counted separately.
  EXPECT_EQ(tweens.ActiveCount(), 3u);
  tweens.KillAll();
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  const float heldX = x;
  Step(1.0f);
  EXPECT_EQ(x, heldX);

  MoveX(-1.0f, 1.0f);
  MoveY(-2.0f, 1.0f).SetLoops(-1, LoopType::Restart);
  tweens.KillAll(true);
  EXPECT_EQ(x, -1.0f);
  EXPECT_EQ(y, -2.0f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenControl, ActiveCountCountsTweensUntilTheyLeave) {
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  MoveX(1.0f, 1.0f);
  Tween y1 = MoveY(1.0f, 2.0f);
  EXPECT_EQ(tweens.ActiveCount(), 2u) << "counted from creation";
  Step(1.0f);
  EXPECT_EQ(tweens.ActiveCount(), 1u);
  Step(1.0f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenControl, DelayedCallRunsOnceAfterItsDelayOnScaledTime) {
  int calls = 0;
  Tween call = tweens.DelayedCall(0.5f, [&] { ++calls; });
  // The first argument is the scaled clock and the second the unscaled one. The call at the end of
  // this test that uses SetUpdate(true) follows the second, so it fires although scaled time
  // stands still.
  tweens.Update(0.0f, 1.0f);
  EXPECT_EQ(calls, 0) << "time scale 0 holds a scaled delayed call";
  Step(0.4f);
  EXPECT_EQ(calls, 0);
  Step(0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(call.IsActive());
  Step(1.0f);
  EXPECT_EQ(calls, 1);

  tweens.DelayedCall(0.5f, [&] { ++calls; }).SetUpdate(true);
  tweens.Update(0.0f, 0.5f);
  EXPECT_EQ(calls, 2);

  Tween cancelled = tweens.DelayedCall(0.5f, [&] { ++calls; });
  cancelled.Kill();
  Step(1.0f);
  EXPECT_EQ(calls, 2);
}

TEST_F(TweenControl, CallbacksThatHoldTheirOwnHandleDoNotKeepItAlive) {
  std::weak_ptr<tween_detail::TweenCore> state;
  {
    Tween t = MoveX(1.0f, 0.5f);
    // The closure stored in the tween holds a handle to that same tween, a reference cycle. Once
    // the local handle is gone, the state can only be freed if ending the tween releases its
    // closures.
    t.OnComplete([t] { (void)t.IsActive(); });
    state = t.core();
  }
  Step(1.0f);
  EXPECT_TRUE(state.expired()) << "killing a tween drops its closures, which breaks the cycle";
}

TEST(TweenManagerLifetime, HandlesOutliveTheManagerSafelyAndNoCallbackRuns) {
  int calls = 0;
  Tween t;
  {
    TweenManager tweens;
    // Declared after the manager and so destroyed before it. Neither the manager's destructor nor
    // the later calls on the handle may reach the getter or setter, since both refer to this
    // variable.
    float v = 0.0f;
    t = tweens.To<float>([&] { return v; }, [&](float f) { v = f; }, 1.0f, 1.0f).OnKill([&] { ++calls; });
    tweens.Update(0.5f, 0.5f);
  }
  EXPECT_FALSE(t.IsActive());
  t.Kill(true);
  t.Complete();
  EXPECT_EQ(calls, 0);
}

TEST(TweenManagerLifetime, AGetterOrSetterMissingIsReportedAndTheTweenOnlyKeepsTime) {
  TweenManager tweens;
  LogCapture log;
  Tween t = tweens.To<float>(
      nullptr, [](float) {}, 1.0f, 0.5f);
  EXPECT_TRUE(log.Contains("tween: a tween needs both a getter and a setter"));
  // One second outlasts the 0.5 s duration, so the tween completes by time alone, with no value
  // being animated.
  tweens.Update(1.0f, 1.0f);
  EXPECT_TRUE(t.IsComplete());
}

}  // namespace
}  // namespace fc
