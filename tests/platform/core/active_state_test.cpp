// Active flags down the hierarchy and the OnEnable / OnDisable they send.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/journal.h"
#include "platform/core/scene.h"

namespace fc {
namespace {

using fc::testing::Journal;
using fc::testing::Recorder;
using Entries = std::vector<std::string>;

// parent -> child -> grandchild, each with a recorder named after it.
class ActiveStateTest : public ::testing::Test {
 protected:
  ActiveStateTest() {
    child_.transform().SetParent(&parent_.transform());
    grandchild_.transform().SetParent(&child_.transform());
    for (GameObject* o : {&parent_, &child_, &grandchild_}) o->AddComponent<Recorder>(journal_, o->name());
    journal_.Take();
  }

  GameObject& Named(char which) {
    switch (which) {
      case 'p':
        return parent_;
      case 'c':
        return child_;
      default:
        return grandchild_;
    }
  }

  Journal journal_;
  Scene scene_;
  GameObject& parent_ = scene_.CreateObject("parent");
  GameObject& child_ = scene_.CreateObject("child");
  GameObject& grandchild_ = scene_.CreateObject("grandchild");
};

TEST_F(ActiveStateTest, SetActiveSendsCallbacksOnlyWhereActiveInHierarchyChanges) {
  struct Op {
    char object;  // 'p', 'c' or 'g'
    bool active;
  };
  const struct {
    const char* name;
    std::vector<Op> ops;
    Entries expected;
    bool childActiveInHierarchy;
  } cases[] = {
      {"a parent takes its subtree along",
       {{'p', false}},
       {"parent.OnDisable", "child.OnDisable", "grandchild.OnDisable"},
       false},
      {"and brings it back",
       {{'p', false}, {'p', true}},
       {"parent.OnDisable", "child.OnDisable", "grandchild.OnDisable", "parent.OnEnable", "child.OnEnable",
        "grandchild.OnEnable"},
       true},
      {"setting the same flag again sends nothing", {{'c', true}, {'p', true}}, {}, true},
      {"a child switched off stays off when its parent returns",
       {{'c', false}, {'p', false}, {'p', true}},
       {"child.OnDisable", "grandchild.OnDisable", "parent.OnDisable", "parent.OnEnable"},
       false},
      {"switching a child inside an inactive parent sends nothing",
       {{'p', false}, {'c', false}, {'c', true}},
       {"parent.OnDisable", "child.OnDisable", "grandchild.OnDisable"},
       false},
      {"the subtree returns with the last ancestor",
       {{'p', false}, {'c', false}, {'p', true}, {'c', true}},
       {"parent.OnDisable", "child.OnDisable", "grandchild.OnDisable", "parent.OnEnable", "child.OnEnable",
        "grandchild.OnEnable"},
       true},
      {"a leaf affects only itself", {{'g', false}}, {"grandchild.OnDisable"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Op& op : c.ops) Named(op.object).SetActive(op.active);
    EXPECT_EQ(journal_.Take(), c.expected);
    EXPECT_EQ(child_.activeInHierarchy(), c.childActiveInHierarchy);
    EXPECT_EQ(grandchild_.activeInHierarchy(), c.childActiveInHierarchy && grandchild_.activeSelf());
    // Back to all active for the next case.
    for (GameObject* o : {&parent_, &child_, &grandchild_}) o->SetActive(true);
    journal_.Take();
  }
}

TEST_F(ActiveStateTest, ActiveSelfIsTheObjectsOwnFlag) {
  parent_.SetActive(false);
  EXPECT_FALSE(parent_.activeSelf());
  EXPECT_TRUE(child_.activeSelf());
  EXPECT_FALSE(child_.activeInHierarchy());
  EXPECT_FALSE(child_.GetComponent<Recorder>()->isActiveAndEnabled());
}

TEST_F(ActiveStateTest, ReparentingUnderAnInactiveObjectDeactivatesAndBack) {
  GameObject& shed = scene_.CreateObject("shed");
  shed.SetActive(false);
  child_.transform().SetParent(&shed.transform());
  EXPECT_EQ(journal_.Take(), (Entries{"child.OnDisable", "grandchild.OnDisable"}));
  EXPECT_FALSE(grandchild_.activeInHierarchy());

  child_.transform().SetParent(nullptr);
  EXPECT_EQ(journal_.Take(), (Entries{"child.OnEnable", "grandchild.OnEnable"}));
  EXPECT_TRUE(grandchild_.activeInHierarchy());
}

TEST_F(ActiveStateTest, ADisabledComponentHearsNothingWhenItsObjectToggles) {
  Recorder& recorder = *child_.GetComponent<Recorder>();
  recorder.setEnabled(false);
  journal_.Take();
  parent_.SetActive(false);
  parent_.SetActive(true);
  EXPECT_EQ(journal_.Take(),
            (Entries{"parent.OnDisable", "grandchild.OnDisable", "parent.OnEnable", "grandchild.OnEnable"}));
}

TEST_F(ActiveStateTest, AnObjectCreatedUnderAnInactiveParentWakesWithoutOnEnable) {
  parent_.SetActive(false);
  journal_.Take();
  GameObject& late = scene_.CreateObject("late", &parent_.transform());
  EXPECT_TRUE(late.activeSelf());
  EXPECT_FALSE(late.activeInHierarchy());
  late.AddComponent<Recorder>(journal_, "late");
  EXPECT_EQ(journal_.Take(), (Entries{"late.Awake"}));
  parent_.SetActive(true);
  EXPECT_EQ(journal_.Take(), (Entries{"parent.OnEnable", "child.OnEnable", "grandchild.OnEnable", "late.OnEnable"}));
}

}  // namespace
}  // namespace fc
