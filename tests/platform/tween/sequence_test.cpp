// Sequences: where children sit on the timeline, callbacks on it, loops of
// the whole, nesting, killing, and building mistakes.

#include "platform/tween/sequence.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_test_bed.h"

namespace fc {
namespace {

using Journal = std::vector<std::string>;

class SequenceTest : public ::testing::Test, public testing::TweenTestBed {
 protected:
  // A linear curve makes the value at a given time plain proportion, which the expected numbers in
  // these tests rely on.
  Tween LinearX(float end, float duration) { return MoveX(end, duration).SetEase(Ease::Linear); }
  Tween LinearY(float end, float duration) { return MoveY(end, duration).SetEase(Ease::Linear); }
};

TEST_F(SequenceTest, AppendedTweensPlayOneAfterAnotherFromWhereTheLastEnded) {
  Sequence s = tweens.NewSequence();
  // Both tweens are created while x is 0, yet the second must take its start value when its turn
  // comes. At 1.5 seconds x is then 1 + 0.5 * (3 - 1) = 2.
  s.Append(LinearX(1.0f, 1.0f)).Append(LinearX(3.0f, 1.0f));
  EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
  Step(0.5f);
  EXPECT_NEAR(x, 0.5f, 1e-5f);
  Step(1.0f);
  EXPECT_NEAR(x, 2.0f, 1e-5f) << "the second move starts from 1, where the first one left x";
  Step(1.0f);
  EXPECT_EQ(x, 3.0f);
  EXPECT_TRUE(s.IsComplete());
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, InsertPlacesATweenAtAnyTimeAndStretchesTheEnd) {
  Sequence s = tweens.NewSequence();
  // The inserted move runs from 0.5 to 2.5 and so sets the new end. At 1.0 it has played 0.5 of
  // its 2 seconds, a quarter of the way to 2.
  s.Append(LinearX(1.0f, 1.0f)).Insert(0.5f, LinearY(2.0f, 2.0f));
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
  Step(0.5f);
  EXPECT_EQ(y, 0.0f);
  Step(0.5f);
  EXPECT_EQ(x, 1.0f);
  EXPECT_NEAR(y, 0.5f, 1e-5f);
  Step(1.5f);
  EXPECT_EQ(y, 2.0f);
  EXPECT_TRUE(s.IsComplete());
}

TEST_F(SequenceTest, AppendGoesAfterEverythingIncludingInsertedTweens) {
  Sequence s = tweens.NewSequence();
  // The append lands at 2.0, the end of the inserted move, so at 2.5 x is half-way.
  s.Insert(0.0f, LinearY(1.0f, 2.0f)).Append(LinearX(1.0f, 1.0f));
  EXPECT_FLOAT_EQ(s.Duration(), 3.0f);
  Step(2.5f);
  EXPECT_NEAR(x, 0.5f, 1e-5f);
}

TEST_F(SequenceTest, JoinStartsWithWhatWasAddedLast) {
  Sequence s = tweens.NewSequence();
  // The last addition starts at 1.0, so the joined move covers 1.0 to 3.0. At 1.5 it has played a
  // quarter of its length and y is 1.
  s.Append(LinearX(1.0f, 1.0f)).Append(LinearX(2.0f, 1.0f)).Join(LinearY(4.0f, 2.0f));
  EXPECT_FLOAT_EQ(s.Duration(), 3.0f);
  Step(1.0f);
  EXPECT_EQ(y, 0.0f);
  Step(0.5f);
  EXPECT_NEAR(x, 1.5f, 1e-5f);
  EXPECT_NEAR(y, 1.0f, 1e-5f);

  Sequence empty = tweens.NewSequence();
  empty.Join(LinearX(9.0f, 1.0f));
  EXPECT_FLOAT_EQ(empty.Duration(), 1.0f) << "joining an empty sequence starts at 0";
}

TEST_F(SequenceTest, IntervalsLeaveGapsAndCountTowardsTheDuration) {
  Sequence s = tweens.NewSequence();
  // Timeline: move from 0 to 1, gap until 1.5, move back until 2.5, trailing gap until 3.5. The
  // steps below stop at 1.25, 2.0, 3.0 and 3.5.
  s.Append(LinearX(1.0f, 1.0f)).AppendInterval(0.5f).Append(LinearX(0.0f, 1.0f)).AppendInterval(1.0f);
  s.OnComplete(Note("complete"));
  EXPECT_FLOAT_EQ(s.Duration(), 3.5f);
  Step(1.25f);
  EXPECT_EQ(x, 1.0f);
  Step(0.75f);
  EXPECT_NEAR(x, 0.5f, 1e-5f);
  Step(1.0f);
  EXPECT_EQ(x, 0.0f);
  EXPECT_TRUE(journal.empty()) << "the trailing interval is still running";
  Step(0.5f);
  EXPECT_EQ(journal, Journal{"complete"});
}

TEST_F(SequenceTest, CallbacksFireWhenThePlayheadReachesTheirTime) {
  Sequence s = tweens.NewSequence();
  int frame = 0;
  std::vector<std::pair<std::string, int>> calls;
  // The returned callback outlives the parameter, so name is captured by value; frame and calls
  // are captured by reference, so that the frame is read when the callback fires.
  const auto at = [&](const std::string& name) { return [&, name] { calls.emplace_back(name, frame); }; };
  s.AppendCallback(at("first"));  // 0
  s.Append(LinearX(1.0f, 1.0f));
  s.AppendCallback(at("end of move"));  // 1
  // Added after the callback at 1 but placed before it: time decides the order, not the order of
  // adding. The playhead passes 0.5 in frame 3, which goes from 0.4 to 0.6.
  s.InsertCallback(0.5f, at("half"));
  s.AppendInterval(1.0f);
  s.AppendCallback(at("last"));  // 2
  for (frame = 1; frame <= 12; ++frame) Step(0.2f);
  // Frame n ends at 0.2 n seconds.
  EXPECT_EQ(calls,
            (std::vector<std::pair<std::string, int>>{{"first", 1}, {"half", 3}, {"end of move", 5}, {"last", 10}}));
}

TEST_F(SequenceTest, ALongStepPlaysEveryChildToItsEndInOrder) {
  Sequence s = tweens.NewSequence();
  Tween a = LinearX(1.0f, 1.0f);
  Tween b = LinearX(5.0f, 1.0f);
  Tween c = LinearY(2.0f, 0.5f);
  Record(a, "a");
  Record(b, "b");
  // The append positions are a at 0, the callback at 1 and b from 1 to 2; c runs from 3.0 to 3.5,
  // after a gap.
  s.Append(a).AppendCallback(Note("callback")).Append(b).Insert(3.0f, c);
  Step(100.0f);
  EXPECT_EQ(x, 5.0f);
  EXPECT_EQ(y, 2.0f);
  // The children finish one by one within the single step, while their kill callbacks wait until
  // the sequence itself ends.
  EXPECT_EQ(Take(), (Journal{"a.start", "a.play", "a.update", "a.step", "a.complete", "callback", "b.start", "b.play",
                             "b.update", "b.step", "b.complete", "a.kill", "b.kill"}));
}

TEST_F(SequenceTest, ATweenInASequenceBelongsToItAndIgnoresItsOwnControls) {
  // SetUpdate(true) puts a free tween on the unscaled clock; inside the sequence this setting must
  // have no effect.
  Tween move = LinearX(10.0f, 1.0f).SetUpdate(true);
  Sequence s = tweens.NewSequence();
  s.Append(move);
  EXPECT_EQ(tweens.ActiveCount(), 1u) << "the sequence counts once, its child not at all";
  s.Pause();
  // The first argument is the scaled time step and the second the unscaled one, so this would move
  // a tween that still ran on its own unscaled clock.
  tweens.Update(0.0f, 0.5f);
  Step(0.5f);
  EXPECT_EQ(x, 0.0f) << "the child neither plays on its own nor on its own clock";
  s.Play();
  // These calls on the child's handle are ignored; if either took effect, x would not reach 5 in
  // the next step.
  move.Pause();
  move.Kill();
  Step(0.5f);
  EXPECT_NEAR(x, 5.0f, 1e-5f);
  EXPECT_TRUE(move.IsActive());
}

TEST_F(SequenceTest, RestartLoopsRewindTheChildrenAndReplayTheirCallbacks) {
  Sequence s = tweens.NewSequence();
  s.Append(LinearX(1.0f, 1.0f)).Append(LinearX(2.0f, 1.0f)).InsertCallback(0.5f, Note("half"));
  s.SetLoops(2, LoopType::Restart).OnStepComplete(Note("step")).OnComplete(Note("complete"));
  // Stops exactly at the end of the first cycle: x keeps its end value of 2 and the rewind shows
  // in the next step.
  Step(2.0f);
  EXPECT_EQ(x, 2.0f);
  Step(0.25f);
  EXPECT_NEAR(x, 0.25f, 1e-5f) << "the second cycle starts again from the first move's start";
  Step(1.25f);  // 3.5: half into the second move, which starts from 1 again
  EXPECT_NEAR(x, 1.5f, 1e-5f);
  Step(1.0f);
  EXPECT_EQ(x, 2.0f);
  // The callback at 0.5 fires again in the second cycle, and the last step callback comes before
  // complete.
  EXPECT_EQ(journal, (Journal{"half", "step", "half", "step", "complete"}));
}

TEST_F(SequenceTest, EndlessYoyoPulsesForwardAndBack) {
  Vec3 scale{1, 1, 1};
  Sequence pulse = tweens.NewSequence();
  pulse.Append(tweens.To<Vec3>([&] { return scale; }, [&](Vec3 v) { scale = v; }, Vec3{1.5f, 1.5f, 1.5f}, 0.5f)
                   .SetEase(Ease::Linear));
  pulse.SetLoops(-1, LoopType::Yoyo);
  int steps = 0;
  pulse.OnStepComplete([&] { ++steps; });
  // One pass lasts 0.5 seconds. At 10.25 twenty passes are done, which also gives the 20 step
  // callbacks, and the next one runs forward: 0.25 seconds in, the scale is 1.25.
  const struct {
    float at;
    float scale;
  } expected[] = {{0.25f, 1.25f}, {0.5f, 1.5f}, {0.75f, 1.25f}, {1.0f, 1.0f}, {1.25f, 1.25f}, {10.25f, 1.25f}};
  float now = 0.0f;
  for (const auto& e : expected) {
    // Step takes a length, not a point in time, hence the difference from the previous row.
    Step(e.at - now);
    now = e.at;
    EXPECT_NEAR(scale.x, e.scale, 1e-4f) << "at " << e.at;
  }
  EXPECT_EQ(steps, 20);
  EXPECT_TRUE(pulse.IsPlaying());
  pulse.Kill();
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, YoyoFiresTimelineCallbacksOnceInEveryForwardPass) {
  Sequence s = tweens.NewSequence();
  s.AppendCallback(Note("start")).Append(LinearX(1.0f, 1.0f)).InsertCallback(0.5f, Note("half"));
  // Three passes run forward, back and forward. The pass back is silent, so the journal holds two
  // rounds, and x ends at 1 because the last pass runs forward.
  s.AppendCallback(Note("end")).SetLoops(3, LoopType::Yoyo);
  Steps(30, 0.1f);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(journal, (Journal{"start", "half", "end", "start", "half", "end"}));
}

TEST_F(SequenceTest, YoyoPlaysChildrenBackInReverseOrder) {
  x = 0.0f;
  Sequence s = tweens.NewSequence();
  s.Append(LinearX(1.0f, 1.0f)).Append(LinearX(3.0f, 1.0f)).SetLoops(2, LoopType::Yoyo);
  // Time 2.5 is 0.5 into the pass back, timeline position 1.5, where x is 1 + 0.5 * 2 = 2. Time
  // 3.5 is position 0.5 in the first move.
  Step(2.5f);  // backwards, half-way through the second move
  EXPECT_NEAR(x, 2.0f, 1e-5f);
  Step(1.0f);  // backwards, half-way through the first move
  EXPECT_NEAR(x, 0.5f, 1e-5f);
  Step(0.5f);
  EXPECT_EQ(x, 0.0f);
  EXPECT_TRUE(s.IsComplete());
}

TEST_F(SequenceTest, NestedSequencesPlayAsOneChild) {
  Sequence inner = tweens.NewSequence();
  inner.Append(LinearY(1.0f, 1.0f)).AppendCallback(Note("inner.callback")).OnComplete(Note("inner.complete"));
  inner.SetLoops(2, LoopType::Restart).OnStepComplete(Note("inner.step"));
  Sequence outer = tweens.NewSequence();
  outer.Append(LinearX(1.0f, 1.0f)).Append(inner).Append(LinearX(0.0f, 1.0f)).OnComplete(Note("outer.complete"));
  // The inner sequence counts with both its loops: 1 + 2 * 1 + 1 = 4.
  EXPECT_FLOAT_EQ(outer.Duration(), 4.0f);
  EXPECT_EQ(tweens.ActiveCount(), 1u);
  Step(1.5f);
  EXPECT_EQ(x, 1.0f);
  EXPECT_NEAR(y, 0.5f, 1e-5f);
  Step(1.0f);  // 2.5: inner's second cycle
  EXPECT_NEAR(y, 0.5f, 1e-5f);
  // Take also empties the journal, so the next check sees just what was noted after this one.
  EXPECT_EQ(Take(), (Journal{"inner.callback", "inner.step"}));
  Step(1.0f);  // 3.5: last move
  EXPECT_EQ(y, 1.0f);
  EXPECT_NEAR(x, 0.5f, 1e-5f);
  EXPECT_EQ(Take(), (Journal{"inner.callback", "inner.step", "inner.complete"}));
  Step(0.5f);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(Take(), Journal{"outer.complete"});
}

TEST_F(SequenceTest, AnEndlessChildPlaysOneCycleInsideASequence) {
  Sequence s = tweens.NewSequence();
  // An endless child would leave no end for the following append, so it takes the length of one
  // cycle, 1 second, and the second move starts there.
  s.Append(LinearX(1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo)).Append(LinearY(1.0f, 1.0f));
  EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
  Step(3.0f);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 1.0f);
  EXPECT_TRUE(s.IsComplete());
}

TEST_F(SequenceTest, ACurveOnTheSequenceReshapesItsWholeTimeline) {
  Sequence s = tweens.NewSequence();
  s.Append(LinearX(1.0f, 1.0f)).Append(LinearX(2.0f, 1.0f));
  Step(0.5f);
  EXPECT_NEAR(x, 0.5f, 1e-5f) << "sequences play their timeline linearly by default";

  // The first sequence left x at 0.5. Resetting it here and killing s before the next step gives
  // the eased one a start at 0 with no second writer to x.
  x = 0.0f;
  Sequence eased = tweens.NewSequence();
  eased.Append(LinearX(1.0f, 1.0f)).Append(LinearX(2.0f, 1.0f)).SetEase(Ease::InQuad);
  s.Kill();
  // InQuad(0.5) is 0.25, and a quarter of the 2 second timeline is 0.5, half-way through the first
  // move.
  Step(1.0f);  // half-way in time, a quarter of the way along the timeline
  EXPECT_NEAR(x, 0.5f, 1e-5f);
}

TEST_F(SequenceTest, DelayOfASequenceAndOfItsChildren) {
  Sequence s = tweens.NewSequence();
  s.Append(LinearX(1.0f, 1.0f).SetDelay(0.5f)).SetDelay(1.0f).OnStart(Note("start"));
  // The child's 0.5 and its 1 second move count; the sequence's own delay of 1 does not.
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f) << "a child's delay is part of its place on the timeline";
  Step(0.75f);
  EXPECT_TRUE(journal.empty());
  Step(0.5f);  // 0.25 into the sequence: still in the child's delay
  EXPECT_EQ(journal, Journal{"start"});
  EXPECT_EQ(x, 0.0f);
  // Total time 2.0: less the sequence's delay it is 1.0, and less the child's delay 0.5 of its
  // move.
  Step(0.75f);
  EXPECT_NEAR(x, 0.5f, 1e-5f);
}

