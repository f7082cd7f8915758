// When and how destruction of objects and components takes effect.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/journal.h"
#include "platform/core/scene.h"

namespace fc {
namespace {

using fc::testing::Journal;
using fc::testing::Recorder;
using fc::testing::RecordingSystem;
using Entries = std::vector<std::string>;

// Far shorter than the fixed step of one second set in the fixture, so the few frames of a test
// never add up to a FixedUpdate.
constexpr float kFrame = 0.01f;

// Asks for the destruction of an object (or of one of its own siblings)
// from one of its entry points.
class Destroyer : public Recorder {
 public:
  using Recorder::Recorder;
  // The targets are plain pointers set by the test after the component is added. Null means that
  // there is nothing to destroy.
  GameObject* victim = nullptr;
  Component* componentVictim = nullptr;
  bool inUpdate = false;
  bool inOnDestroy = false;

  void Update() override {
    // The call is noted before the request is made, so whatever the request causes comes later in
    // the journal.
    Recorder::Update();
    if (inUpdate) Fire();
  }
  void OnDestroy() override {
    Recorder::OnDestroy();
    if (inOnDestroy) Fire();
  }

 private:
  void Fire() {
    if (victim != nullptr) scene().Destroy(*victim);
    if (componentVictim != nullptr) scene().Destroy(*componentVictim);
    // Cleared so that the request is made once. The component goes on updating in later frames,
    // and by then the pointers would lead to destroyed objects.
    victim = nullptr;
    componentVictim = nullptr;
  }
};

class DestroyTest : public ::testing::Test {
 protected:
  // A long physics step keeps FixedUpdate entries out of the expected lists.
  DestroyTest() { scene_.time().setFixedDeltaTime(1.0f); }

