// Per-object routines: started on a component, stepped once per frame, and
// stopped with their object's presence in the active hierarchy.

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/routine/routine_probes.h"

namespace fc {
namespace {

using fc::testing::Frames;
using fc::testing::NoteEveryFrame;
using fc::testing::NoteSteps;
using fc::testing::RoutineHost;
using fc::testing::WaitForeverThenFlag;

// Drives routines through a Scene and compares the frame numbers they note with the frames they
// should have run in. A routine notes its first frame inside StartRoutine, and each Scene::Step
// then moves the frame count on by one, so a gap or a repeat in the list shows a missed or doubled
// step. Stops are checked in two ways: the scheduler's counts straight after the call, and further
// steps that must add nothing to the list. Some tests use the fixture's scene, while those that
// loop over cases build a new one for each so that frame numbers start again from 0.
constexpr float kFrame = 0.01f;

class ObjectRoutineTest : public ::testing::Test {
 protected:
  // A fixed step of one second is far longer than the 0.12 s that the longest test on this scene
  // plays, twelve frames of 0.01 s.
  ObjectRoutineTest() { scene_.time().setFixedDeltaTime(1.0f); }

  void StepFrames(int count) {
    for (int i = 0; i < count; ++i) scene_.Step(kFrame);
  }

  // Declared before scene_, so they are destroyed after it: routines still running at the end of a
  // test write into these lists. The tests with local scenes keep the same order.
  Frames frames_;
  Frames otherFrames_;
  Scene scene_;
  // object_ is made from scene_ and host_ from object_, so these three members must stay in this
  // order.
  GameObject& object_ = scene_.CreateObject("crew");
  RoutineHost& host_ = object_.AddComponent<RoutineHost>();
};

// Starts a routine from the entry point it is told to, in frame 2.
class StartsFromEntryPoint : public Component {
 public:
  enum class Where { Start, Update, LateUpdate, InsideARoutine };
  Where where = Where::Update;
  // Must be set before the first Step, since Launch dereferences it.
  Frames* frames = nullptr;

  void Start() override {
    if (where == Where::Start) Launch();
  }
  void Update() override {
    if (where == Where::Update && scene().time().frameCount() == 2) Launch();
    // Starts one frame earlier than the other cases, because LaunchNextFrame waits a frame first.
    // Its Launch then runs in frame 2, from within a routine's own step.
    if (where == Where::InsideARoutine && scene().time().frameCount() == 1) StartRoutine(LaunchNextFrame());
  }
  void LateUpdate() override {
    if (where == Where::LateUpdate && scene().time().frameCount() == 2) Launch();
  }