TEST_F(SequenceTest, AtTimeScaleZeroOnlyAnUnscaledSequenceMoves) {
  Sequence scaled = tweens.NewSequence();
  scaled.Append(LinearX(1.0f, 1.0f));
  Sequence unscaled = tweens.NewSequence();
  unscaled.Append(LinearY(1.0f, 1.0f)).SetUpdate(true);
  // Passes no scaled time and 0.5 unscaled seconds, as a frame at time scale 0 would.
  tweens.Update(0.0f, 0.5f);
  EXPECT_EQ(x, 0.0f);
  EXPECT_NEAR(y, 0.5f, 1e-5f);
}

TEST_F(SequenceTest, KillingASequenceKillsItsChildrenWhereTheyAre) {
  Sequence s = tweens.NewSequence();
  Tween a = LinearX(1.0f, 1.0f);
  Tween b = LinearY(1.0f, 1.0f);
  a.OnKill(Note("a.kill"));
  b.OnKill(Note("b.kill")).OnStart(Note("b.start"));
  s.Append(a).Append(b).OnComplete(Note("s.complete")).OnKill(Note("s.kill"));
  Step(0.5f);
  s.Kill();
  // Children are killed before their sequence. The second move gets its kill callback although it
  // never started, and no complete callback runs.
  EXPECT_EQ(journal, (Journal{"a.kill", "b.kill", "s.kill"}));
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(b.IsActive());
  Step(2.0f);
  EXPECT_NEAR(x, 0.5f, 1e-5f);
  EXPECT_EQ(y, 0.0f);
}

