// Callbacks that change their own slot while they run: a callback that
// replaces itself, one that kills its tween (which drops every closure)
// and keeps using what it captured, re-entry, a throw, and the cost of a
// call: a callback is called where it lies, never copied.

#include "platform/tween/tween_callback.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tween/tween.h"
#include "platform/tween/tween_test_bed.h"

namespace fc {
namespace {

using Journal = std::vector<std::string>;
using tween_detail::TweenCallback;

class TweenCallbackSlot : public ::testing::Test, public testing::TweenTestBed {};

// Counts the copies made of the closure that captures it.
struct CopyCounter {
  int* copies;
  explicit CopyCounter(int* counter) : copies(counter) {}
  CopyCounter(const CopyCounter& other) : copies(other.copies) { ++*copies; }
  CopyCounter& operator=(const CopyCounter&) = delete;
};

TEST_F(TweenCallbackSlot, ACallbackIsCalledWithoutACopyEvenWithLargeCaptures) {
  int copies = 0;
  const CopyCounter counter(&copies);
  // Far more than the closure storage a std::function keeps inline.
  const std::string padding(64, 'x');
  int updates = 0;
  Tween t = MoveX(1.0f, 1.0f);
  t.OnUpdate([counter, padding, &updates] { updates += padding.size() == 64 ? 1 : 0; });
  const int copiesWhenStored = copies;
  Steps(10, 0.05f);
  EXPECT_EQ(updates, 10);
  EXPECT_EQ(copies, copiesWhenStored) << "an update runs the stored closure, it makes no copy of it";
}

TEST_F(TweenCallbackSlot, AnUpdateThatReplacesItselfRunsToItsEndAndTheReplacementTakesTheNextUpdates) {
  Tween t = MoveX(1.0f, 1.0f);
  const std::string first(40, 'a');  // a capture too large to sit inline
  t.OnUpdate([this, t, first]() mutable {
    t.OnUpdate(Note("second"));
    // Still the first closure, its captures intact, after it was replaced.
    journal.push_back(first.substr(0, 1));
  });
  Step(0.1f);
  EXPECT_EQ(Take(), Journal{"a"});
  Step(0.1f);
  Step(0.1f);
  EXPECT_EQ(Take(), (Journal{"second", "second"}));
}

TEST_F(TweenCallbackSlot, ACompletionThatChainsItselfWorksOnceTwiceAndAfterEachRestart) {
  // A tween kept after its end, whose completion hands over to the next
  // completion each time: the chain must advance by exactly one per end.
  Tween t = MoveX(1.0f, 0.5f).SetAutoKill(false);
  int ends = 0;
  std::function<void()> chain = [&] {
    ++ends;
    journal.push_back("end" + std::to_string(ends));
    t.OnComplete(chain);
  };
  t.OnComplete(chain);
  for (int run = 1; run <= 3; ++run) {
    if (run > 1) t.Restart();
    Steps(3, 0.25f);
    EXPECT_EQ(Take(), Journal{"end" + std::to_string(run)}) << "run " << run;
    EXPECT_TRUE(t.IsComplete());
  }
}

TEST_F(TweenCallbackSlot, AKillFromInsideACallbackKeepsItsCapturesUntilItReturnsThenFreesThem) {
  auto owned = std::make_shared<std::string>("still here");
  std::weak_ptr<std::string> watch = owned;
  Tween t = MoveX(1.0f, 1.0f);
  t.OnUpdate([this, t, watch, owned = std::move(owned)]() mutable {
    t.Kill();  // drops every closure of the tween, this one included
    journal.push_back(*owned);
    journal.push_back(watch.expired() ? "freed" : "alive");
  });
  Step(0.1f);
  EXPECT_EQ(Take(), (Journal{"still here", "alive"}));
  EXPECT_TRUE(watch.expired()) << "the killed tween's closures are freed once the call returned";
  Step(0.1f);
  EXPECT_TRUE(journal.empty());
}

TEST_F(TweenCallbackSlot, ADelayedCallThatKillsItsOwnTweenRunsOnceAndUsesItsCaptures) {
  const std::string label(48, 'd');
  Tween call;
  call = tweens.DelayedCall(0.2f, [this, &call, label] {
    call.Kill();
    journal.push_back(label);
  });
  Steps(5, 0.1f);
  EXPECT_EQ(Take(), Journal{label});
  EXPECT_FALSE(call.IsActive());
}

TEST(TweenCallbackReentry, ACallbackCalledAgainAfterReplacingItselfRunsItsReplacement) {
  TweenCallback slot;
  Journal journal;
  slot = [&] {
    journal.push_back("first");
    slot = [&] { journal.push_back("second"); };
    slot();  // re-entry: the slot now holds the second
    journal.push_back("first again");
  };
  EXPECT_TRUE(slot);
  slot();
  slot();
  EXPECT_EQ(journal, (Journal{"first", "second", "first again", "second"}));
}

TEST(TweenCallbackReentry, ACallbackThatClearsItsSlotLeavesItEmptyOnceItReturns) {
  TweenCallback slot;
  int calls = 0;
  slot = [&] {
    ++calls;
    slot = nullptr;
    EXPECT_FALSE(slot) << "the slot reads as empty from inside the call already";
  };
  slot();
  EXPECT_FALSE(slot);
  slot();
  EXPECT_EQ(calls, 1);
}

TEST(TweenCallbackReentry, AReplacementStoredBeforeAThrowStillTakesOver) {
  TweenCallback slot;
  Journal journal;
  slot = [&] {
    slot = [&] { journal.push_back("replacement"); };
    throw std::runtime_error("callback failed");
  };
  EXPECT_THROW(slot(), std::runtime_error);
  slot();
  EXPECT_EQ(journal, Journal{"replacement"});
}

}  // namespace
}  // namespace fc
