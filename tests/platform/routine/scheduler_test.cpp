// Scheduled routines: handles, killing (also from inside a step), order of
// resumption and the count of running routines.

#include "platform/routine/scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/routine/routine_probes.h"

namespace fc {
namespace {

using fc::testing::EndFlag;
using fc::testing::Frames;
using fc::testing::NoteEveryFrame;
using fc::testing::WaitForeverThenFlag;

constexpr float kFrame = 0.01f;

class SchedulerTest : public ::testing::Test {
 protected:
  RoutineScheduler& routines() { return scene_.routines(); }
  const Time& time() { return scene_.time(); }

  Frames frames_;
  Frames otherFrames_;
  Scene scene_;
};

TEST_F(SchedulerTest, RunReturnsAHandleThatKillStops) {
  const RoutineHandle handle = routines().Run(NoteEveryFrame(frames_, time()));
  ASSERT_TRUE(handle.valid());
  EXPECT_TRUE(routines().IsRunning(handle));
  EXPECT_EQ(routines().runningCount(), 1u);
  scene_.Step(kFrame);

  routines().Kill(handle);
  EXPECT_FALSE(routines().IsRunning(handle));
  EXPECT_EQ(routines().runningCount(), 0u);
  scene_.Step(kFrame);
  scene_.Step(kFrame);
  EXPECT_EQ(frames_, (Frames{0, 1})) << "no steps after the kill";

  routines().Kill(handle);  // killing again, or an empty handle, is harmless
  routines().Kill(RoutineHandle{});
  EXPECT_FALSE(routines().IsRunning(RoutineHandle{}));
}

// Every handle answers for its own routine alone, among many started and
// ended in any order: the first, the last, every other one, all of them,
// and again for routines started after those ended.
TEST_F(SchedulerTest, EachHandleFollowsItsOwnRoutineAmongManyStartedAndEnded) {
  const struct {
    const char* name;
    std::vector<size_t> killed;
  } cases[] = {
      {"none", {}},
      {"the first", {0}},
      {"the last", {7}},
      {"every other one", {1, 3, 5, 7}},
      {"all, last first", {7, 6, 5, 4, 3, 2, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    RoutineScheduler& scheduler = scene.routines();
    std::vector<Frames> frames(16);
    std::vector<RoutineHandle> handles;
    // A second and a third round of routines, started after the first
    // round's ended, must not answer for the old handles.
    for (int round = 0; round < 2; ++round) {
      const size_t first = handles.size();
      for (size_t i = 0; i < 8; ++i) handles.push_back(scheduler.Run(NoteEveryFrame(frames[first + i], scene.time())));
      for (const size_t k : c.killed) scheduler.Kill(handles[first + k]);
      scene.Step(kFrame);
      for (size_t i = 0; i < 8; ++i) {
        const bool killed = std::find(c.killed.begin(), c.killed.end(), i) != c.killed.end();
        SCOPED_TRACE(first + i);
        EXPECT_EQ(scheduler.IsRunning(handles[first + i]), !killed);
        EXPECT_EQ(frames[first + i].size(), killed ? 1u : 2u);
      }
    }
    for (const RoutineHandle h : handles) scheduler.Kill(h);
    EXPECT_EQ(scheduler.runningCount(), 0u);
  }
}

// Ends at its first step; sets *ended when its frame is torn down.
Routine EndAtOnceThenFlag(bool& ended) {
  EndFlag flag(&ended);
  co_return;
}

// Starts a routine that ends at once, from inside its own first step.
Routine StartOneThatEndsAtOnce(RoutineScheduler& scheduler, bool& innerEnded) {
  scheduler.Run(EndAtOnceThenFlag(innerEnded));
  for (;;) co_await NextFrame{};
}

TEST_F(SchedulerTest, ARoutineThatEndsInItsFirstStepIsTornDownAtOnce) {
  bool ended = false;
  const RoutineHandle handle = routines().Run(EndAtOnceThenFlag(ended));
  EXPECT_TRUE(ended);
  EXPECT_FALSE(routines().IsRunning(handle));

  bool innerEnded = false;
  const RoutineHandle outer = routines().Run(StartOneThatEndsAtOnce(routines(), innerEnded));
  EXPECT_TRUE(innerEnded) << "started inside another's first step, it is gone once that step returns";
  EXPECT_TRUE(routines().IsRunning(outer));
  EXPECT_EQ(routines().runningCount(), 1u);
}

TEST_F(SchedulerTest, KillingTearsTheRoutineDownAtOnceOutsideATick) {
  bool ended = false;
  const RoutineHandle handle = routines().Run(WaitForeverThenFlag(ended));
  EXPECT_FALSE(ended);
  routines().Kill(handle);
  EXPECT_TRUE(ended);
}

TEST_F(SchedulerTest, HandlesAreDistinctAndKillOnlyTheirOwnRoutine) {
  const RoutineHandle a = routines().Run(NoteEveryFrame(frames_, time()));
  const RoutineHandle b = routines().Run(NoteEveryFrame(otherFrames_, time()));
  EXPECT_NE(a, b);
  routines().Kill(a);
  EXPECT_TRUE(routines().IsRunning(b));
  scene_.Step(kFrame);
  EXPECT_EQ(frames_, (Frames{0}));
  EXPECT_EQ(otherFrames_, (Frames{0, 1}));
}

// Appends its name to a shared list at every step.
Routine NoteName(std::vector<std::string>& order, std::string name) {
  for (;;) {
    order.push_back(name);
    co_await NextFrame{};
  }
}

TEST_F(SchedulerTest, RoutinesResumeInTheOrderTheyWereStarted) {
  std::vector<std::string> order;
  for (const char* name : {"c", "a", "b"}) routines().Run(NoteName(order, name));
  order.clear();
  scene_.Step(kFrame);
  scene_.Step(kFrame);
  EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "b", "c", "a", "b"}));
}

// Notes its name at its first step and at one more, then ends.
Routine NoteNameTwice(std::vector<std::string>& order, std::string name) {
  order.push_back(name);
  co_await NextFrame{};
  order.push_back(name);
}

TEST_F(SchedulerTest, RoutinesKeepTheirOrderWhenOthersBetweenThemEnd) {
  std::vector<std::string> order;
  std::vector<RoutineHandle> handles;
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) handles.push_back(routines().Run(NoteName(order, name)));
  routines().Run(NoteNameTwice(order, "short"));
  routines().Kill(handles[1]);
  routines().Kill(handles[3]);
  order.clear();
  scene_.Step(kFrame);  // "short" ends in this tick, after its second note
  routines().Kill(handles[4]);
  routines().Run(NoteName(order, "g"));
  scene_.Step(kFrame);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "c", "e", "f", "short", "g", "a", "c", "f", "g"}));
  EXPECT_EQ(routines().runningCount(), 4u);
}