TEST_F(SequenceTest, KillingWithCompleteRunsEveryChildToItsEndFirst) {
  Sequence s = tweens.NewSequence();
  s.Append(LinearX(1.0f, 1.0f)).Append(LinearY(1.0f, 1.0f)).AppendCallback(Note("callback"));
  s.OnComplete(Note("s.complete")).OnKill(Note("s.kill"));
  Step(0.5f);
  s.Kill(true);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 1.0f);
  // The rest of the timeline, its callback included, plays out before the sequence completes, and
  // the kill callback comes last.
  EXPECT_EQ(journal, (Journal{"callback", "s.complete", "s.kill"}));
}

TEST_F(SequenceTest, ACallbackOnTheTimelineCanKillItsOwnSequence) {
  Sequence s = tweens.NewSequence();
  // The callback and the second move share time 0.5, and the callback was added first. The step to
  // 0.75 reaches both, so the sequence must notice its own end in the middle of a step.
  s.Append(LinearX(1.0f, 1.0f)).InsertCallback(0.5f, [&] { s.Kill(); }).Insert(0.5f, LinearY(1.0f, 1.0f));
  s.AppendCallback(Note("never")).OnKill(Note("s.kill")).OnComplete(Note("s.complete"));
  Step(0.75f);
  EXPECT_EQ(journal, Journal{"s.kill"});
  EXPECT_EQ(y, 0.0f) << "children after the callback are not moved once the sequence is dead";
  Step(1.0f);
  EXPECT_EQ(journal, Journal{"s.kill"});
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, AChildCompletingItsSequenceFromItsCallbackEndsItCleanly) {
  Sequence s = tweens.NewSequence();
  Tween first = LinearX(1.0f, 1.0f);
  // Runs while the sequence is still inside its step, at time 1.0 of 1.5. The nested call plays
  // the rest to its end, and the outer step must not complete or kill the sequence a second time.
  first.OnComplete([&] { s.Kill(true); });
  s.Append(first).Append(LinearY(1.0f, 1.0f)).OnComplete(Note("s.complete")).OnKill(Note("s.kill"));
  Step(1.5f);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 1.0f);
  EXPECT_EQ(journal, (Journal{"s.complete", "s.kill"}));
}