 private:
  void Launch() { StartRoutine(NoteEveryFrame(*frames, scene().time())); }
  Routine LaunchNextFrame() {
    co_await NextFrame{};
    Launch();
  }
};

TEST_F(ObjectRoutineTest, TheFirstStepRunsAtOnceAndNextFrameResumesInTheFollowingFrame) {
  host_.StartRoutine(NoteEveryFrame(frames_, scene_.time()));
  EXPECT_EQ(frames_, (Frames{0})) << "the first step runs inside StartRoutine";
  StepFrames(3);
  EXPECT_EQ(frames_, (Frames{0, 1, 2, 3}));
}

// The risk is a routine started before the scheduler's turn in a frame being resumed in that same
// frame, which would note 2 twice. Four steps play frames 1 to 4. Start runs in the first of them,
// so that case begins at 1 and the others at 2.
TEST_F(ObjectRoutineTest, NextFrameWaitsForTheFollowingFrameWhereverTheRoutineStarted) {
  using Where = StartsFromEntryPoint::Where;
  const struct {
    const char* name;
    Where where;
    Frames expected;
  } cases[] = {
      {"from Start", Where::Start, {1, 2, 3, 4}},
      {"from Update", Where::Update, {2, 3, 4}},
      {"from LateUpdate", Where::LateUpdate, {2, 3, 4}},
      {"from inside another routine's step", Where::InsideARoutine, {2, 3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Frames frames;
    Scene scene;
    auto& starter = scene.CreateObject("starter").AddComponent<StartsFromEntryPoint>();
    // Setting these after AddComponent is early enough because Start waits for the first Step.
    starter.where = c.where;
    starter.frames = &frames;
    for (int i = 0; i < 4; ++i) scene.Step(kFrame);
    EXPECT_EQ(frames, c.expected);
  }
}

TEST_F(ObjectRoutineTest, DeactivatingTheObjectOrAnAncestorStopsItsRoutinesForGood) {
  const struct {
    const char* name;
    bool deactivateParent;
  } cases[] = {{"the object itself", false}, {"its parent", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Frames frames;
    bool ended = false;
    Scene scene;
    GameObject& parent = scene.CreateObject("truck");
    GameObject& object = scene.CreateObject("hose", &parent.transform());
    auto& host = object.AddComponent<RoutineHost>();
    host.StartRoutine(NoteEveryFrame(frames, scene.time()));
    host.StartRoutine(WaitForeverThenFlag(ended));
    scene.Step(kFrame);
    ASSERT_EQ(scene.routines().CountOwnedBy(&host), 2u);

    (c.deactivateParent ? parent : object).SetActive(false);
    // Checked with no Step in between, so the stop has to happen inside SetActive itself. The
    // steps that follow, one while inactive and one after reactivation, would add 2 or 3 to the
    // list if the routine lived on.
    EXPECT_EQ(scene.routines().CountOwnedBy(&host), 0u);
    EXPECT_TRUE(ended) << "the routine's frame is torn down";
    scene.Step(kFrame);
    (c.deactivateParent ? parent : object).SetActive(true);
    scene.Step(kFrame);
    EXPECT_EQ(frames, (Frames{0, 1})) << "no steps after the stop, and no restart on reactivation";
  }
}

// A pooled object taken out of use and back again, a routine started on
// each use: every deactivation stops that use's routine, on the second
// and third use as on the first, and a part of the object that never
// started one changes nothing.
TEST_F(ObjectRoutineTest, APooledObjectsRoutinesStopAtEveryDeactivation) {
  GameObject& pooled = scene_.CreateObject("mark");
  pooled.AddComponent<RoutineHost>();  // never starts a routine
  auto& host = pooled.AddComponent<RoutineHost>();
  for (int use = 0; use < 3; ++use) {
    SCOPED_TRACE(use);
    Frames frames;
    bool ended = false;
    // Has to come before StartRoutine, which refuses to start anything on an inactive object.
    pooled.SetActive(true);
    host.StartRoutine(NoteEveryFrame(frames, scene_.time()));
    host.StartRoutine(WaitForeverThenFlag(ended));
    // Each use plays four frames, two active and two inactive, so first is 0, 4 and 8, and the
    // last use notes 8, 9 and 10.
    const std::uint64_t first = scene_.time().frameCount();
    StepFrames(2);
    pooled.SetActive(false);
    EXPECT_TRUE(ended);
    EXPECT_EQ(scene_.routines().CountOwnedBy(&host), 0u);
    StepFrames(2);
    EXPECT_EQ(frames, (Frames{first, first + 1, first + 2}));
  }
}

TEST_F(ObjectRoutineTest, DisablingOnlyTheComponentLeavesItsRoutinesRunning) {
  host_.StartRoutine(NoteEveryFrame(frames_, scene_.time()));
  // Unlike SetActive(false) on the object, disabling the component does not stop what it started.
  host_.setEnabled(false);
  StepFrames(2);
  EXPECT_EQ(frames_, (Frames{0, 1, 2}));
}

TEST_F(ObjectRoutineTest, DestroyingTheComponentOrItsObjectStopsItsRoutines) {
  for (const bool destroyObject : {false, true}) {
    SCOPED_TRACE(destroyObject ? "object destroyed" : "component destroyed");
    Frames frames;
    Frames survivorFrames;
    Scene scene;
    GameObject& object = scene.CreateObject("crew");
    auto& doomed = object.AddComponent<RoutineHost>();
    auto& survivor = scene.CreateObject("other").AddComponent<RoutineHost>();
    doomed.StartRoutine(NoteEveryFrame(frames, scene.time()));
    survivor.StartRoutine(NoteEveryFrame(survivorFrames, scene.time()));
    scene.Step(kFrame);

    if (destroyObject) {
      scene.Destroy(object);
    } else {
      scene.Destroy(doomed);
    }
    // The scheduler's total over both owners falls from 2 to 1 as soon as Destroy returns, before
    // another Step.
    EXPECT_EQ(scene.routines().runningCount(), 1u);
    scene.Step(kFrame);
    EXPECT_EQ(frames, (Frames{0, 1}));
    EXPECT_EQ(survivorFrames, (Frames{0, 1, 2})) << "other objects' routines go on";
  }
}

TEST_F(ObjectRoutineTest, StopRoutineEndsOneAndStopAllRoutinesEndsOnlyThisComponents) {
  auto& neighbour = object_.AddComponent<RoutineHost>();
  Frames neighbourFrames;
  // Three routines run from here: two owned by host_ and one by its neighbour on the same object.
  // Stopping by handle must take the first alone, and stopping all must take the second but leave
  // the neighbour's.
  const RoutineHandle first = host_.StartRoutine(NoteEveryFrame(frames_, scene_.time()));
  host_.StartRoutine(NoteEveryFrame(otherFrames_, scene_.time()));
  neighbour.StartRoutine(NoteEveryFrame(neighbourFrames, scene_.time()));
  ASSERT_TRUE(first.valid());

  host_.StopRoutine(first);
  EXPECT_FALSE(scene_.routines().IsRunning(first));
  StepFrames(1);
  EXPECT_EQ(frames_, (Frames{0}));
  EXPECT_EQ(otherFrames_, (Frames{0, 1}));

  host_.StopAllRoutines();
  EXPECT_EQ(scene_.routines().CountOwnedBy(&host_), 0u);
  StepFrames(1);
  EXPECT_EQ(otherFrames_, (Frames{0, 1}));
  EXPECT_EQ(neighbourFrames, (Frames{0, 1, 2})) << "another component on the same object keeps its routines";
  // Stopping a routine that has already been stopped, or an empty handle, must do nothing, so
  // callers may keep old handles.
  host_.StopRoutine(first);
  host_.StopRoutine(RoutineHandle{});
}

TEST_F(ObjectRoutineTest, StartingOnAnInactiveObjectLogsOneErrorAndRunsNothing) {
  object_.SetActive(false);
  // Must exist before the call whose error it is to catch.
  LogCapture log;
  // NoteEveryFrame is called here before StartRoutine can refuse, yet frames_ stays empty: making
  // a Routine does not run its body, and the first step comes from StartRoutine.
  const RoutineHandle handle = host_.StartRoutine(NoteEveryFrame(frames_, scene_.time()));
  EXPECT_FALSE(handle.valid());
  EXPECT_TRUE(frames_.empty()) << "not even the first step";
  ASSERT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("crew"));
  EXPECT_EQ(scene_.routines().runningCount(), 0u);
}

TEST_F(ObjectRoutineTest, AFinishedRoutineLeavesTheScheduler) {
  // Asked for two notes, it makes one at once in frame 0 and one in frame 1, then ends. The other
  // steps show that it adds nothing more.
  const RoutineHandle handle = host_.StartRoutine(NoteSteps(frames_, scene_.time(), 2));
  EXPECT_TRUE(scene_.routines().IsRunning(handle));
  StepFrames(3);
  EXPECT_EQ(frames_, (Frames{0, 1}));
  EXPECT_FALSE(scene_.routines().IsRunning(handle));
  EXPECT_EQ(scene_.routines().CountOwnedBy(&host_), 0u);

  const RoutineHandle instant = host_.StartRoutine(NoteSteps(otherFrames_, scene_.time(), 1));
  EXPECT_TRUE(instant.valid()) << "a routine that ends in its first step still gets a handle";
  // The routine ended before StartRoutine returned, so a valid handle tells that the start was
  // accepted, not that the routine is still running.
  EXPECT_FALSE(scene_.routines().IsRunning(instant));
}

}  // namespace
}  // namespace fc