// At its first tick, kills the routine behind the handle and notes its own
// steps.
Routine KillAtFirstTick(Frames& frames, const Time& time, const RoutineHandle& victim, RoutineScheduler& scheduler) {
  frames.push_back(time.frameCount());
  co_await NextFrame{};
  scheduler.Kill(victim);
  for (;;) {
    frames.push_back(time.frameCount());
    co_await NextFrame{};
  }
}

TEST_F(SchedulerTest, ARoutineCanKillAnotherFromInsideItsStep) {
  for (const bool victimStartedFirst : {false, true}) {
    SCOPED_TRACE(victimStartedFirst ? "victim already stepped in this tick" : "victim still due in this tick");
    Frames killerFrames;
    Frames victimFrames;
    Scene scene;
    RoutineHandle victim;
    RoutineHandle killer;
    if (victimStartedFirst) {
      victim = scene.routines().Run(NoteEveryFrame(victimFrames, scene.time()));
      killer = scene.routines().Run(KillAtFirstTick(killerFrames, scene.time(), victim, scene.routines()));
    } else {
      killer = scene.routines().Run(KillAtFirstTick(killerFrames, scene.time(), victim, scene.routines()));
      victim = scene.routines().Run(NoteEveryFrame(victimFrames, scene.time()));
    }
    scene.Step(kFrame);
    EXPECT_FALSE(scene.routines().IsRunning(victim));
    EXPECT_TRUE(scene.routines().IsRunning(killer));
    scene.Step(kFrame);
    EXPECT_EQ(killerFrames, (Frames{0, 1, 2}));
    EXPECT_EQ(victimFrames, victimStartedFirst ? (Frames{0, 1}) : (Frames{0}));
    EXPECT_EQ(scene.routines().runningCount(), 1u);
  }
}

