// The pause pair: one subscription per owner however often it subscribes,
// callbacks in subscription order, and a run that stays sound when its
// callbacks subscribe more owners.

#include "game/pause_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fc {
namespace {

TEST(PauseManagerTest, AnOwnerSubscribesOnceHoweverOftenItAsks) {
  PauseManager pauses;
  std::vector<std::string> calls;
  int owners[2];
  for (int use = 0; use < 50; ++use) {
    for (int& owner : owners) {
      const std::string name = &owner == &owners[0] ? "a" : "b";
      pauses.Subscribe(
          &owner, [&calls, name] { calls.push_back(name + " paused"); },
          [&calls, name] { calls.push_back(name + " resumed"); });
    }
  }
  EXPECT_EQ(pauses.size(), 2u);
  EXPECT_TRUE(pauses.IsSubscribed(&owners[1]));
  pauses.Pause();
  pauses.Resume();
  EXPECT_EQ(calls, (std::vector<std::string>{"a paused", "b paused", "a resumed", "b resumed"}));
}

TEST(PauseManagerTest, CallbacksThatSubscribeDuringARunAreCalledFromTheNextRunOn) {
  PauseManager pauses;
  std::vector<int> owners(64);
  int added = 0;
  int later = 0;
  // The first callback subscribes 64 more owners while the list is being run:
  // the list grows (and moves in memory) under the running callback.
  pauses.Subscribe(
      &pauses,
      [&] {
        for (int& owner : owners) {
          pauses.Subscribe(
              &owner, [&later] { ++later; }, [] {});
          ++added;
        }
      },
      [] {});
  pauses.Pause();
  EXPECT_EQ(added, 64);
  EXPECT_EQ(later, 0) << "the new owners wait for the next run";
  EXPECT_EQ(pauses.size(), 65u);

  pauses.Pause();
  EXPECT_EQ(later, 64);
  EXPECT_EQ(pauses.size(), 65u) << "the second run subscribes nobody new";
}

}  // namespace
}  // namespace fc