  // Declared before the scene, so it is destroyed after it: recorders hold a pointer to the
  // journal and still write to it while the scene is torn down.
  Journal journal_;
  Scene scene_;
};

TEST_F(DestroyTest, DestroyDuringAFrameTakesEffectAtItsEndChildrenFirst) {
  scene_.AddSystem<RecordingSystem>(journal_);
  GameObject& truck = scene_.CreateObject("truck");
  GameObject& hose = scene_.CreateObject("hose", &truck.transform());
  GameObject& bystander = scene_.CreateObject("bystander");
  truck.AddComponent<Recorder>(journal_, "truck");
  hose.AddComponent<Recorder>(journal_, "hose");
  // Added last, so its Update runs after those of truck and hose and the request arrives when both
  // have already updated.
  auto& destroyer = bystander.AddComponent<Destroyer>(journal_, "bystander");
  scene_.Step(kFrame);
  // Drops the Awake, OnEnable and Start entries, leaving just the frame under test for the
  // comparison.
  journal_.Take();

  destroyer.victim = &truck;
  destroyer.inUpdate = true;
  scene_.Step(kFrame);
  // The request comes from bystander.Update, yet truck and hose still get their LateUpdate. They
  // end after system.EndFrame, and the child hose goes completely before its parent.
  EXPECT_EQ(journal_.Take(),
            (Entries{"system.BeginFrame", "truck.Update", "hose.Update", "bystander.Update", "system.Frame",
                     "truck.LateUpdate", "hose.LateUpdate", "bystander.LateUpdate", "system.EndFrame", "hose.OnDisable",
                     "hose.OnDestroy", "truck.OnDisable", "truck.OnDestroy"}));
  EXPECT_EQ(scene_.FindObject("truck"), nullptr);
  EXPECT_EQ(scene_.FindObject("hose"), nullptr);
  EXPECT_EQ(scene_.objects().size(), 1u);
  // A search for Recorder also accepts the derived Destroyer, which is the last one left.
  EXPECT_EQ(scene_.FindFirst<Recorder>(), &destroyer);
}

TEST_F(DestroyTest, AnObjectWaitingForDestructionIsNoLongerFound) {
  GameObject& target = scene_.CreateObject("target");
  target.AddComponent<Recorder>(journal_, "target");
  auto& destroyer = scene_.CreateObject("other").AddComponent<Destroyer>(journal_, "other");
  destroyer.victim = &target;
  destroyer.inUpdate = true;

  // Checked from LateUpdate, after the request and before it takes effect.
  struct Probe : Component {
    // Starts as true, so the test fails if LateUpdate never runs.
    bool found = true;
    void LateUpdate() override { found = scene().FindObject("target") != nullptr; }
  };
  auto& probe = scene_.CreateObject("probe").AddComponent<Probe>();
  scene_.Step(kFrame);
  EXPECT_FALSE(probe.found);
  EXPECT_EQ(scene_.FindObject("target"), nullptr);
}

TEST_F(DestroyTest, DestroyBetweenFramesTakesEffectAtOnce) {
  GameObject& truck = scene_.CreateObject("truck");
  GameObject& hose = scene_.CreateObject("hose", &truck.transform());
  hose.AddComponent<Recorder>(journal_, "hose");
  journal_.Take();

  // No frame is running, so the object is gone when this call returns and the reference to it must
  // not be used again.
  scene_.Destroy(hose);
  EXPECT_EQ(journal_.Take(), (Entries{"hose.OnDisable", "hose.OnDestroy"}));
  EXPECT_EQ(truck.transform().childCount(), 0u) << "the parent forgets its child";
  EXPECT_EQ(scene_.FindObject("hose"), nullptr);
  EXPECT_EQ(scene_.objects().size(), 1u);
}

TEST_F(DestroyTest, DestroyingAComponentLeavesItsObjectAndSiblings) {
  GameObject& truck = scene_.CreateObject("truck");
  Recorder& a = truck.AddComponent<Recorder>(journal_, "a");
  truck.AddComponent<Recorder>(journal_, "b");
  auto& destroyer = truck.AddComponent<Destroyer>(journal_, "d");
  scene_.Step(kFrame);
  journal_.Take();

  destroyer.componentVictim = &a;
  destroyer.inUpdate = true;
  scene_.Step(kFrame);
  // Component a was asked to go during d.Update, after its own Update, and it still receives
  // LateUpdate before it ends.
  EXPECT_EQ(journal_.Take(), (Entries{"a.Update", "b.Update", "d.Update", "a.LateUpdate", "b.LateUpdate",
                                      "d.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  ASSERT_EQ(truck.components().size(), 2u);
  // With a removed, b is the first recorder on the object; the Destroyer d counts as a recorder
  // too but comes after it.
  EXPECT_EQ(truck.GetComponent<Recorder>()->label(), "b");
  scene_.Step(kFrame);
  EXPECT_EQ(journal_.Take(), (Entries{"b.Update", "d.Update", "b.LateUpdate", "d.LateUpdate"}));
}

TEST_F(DestroyTest, RepeatedRequestsEndAnObjectOnce) {
  GameObject& truck = scene_.CreateObject("truck");
  truck.AddComponent<Recorder>(journal_, "a");
  {
    Scene::BuildScope build(scene_);  // holds the destruction until the scope ends
    // The scope keeps the object alive between the two requests. Without it the first call would
    // end the object and the second would use a dead reference.
    scene_.Destroy(truck);
    scene_.Destroy(truck);
  }
  EXPECT_EQ(journal_.Count("a.OnDestroy"), 1u);
  EXPECT_EQ(journal_.Count("a.OnDisable"), 1u);
  EXPECT_TRUE(scene_.objects().empty());
}

TEST_F(DestroyTest, OnDestroyMayDestroyFurtherObjectsBetweenFrames) {
  GameObject& first = scene_.CreateObject("first");
  GameObject& second = scene_.CreateObject("second");
  GameObject& third = scene_.CreateObject("third");
  auto& chainA = first.AddComponent<Destroyer>(journal_, "first");
  auto& chainB = second.AddComponent<Destroyer>(journal_, "second");
  third.AddComponent<Recorder>(journal_, "third");
  // Builds a chain: ending first asks for second, and ending second asks for third, so one outer
  // call has to carry out all three.
  chainA.victim = &second;
  chainA.inOnDestroy = true;
  chainB.victim = &third;
  chainB.inOnDestroy = true;
  journal_.Take();

  scene_.Destroy(first);
  // Each object finishes both of its calls before the next one begins, even though the requests
  // come from inside OnDestroy.
  EXPECT_EQ(journal_.Take(), (Entries{"first.OnDisable", "first.OnDestroy", "second.OnDisable", "second.OnDestroy",
                                      "third.OnDisable", "third.OnDestroy"}));
  EXPECT_TRUE(scene_.objects().empty());
}

TEST_F(DestroyTest, AChildDestroyedBeforeItsParentInOneFrameEndsOnce) {
  GameObject& truck = scene_.CreateObject("truck");
  GameObject& hose = scene_.CreateObject("hose", &truck.transform());
  truck.AddComponent<Recorder>(journal_, "truck");
  hose.AddComponent<Recorder>(journal_, "hose");
  auto& first = scene_.CreateObject("first").AddComponent<Destroyer>(journal_, "first");
  auto& second = scene_.CreateObject("second").AddComponent<Destroyer>(journal_, "second");
  // first was created before second, so hose is requested on its own and then once more as a child
  // of truck. Each must still hear of its end a single time.
  first.victim = &hose;
  first.inUpdate = true;
  second.victim = &truck;
  second.inUpdate = true;
  scene_.Step(kFrame);
  EXPECT_EQ(journal_.Count("hose.OnDestroy"), 1u);
  EXPECT_EQ(journal_.Count("hose.OnDisable"), 1u);
  EXPECT_EQ(journal_.Count("truck.OnDestroy"), 1u);
  // The two destroyers remain.
  EXPECT_EQ(scene_.objects().size(), 2u);
}

// One per scene: a second instance removes its own object from its Awake.
class OnlyOne : public Recorder {
 public:
  using Recorder::Recorder;
  void Awake() override {
    Recorder::Awake();
    // The component already finds itself while its Awake runs: keeper counts 1 and stays, extra
    // counts 2 and goes.
    if (scene().FindAll<OnlyOne>().size() > 1) scene().Destroy(gameObject());
  }
};

TEST_F(DestroyTest, AnAwakeMayDestroyItsOwnObject) {
  for (const bool inBuild : {false, true}) {
    SCOPED_TRACE(inBuild ? "inside a build" : "outside a build");
    // Each case gets its own journal and scene; a shared scene would still hold the keeper of the
    // first case.
    Journal journal;
    Scene scene;
    scene.CreateObject("keeper").AddComponent<OnlyOne>(journal, "keeper");
    if (inBuild) {
      Scene::BuildScope build(scene);
      scene.CreateObject("extra").AddComponent<OnlyOne>(journal, "extra");
    } else {
      // The returned reference is dropped on purpose, since the component has already ended its
      // life here.
      scene.CreateObject("extra").AddComponent<OnlyOne>(journal, "extra");
    }
    // A request made in Awake does not cut the waking short: extra still gets OnEnable, and so a
    // matching OnDisable, before OnDestroy. No Step is needed for it to take effect.
    EXPECT_EQ(journal.Take(), (Entries{"keeper.Awake", "keeper.OnEnable", "extra.Awake", "extra.OnEnable",
                                       "extra.OnDisable", "extra.OnDestroy"}));
    EXPECT_EQ(scene.FindObject("extra"), nullptr);
    EXPECT_EQ(scene.FindAll<OnlyOne>().size(), 1u);
  }
}

TEST(SceneTeardown, EveryComponentHearsOfItsEndOnceChildrenBeforeParents) {
  // Lives outside the block because the recorders write their last entries while the scene is
  // being destroyed.
  Journal journal;
  {
    Scene scene;
    GameObject& truck = scene.CreateObject("truck");
    scene.CreateObject("hose", &truck.transform()).AddComponent<Recorder>(journal, "hose");
    truck.AddComponent<Recorder>(journal, "truck");
    GameObject& station = scene.CreateObject("station");
    station.AddComponent<Recorder>(journal, "station");
    GameObject& sleeper = scene.CreateObject("sleeper");
    // Switched off before the recorder is added, so the component is never enabled. That is why
    // the list below has its OnDestroy but no OnDisable.
    sleeper.SetActive(false);
    sleeper.AddComponent<Recorder>(journal, "sleeper");
    scene.Step(kFrame);
    journal.Take();
  }
  EXPECT_EQ(journal.Take(), (Entries{"hose.OnDisable", "hose.OnDestroy", "truck.OnDisable", "truck.OnDestroy",
                                     "station.OnDisable", "station.OnDestroy", "sleeper.OnDestroy"}));
}

}  // namespace
}  // namespace fc