// Kills itself through its own handle in its second step, then tries to go on.
Routine KillSelf(Frames& frames, const Time& time, const RoutineHandle& self, RoutineScheduler& scheduler) {
  frames.push_back(time.frameCount());
  co_await NextFrame{};
  scheduler.Kill(self);
  frames.push_back(time.frameCount());
  co_await NextFrame{};
  frames.push_back(time.frameCount());
}

TEST_F(SchedulerTest, ARoutineKilledFromInsideItselfStopsAtItsNextWait) {
  RoutineHandle self;
  self = routines().Run(KillSelf(frames_, time(), self, routines()));
  scene_.Step(kFrame);
  EXPECT_FALSE(routines().IsRunning(self));
  scene_.Step(kFrame);
  EXPECT_EQ(frames_, (Frames{0, 1})) << "the step that killed it ran to its wait, nothing after";
  EXPECT_EQ(routines().runningCount(), 0u);
}

// Starts a routine from inside its own first tick step.
Routine StartAnother(RoutineScheduler& scheduler, Frames& started, const Time& time) {
  co_await NextFrame{};
  scheduler.Run(NoteEveryFrame(started, time));
}

TEST_F(SchedulerTest, ARoutineStartedDuringATickFirstResumesAtTheNextTick) {
  routines().Run(StartAnother(routines(), frames_, time()));
  scene_.Step(kFrame);
  EXPECT_EQ(frames_, (Frames{1})) << "its first step runs at once, inside the tick";
  EXPECT_EQ(routines().runningCount(), 1u) << "the starter has ended";
  scene_.Step(kFrame);
  EXPECT_EQ(frames_, (Frames{1, 2}));
}

TEST_F(SchedulerTest, OwnersGroupRoutinesAndKillAllEndsEverything) {
  const int ownerA = 0;
  const int ownerB = 0;
  routines().Run(NoteEveryFrame(frames_, time()), &ownerA);
  routines().Run(NoteEveryFrame(frames_, time()), &ownerA);
  routines().Run(NoteEveryFrame(otherFrames_, time()), &ownerB);
  routines().Run(NoteEveryFrame(otherFrames_, time()));
  EXPECT_EQ(routines().CountOwnedBy(&ownerA), 2u);
  EXPECT_EQ(routines().runningCount(), 4u);

  routines().KillAllOwnedBy(&ownerA);
  EXPECT_EQ(routines().CountOwnedBy(&ownerA), 0u);
  EXPECT_EQ(routines().CountOwnedBy(&ownerB), 1u);
  EXPECT_EQ(routines().runningCount(), 2u);
  routines().KillAllOwnedBy(nullptr);
  EXPECT_EQ(routines().runningCount(), 2u) << "a null owner names no group";

  routines().KillAll();
  EXPECT_EQ(routines().runningCount(), 0u);
}

TEST(SchedulerTeardown, TheSceneEndsItsRunningRoutines) {
  bool ended = false;
  {
    Scene scene;
    scene.routines().Run(WaitForeverThenFlag(ended));
    scene.Step(kFrame);
    EXPECT_FALSE(ended);
  }
  EXPECT_TRUE(ended);
}

TEST(SchedulerStandalone, RunsOnAnyClockItIsGiven) {
  Time time;
  Frames frames;
  RoutineScheduler scheduler(time);
  scheduler.Run(NoteEveryFrame(frames, time));
  for (int i = 0; i < 3; ++i) {
    time.BeginFrame(kFrame);
    scheduler.Tick();
  }
  EXPECT_EQ(frames, (Frames{0, 1, 2, 3}));
}

}  // namespace
}  // namespace fc
