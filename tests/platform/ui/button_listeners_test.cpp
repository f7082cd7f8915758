// A button's click listeners: added, removed, and changed while they run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/ui/button.h"

namespace fc {
namespace {

using Calls = std::vector<std::string>;

// Exercises ButtonClickedEvent on its own, without a button or a scene. Add registers a listener
// that appends its label to calls_, so after Invoke the vector shows which listeners ran and in
// what order. Some tests change the event from inside a listener: the running Invoke keeps to the
// listeners it began with, and the change shows from the next one.
class ButtonListenersTest : public ::testing::Test {
 protected:
  ButtonClickedEvent::ListenerId Add(const std::string& label) {
    return event_.AddListener([this, label] { calls_.push_back(label); });
  }

  ButtonClickedEvent event_;
  Calls calls_;
};

TEST_F(ButtonListenersTest, ListenersRunInTheOrderTheyWereAddedOnEveryInvoke) {
  Add("a");
  Add("b");
  Add("c");
  EXPECT_EQ(event_.listenerCount(), 3u);
  event_.Invoke();
  event_.Invoke();
  EXPECT_EQ(calls_, (Calls{"a", "b", "c", "a", "b", "c"}));
}

TEST_F(ButtonListenersTest, RemoveListenerTakesOutOnlyThatOne) {
  Add("a");
  const auto b = Add("b");
  Add("c");
  EXPECT_TRUE(event_.RemoveListener(b));
  EXPECT_FALSE(event_.RemoveListener(b)) << "already gone";
  // Ids handed out for real listeners are therefore never 0, and 0 can stand for none.
  EXPECT_FALSE(event_.RemoveListener(0)) << "0 names no listener";
  EXPECT_EQ(event_.listenerCount(), 2u);
  event_.Invoke();
  EXPECT_EQ(calls_, (Calls{"a", "c"}));
}

TEST_F(ButtonListenersTest, RemoveAllListenersLeavesNoneAndNewOnesCanBeAdded) {
  Add("old1");
  Add("old2");
  event_.RemoveAllListeners();
  EXPECT_EQ(event_.listenerCount(), 0u);
  event_.Invoke();
  EXPECT_TRUE(calls_.empty());
  Add("new");
  event_.Invoke();
  EXPECT_EQ(calls_, (Calls{"new"}));
}

TEST_F(ButtonListenersTest, AnEmptyListenerIsRefusedWithALoggedError) {
  LogCapture log;
  // The refusal returns 0, the id that names no listener.
  EXPECT_EQ(event_.AddListener(nullptr), 0u);
  EXPECT_EQ(event_.listenerCount(), 0u);
  EXPECT_EQ(log.Count("empty listener"), 1u);
  event_.Invoke();
}

TEST_F(ButtonListenersTest, ChangesMadeByAListenerTakeEffectFromTheNextInvoke) {
  // Captured by reference because the id is known only once the second listener has been added; it
  // must be set before Invoke.
  ButtonClickedEvent::ListenerId second = 0;
  event_.AddListener([this, &second] {
    calls_.push_back("refill");
    event_.RemoveListener(second);
    Add("added");
  });
  second = Add("second");

  event_.Invoke();
  EXPECT_EQ(calls_, (Calls{"refill", "second"})) << "this Invoke runs the listeners it began with";
  calls_.clear();
  event_.Invoke();
  // The first listener adds another "added" during this run as well, which again has to wait for
  // the next Invoke.
  EXPECT_EQ(calls_, (Calls{"refill", "added"}));
}

TEST_F(ButtonListenersTest, AListenerMayRemoveEveryListenerIncludingItself) {
  event_.AddListener([this] {
    // Removes the function that is running at this moment. It goes on to record its label, so its
    // captures must stay valid until it returns.
    event_.RemoveAllListeners();
    calls_.push_back("first");
  });
  Add("second");
  event_.Invoke();
  EXPECT_EQ(calls_, (Calls{"first", "second"}));
  EXPECT_EQ(event_.listenerCount(), 0u);
  event_.Invoke();
  EXPECT_EQ(calls_.size(), 2u);
}

}  // namespace
}  // namespace fc
