// The order in which components hear of their life and of each frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/journal.h"
#include "platform/core/scene.h"
#include "platform/routine/routine.h"

namespace fc {
namespace {

using fc::testing::Journal;
using fc::testing::Recorder;
using fc::testing::RecordingSystem;
using Entries = std::vector<std::string>;

// Two such frames make 0.02 seconds, well short of the one second step set in the fixture.
constexpr float kFrame = 0.01f;

class LifecycleTest : public ::testing::Test {
 protected:
  // A long physics step keeps FixedUpdate out of the tests that are not
  // about it.
  LifecycleTest() { scene_.time().setFixedDeltaTime(1.0f); }

  Recorder& AddRecorder(GameObject& object, const std::string& label) {
    return object.AddComponent<Recorder>(journal_, label);
  }

  // Must be declared before the scene: members are destroyed in reverse, and recorders still write
  // here while the scene goes down.
  Journal journal_;
  Scene scene_;
};

TEST_F(LifecycleTest, AwakeAndOnEnableAtCreationThenStartBeforeTheFirstUpdate) {
  GameObject& object = scene_.CreateObject("crew");
  AddRecorder(object, "a");
  // Both calls have happened before any frame has run.
  EXPECT_EQ(journal_.Take(), (Entries{"a.Awake", "a.OnEnable"}));

  scene_.Step(kFrame);
  EXPECT_EQ(journal_.Take(), (Entries{"a.Start", "a.Update", "a.LateUpdate"}));
  scene_.Step(kFrame);
  EXPECT_EQ(journal_.Take(), (Entries{"a.Update", "a.LateUpdate"})) << "Start runs once";
}

// Records each step of a routine in the journal, one step per frame.
Routine JournalEveryFrame(Journal& journal) {
  // The loop has no end of its own; the co_await hands control back until a later frame resumes
  // it. The coroutine keeps a reference to the journal, so the journal must outlive it.
  for (;;) {
    journal.Add("routine.step");
    co_await NextFrame{};
  }
}

class RoutineStarter : public Recorder {
 public:
  using Recorder::Recorder;
  // Has to be set between AddComponent and the first Step, because Start dereferences it.
  Journal* routineJournal = nullptr;
  void Start() override {
    Recorder::Start();
    StartRoutine(JournalEveryFrame(*routineJournal));
  }
};

TEST_F(LifecycleTest, AFrameRunsSystemsComponentsAndRoutinesInItsFixedOrder) {
  scene_.AddSystem<RecordingSystem>(journal_);
  // Equal to the frame length used below, so exactly one physics step falls into each frame.
  scene_.time().setFixedDeltaTime(0.02f);
  GameObject& object = scene_.CreateObject("crew");
  auto& starter = object.AddComponent<RoutineStarter>(journal_, "a");
  starter.routineJournal = &journal_;
  journal_.Take();

  scene_.Step(0.02f);
  EXPECT_EQ(journal_.Take(),
            (Entries{"system.BeginFrame", "a.Start", "routine.step", "a.FixedUpdate", "system.FixedStep", "a.Update",
                     "system.Frame", "a.LateUpdate", "system.EndFrame"}))
      << "input is sampled first, Start comes before physics, a routine's first step runs inside StartRoutine";

  // From the second frame on, Start is gone and the waiting routine resumes after Update and
  // before the systems' Frame call.
  scene_.Step(0.02f);
  EXPECT_EQ(journal_.Take(), (Entries{"system.BeginFrame", "a.FixedUpdate", "system.FixedStep", "a.Update",
                                      "routine.step", "system.Frame", "a.LateUpdate", "system.EndFrame"}));
}

// The expected count is the scaled time divided by the step, rounded down. Three frames of 1/60
// make 0.05 seconds, which holds two steps of 0.02. Two frames of 0.05 give 2 steps with 0.01 left
// over, then 3 steps from 0.06. The stalled frame yields 16 steps, or 0.32 seconds, where the full
// second would have given 50.
TEST_F(LifecycleTest, FixedUpdateRunsOncePerWholeStepInTheAccumulator) {
  const struct {
    const char* name;
    float frameSeconds;
    int frames;
    float fixedStep;
    float timeScale;
    size_t expectedSteps;
  } cases[] = {
      {"three 60 Hz frames", 1.0f / 60.0f, 3, 0.02f, 1.0f, 2},
      {"one second at 60 Hz", 1.0f / 60.0f, 60, 0.02f, 1.0f, 50},
      {"frames equal to the step", 0.02f, 5, 0.02f, 1.0f, 5},
      {"long frames carry the remainder", 0.05f, 2, 0.02f, 1.0f, 5},
      {"half speed", 1.0f / 60.0f, 6, 0.02f, 0.5f, 2},
      {"paused", 1.0f / 60.0f, 30, 0.02f, 0.0f, 0},
      {"a stall is cut to the longest frame", 1.0f, 1, 0.02f, 1.0f, 16},
      {"another step length", 0.1f, 3, 0.05f, 1.0f, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh scene per case, so no leftover time from the previous case can add a step.
    Journal journal;
    Scene scene;
    scene.time().setFixedDeltaTime(c.fixedStep);
    scene.time().setTimeScale(c.timeScale);
    scene.CreateObject("body").AddComponent<Recorder>(journal, "a");
    for (int i = 0; i < c.frames; ++i) scene.Step(c.frameSeconds);
    EXPECT_EQ(journal.Count("a.FixedUpdate"), c.expectedSteps);
    // Update follows frames and not scaled time: the paused case still gets its 30 updates with no
    // physics step.
    EXPECT_EQ(journal.Count("a.Update"), static_cast<size_t>(c.frames));
  }
}

TEST_F(LifecycleTest, InactiveObjectsAndDisabledComponentsWaitWithOnEnableAndStart) {
  const struct {
    const char* name;
    // Plain function pointers suffice because the lambdas capture nothing. Both targets are passed
    // and each case ignores the one it does not need.
    void (*switchOff)(GameObject&, Component&);
    void (*switchOn)(GameObject&, Component&);
  } cases[] = {
      {"inactive object", [](GameObject& o, Component&) { o.SetActive(false); },
       [](GameObject& o, Component&) { o.SetActive(true); }},
      {"disabled component", [](GameObject&, Component& c) { c.setEnabled(false); },
       [](GameObject&, Component& c) { c.setEnabled(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Journal journal;
    Scene scene;
    scene.time().setFixedDeltaTime(1.0f);
    GameObject& object = scene.CreateObject("crew");
    // Declared outside the block because the component is created during the build but switched on
    // after it.
    Recorder* recorder = nullptr;
    {
      // Switched off before Awake, so that OnEnable never runs early.
      Scene::BuildScope build(scene);
      recorder = &object.AddComponent<Recorder>(journal, "a");
      c.switchOff(object, *recorder);
    }
    EXPECT_EQ(journal.Take(), (Entries{"a.Awake"})) << "Awake runs at creation, active or not";
    scene.Step(kFrame);
    scene.Step(kFrame);
    EXPECT_EQ(journal.Take(), Entries{}) << "no Start and no updates while switched off";

    c.switchOn(object, *recorder);
    EXPECT_EQ(journal.Take(), (Entries{"a.OnEnable"}));
    // Start was held back, not lost: it comes in the first frame after switching on, ahead of
    // Update.
    scene.Step(kFrame);
    EXPECT_EQ(journal.Take(), (Entries{"a.Start", "a.Update", "a.LateUpdate"}));
  }
}

TEST_F(LifecycleTest, DisablingAComponentStopsItsUpdatesOnly) {
  GameObject& object = scene_.CreateObject("crew");
  Recorder& a = AddRecorder(object, "a");
  AddRecorder(object, "b");
  scene_.Step(kFrame);
  journal_.Take();

  a.setEnabled(false);
  // Switching off one component leaves its object active, so its sibling b keeps updating.
  EXPECT_FALSE(a.isActiveAndEnabled());
  EXPECT_TRUE(object.activeInHierarchy());
  scene_.Step(kFrame);
  EXPECT_EQ(journal_.Take(), (Entries{"a.OnDisable", "b.Update", "b.LateUpdate"}));
  // The repeated call changes nothing, as the component is already enabled.
  a.setEnabled(true);
  a.setEnabled(true);
  scene_.Step(kFrame);
  EXPECT_EQ(journal_.Take(), (Entries{"a.OnEnable", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}))
      << "no second Start, one OnEnable for two calls";
}

// Adds a second recorder from inside its first Update.
class Spawner : public Recorder {
 public:
  using Recorder::Recorder;
  Journal* spawnJournal = nullptr;
  void Update() override {
    Recorder::Update();
    // Adds a component while the scene is in the middle of calling Update, so the scene must cope
    // with its list growing during the walk.
    if (!spawned_) gameObject().AddComponent<Recorder>(*spawnJournal, "b");
    spawned_ = true;
  }

 private:
  bool spawned_ = false;
};

TEST_F(LifecycleTest, AComponentAddedDuringAFrameStartsAtTheNextFrame) {
  GameObject& object = scene_.CreateObject("crew");
  auto& spawner = object.AddComponent<Spawner>(journal_, "a");
  spawner.spawnJournal = &journal_;
  journal_.Take();

  scene_.Step(kFrame);
  // The new component wakes at once, inside a.Update, but gets neither Update nor LateUpdate in
  // this frame, since its Start has not run.
  EXPECT_EQ(journal_.Take(), (Entries{"a.Start", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
  scene_.Step(kFrame);
  EXPECT_EQ(journal_.Take(), (Entries{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, ABuildScopeHoldsAwakeAndOnEnableUntilTheOutermostScopeEnds) {
  GameObject& first = scene_.CreateObject("first");
  GameObject& second = scene_.CreateObject("second");
  {
    Scene::BuildScope outer(scene_);
    AddRecorder(first, "a");
    {
      // Scopes nest. Closing this one must not wake b, because the outer build is still open.
      Scene::BuildScope inner(scene_);
      EXPECT_TRUE(scene_.building());
      AddRecorder(second, "b");
    }
    EXPECT_TRUE(scene_.building());
    AddRecorder(first, "c");
    EXPECT_EQ(journal_.Take(), Entries{}) << "nothing wakes while a build is open";
  }
  EXPECT_FALSE(scene_.building());
  // Waking follows the order in which components were added, not the objects they sit on: c
  // belongs to first but comes after b on second.
  EXPECT_EQ(journal_.Take(), (Entries{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"}));
  scene_.Step(kFrame);
  // The three Start calls finish before the first Update, so an Update can rely on its neighbours
  // having started.
  EXPECT_EQ(journal_.Take(), (Entries{"a.Start", "b.Start", "c.Start", "a.Update", "b.Update", "c.Update",
                                      "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));
}

}  // namespace
}  // namespace fc
