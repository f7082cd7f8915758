// Finding components in the scene and down a hierarchy.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/scene.h"

namespace fc {
namespace {

class Pump : public Component {};
class Hose : public Component {};
// Exists to show that a search for a base kind accepts a derived one, while a search for the
// derived kind does not accept the base.
class HighPressureHose : public Hose {};

// root (Pump) -> left (Hose, Pump) -> leftLeaf (HighPressureHose)
//             -> right, inactive (Hose)
// other (Hose), created last
class FindTest : public ::testing::Test {
 protected:
  FindTest() {
    rootPump_ = &root_.AddComponent<Pump>();
    leftHose_ = &left_.AddComponent<Hose>();
    left_.AddComponent<Pump>();
    leafHose_ = &leftLeaf_.AddComponent<HighPressureHose>();
    rightHose_ = &right_.AddComponent<Hose>();
    // Switched off after its hose was added, so the component exists but ordinary searches must
    // pass it by.
    right_.SetActive(false);
    otherHose_ = &other_.AddComponent<Hose>();
  }

  Scene scene_;
  // Members are initialised in the order they are declared, so the scene comes first and a parent
  // before its children. The same order is the creation order that the scene-wide searches are
  // checked against.
  GameObject& root_ = scene_.CreateObject("root");
  GameObject& left_ = scene_.CreateObject("left", &root_.transform());
  GameObject& leftLeaf_ = scene_.CreateObject("leftLeaf", &left_.transform());
  GameObject& right_ = scene_.CreateObject("right", &root_.transform());
  GameObject& other_ = scene_.CreateObject("other");
  Pump* rootPump_ = nullptr;
  Hose* leftHose_ = nullptr;
  HighPressureHose* leafHose_ = nullptr;
  Hose* rightHose_ = nullptr;
  Hose* otherHose_ = nullptr;
};

TEST_F(FindTest, GetComponentMatchesDerivedKindsOnTheObjectItself) {
  EXPECT_EQ(root_.GetComponent<Pump>(), rootPump_);
  EXPECT_EQ(root_.GetComponent<Hose>(), nullptr);
  EXPECT_EQ(leftLeaf_.GetComponent<Hose>(), leafHose_) << "a derived kind counts";
  EXPECT_EQ(left_.GetComponent<HighPressureHose>(), nullptr);
}

TEST_F(FindTest, ChildrenAreSearchedDepthFirstAndInactiveOnesOnlyWhenAsked) {
  EXPECT_EQ(root_.GetComponentInChildren<Hose>(), leftHose_);
  EXPECT_EQ(root_.GetComponentInChildren<HighPressureHose>(), leafHose_);
  EXPECT_EQ(root_.GetComponentInChildren<Pump>(), rootPump_) << "the object itself comes first";
  // The object the search starts from is held to the same rule: being inactive itself, it gives
  // nothing unless inactive objects are asked for.
  EXPECT_EQ(right_.GetComponentInChildren<Hose>(), nullptr);
  EXPECT_EQ(right_.GetComponentInChildren<Hose>(true), rightHose_);

  // The leaf comes before right because a whole branch is followed down before the next child is
  // tried.
  EXPECT_EQ(root_.GetComponentsInChildren<Hose>(), (std::vector<Hose*>{leftHose_, leafHose_}));
  EXPECT_EQ(root_.GetComponentsInChildren<Hose>(true), (std::vector<Hose*>{leftHose_, leafHose_, rightHose_}));
  // These are the pumps on root and on left.
  EXPECT_EQ(root_.GetComponentsInChildren<Pump>().size(), 2u);
  EXPECT_TRUE(leftLeaf_.GetComponentsInChildren<Pump>().empty());
}

TEST_F(FindTest, SceneSearchesGoInCreationOrderAndSkipInactiveObjects) {
  EXPECT_EQ(scene_.FindFirst<Hose>(), leftHose_);
  // Switching off one object also hides the leaf below it, which was not switched off itself.
  left_.SetActive(false);
  EXPECT_EQ(scene_.FindFirst<Hose>(), otherHose_) << "left, its leaf and right are now inactive";
  EXPECT_EQ(scene_.FindFirst<Hose>(true), leftHose_);
  EXPECT_EQ(scene_.FindAll<Hose>(), (std::vector<Hose*>{otherHose_}));
  EXPECT_EQ(scene_.FindAll<Hose>(true), (std::vector<Hose*>{leftHose_, leafHose_, rightHose_, otherHose_}));
  EXPECT_EQ(scene_.FindFirst<HighPressureHose>(), nullptr);

  EXPECT_EQ(scene_.FindObject("right"), &right_) << "objects are found by name, active or not";
  EXPECT_EQ(scene_.FindObject("nobody"), nullptr);
}

// Looks itself up while its destruction takes effect.
class SelfSeeker : public Hose {
 public:
  struct Sightings {
    Hose* first = nullptr;
    size_t all = 0;
  };
  // Points to a record outside the component, so the test can still read it after the component is
  // gone.
  Sightings* sightings = nullptr;
  void OnDestroy() override {
    sightings->first = scene().FindFirst<SelfSeeker>();
    sightings->all = scene().FindAll<SelfSeeker>().size();
  }
};

TEST_F(FindTest, AComponentIsNoLongerFoundOnceItsDestructionTakesEffect) {
  // Filled with values that cannot be the right answer, so the checks fail if OnDestroy never
  // runs.
  SelfSeeker::Sightings sightings{otherHose_, 99};
  auto& seeker = other_.AddComponent<SelfSeeker>();
  seeker.sightings = &sightings;
  // Made between frames, so OnDestroy has run by the time the call returns; seeker must not be
  // used after this.
  scene_.Destroy(seeker);
  EXPECT_EQ(sightings.first, nullptr);
  EXPECT_EQ(sightings.all, 0u) << "FindAll agrees with FindFirst";
  EXPECT_EQ(other_.GetComponent<SelfSeeker>(), nullptr);
}

}  // namespace
}  // namespace fc