TEST_F(SequenceTest, ASequenceOfOnlyCallbacksCompletesAtTheFirstUpdate) {
  Sequence s = tweens.NewSequence();
  // Both callbacks sit at time 0, so they fire in the order they were added.
  s.AppendCallback(Note("a")).InsertCallback(0.0f, Note("b")).OnComplete(Note("complete"));
  EXPECT_EQ(s.Duration(), 0.0f);
  Step(0.01f);
  EXPECT_EQ(journal, (Journal{"a", "b", "complete"}));
}

TEST_F(SequenceTest, UpdateAndStartCallbacksOfTheSequenceItself) {
  Sequence s = tweens.NewSequence();
  s.Append(LinearX(1.0f, 1.0f));
  Record(s, "s");
  Step(0.5f);
  Step(0.5f);
  // Start and play come once, update at both steps; the second step also ends the only cycle,
  // hence step before complete.
  EXPECT_EQ(Take(), (Journal{"s.start", "s.play", "s.update", "s.update", "s.step", "s.complete", "s.kill"}));
}

TEST_F(SequenceTest, PauseAndPlayHoldTheWholeTimeline) {
  Sequence s = tweens.NewSequence();
  s.Append(LinearX(1.0f, 1.0f)).AppendCallback(Note("callback"));
  Step(0.5f);
  s.Pause();
  // Five seconds pass, far beyond the sequence's end, so a timeline that ran on would show in x
  // and in the journal.
  Steps(5, 1.0f);
  EXPECT_NEAR(x, 0.5f, 1e-5f);
  EXPECT_TRUE(journal.empty());
  s.Play();
  Step(0.5f);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(journal, Journal{"callback"});
}

TEST_F(SequenceTest, WaitingForASequenceSeesItThroughTheTweenHandle) {
  Sequence s = tweens.NewSequence();
  s.Append(LinearX(1.0f, 1.0f));
  // Turning the sequence into a plain tween handle keeps it tied to the same sequence, so it sees
  // the end reached later.
  const Tween asTween = s;
  EXPECT_FALSE(TweenFinished(s));
  Step(1.0f);
  EXPECT_TRUE(TweenFinished(asTween));
}

TEST_F(SequenceTest, BadAdditionsAreRefusedWithAnErrorLine) {
  struct Case {
    const char* name;
    // A std::function, since some cases capture the fixture to create tweens or to step.
    std::function<void(Sequence&)> add;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"empty handle", [](Sequence& s) { s.Append(Tween{}); }, "cannot add an empty tween handle"},
      {"killed tween",
       [&](Sequence& s) {
         Tween t = MoveX(1.0f, 1.0f);
         t.Kill();
         s.Append(t);
       },
       "cannot add a tween that was killed"},
      {"tween of another sequence",
       [&](Sequence& s) {
         Tween t = MoveX(1.0f, 1.0f);
         // The temporary handle is gone after this line, but the tween still belongs to the
         // sequence it was added to.
         tweens.NewSequence().Append(t);
         s.Join(t);
       },
       "cannot add a tween that already belongs to a sequence"},
      {"itself", [](Sequence& s) { s.Append(s); }, "cannot add a sequence into itself"},
      {"its own parent",
       [&](Sequence& s) {
         Sequence parent = tweens.NewSequence();
         // Makes s a child of parent, so the next line would close a circle in which each contains
         // the other.
         parent.Append(s);
         s.Append(parent);
       },
       "cannot add a sequence into itself"},
      {"playing tween",
       [&](Sequence& s) {
         Tween t = MoveX(1.0f, 1.0f);
         s.Pause();  // an empty sequence would complete in the step
         Step(0.1f);
         s.Insert(0.0f, t);
       },
       "cannot add a tween that has already started playing"},
      {"to a playing sequence",
       [&](Sequence& s) {
         // Gives the sequence a length, so that after the step of 0.1 it is still playing and not
         // complete.
         s.AppendInterval(1.0f);
         Step(0.1f);
         s.AppendCallback([] {});
       },
       "cannot add to a sequence that has already started playing"},
      {"negative time", [](Sequence& s) { s.InsertCallback(-1.0f, [] {}); }, "callback time must be a finite number"},
  };
  for (const Case& c : cases) {
    Sequence s = tweens.NewSequence();
    // A fresh capture for each case keeps the count of one error line free of earlier cases.
    LogCapture log;
    c.add(s);
    EXPECT_TRUE(log.Contains(std::string("tween sequence: ") + c.error)) << c.name;
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.name;
    // Clears tweens and parent sequences left over by the case, which would otherwise play on when
    // a later case steps.
    tweens.KillAll();
  }
}

TEST_F(SequenceTest, AddingToAKilledSequenceIsQuietlyIgnored) {
  Sequence s = tweens.NewSequence();
  s.Kill();
  LogCapture log;
  s.Append(MoveX(1.0f, 1.0f)).AppendInterval(1.0f).AppendCallback(Note("never"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  EXPECT_EQ(s.Duration(), 0.0f);
  Step(1.0f);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(x, 1.0f) << "the refused tween plays on its own: the sequence never took it";
}

// The calls on a handle without a sequence do nothing and still return something to chain on. It
// also counts as finished, so a wait on it would not hang.
TEST_F(SequenceTest, AnEmptySequenceHandleAcceptsEveryCall) {
  Sequence none;
  none.Append(MoveX(1.0f, 1.0f)).AppendInterval(1.0f).AppendCallback(Note("never")).SetLoops(-1);
  none.Kill(true);
  EXPECT_FALSE(none.IsValid());
  EXPECT_TRUE(TweenFinished(none));
}

}  // namespace
}  // namespace fc
