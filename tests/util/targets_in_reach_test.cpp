// The rules a water thrower follows for the fires in its reach: the nearest
// active one is the target (the earlier one at a tie), fires that went out
// are dropped, and a fire leaving reach stops the water aimed at it.

#include "util/targets_in_reach.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace fc {
namespace {

// Tests the free functions that keep a thrower's list of fires and its current target in step. All
// of them work on a list the caller owns and edit it in place; LeaveReach and DropTargetGoneOut
// also clear the caller's target pointer. A fire counts as out when its object is inactive, so the
// tests put fires out with SetActive(false).
class TargetsInReachTest : public ::testing::Test {
 protected:
  GameObject& At(Vec3 where) {
    Scene::BuildScope build(scene);
    GameObject& object = scene.CreateObject("fire");
    object.transform().setPosition(where);
    return object;
  }

  Scene scene{1};
};

TEST_F(TargetsInReachTest, TheNearestActiveFireIsPickedAndAtATieTheEarlierOne) {
  GameObject& far = At({10, 0, 0});
  GameObject& nearOut = At({1, 0, 0});
  GameObject& tieFirst = At({0, 0, 3});
  GameObject& tieSecond = At({3, 0, 0});
  nearOut.SetActive(false);
  std::vector<GameObject*> inReach = {&far, &nearOut, &tieFirst, &tieSecond};
  // The distances are 10, 1, 3 and 3. The one at 1 is inactive, so the two at 3 tie and their
  // order in the list decides.
  EXPECT_EQ(NearestInReach(inReach, {0, 0, 0}), &tieFirst);
  EXPECT_EQ(inReach, (std::vector<GameObject*>{&far, &tieFirst, &tieSecond})) << "the fire that went out is dropped";
  std::vector<GameObject*> none;
  EXPECT_EQ(NearestInReach(none, {0, 0, 0}), nullptr);
}

TEST_F(TargetsInReachTest, AFireLeavingReachStopsTheWaterOnlyWhenItWasTheTarget) {
  GameObject& target = At({1, 0, 0});
  GameObject& other = At({2, 0, 0});
  GameObject& head = At({});
  std::vector<GameObject*> inReach = {&target, &other};
  GameObject* current = &target;
  // The null entry checks that an empty slot among the water heads is passed over.
  const std::vector<GameObject*> heads = {&head, nullptr};

  LeaveReach(inReach, current, heads, &other);
  EXPECT_EQ(current, &target);
  EXPECT_TRUE(head.activeSelf()) << "water still flies at the target";
  EXPECT_EQ(inReach, (std::vector<GameObject*>{&target}));

  LeaveReach(inReach, current, heads, &target);
  EXPECT_EQ(current, nullptr);
  EXPECT_FALSE(head.activeSelf());
  EXPECT_TRUE(inReach.empty());
}

TEST_F(TargetsInReachTest, ATargetThatWentOutIsDroppedAndOneStillBurningIsKept) {
  GameObject& burning = At({1, 0, 0});
  GameObject& out = At({2, 0, 0});
  std::vector<GameObject*> inReach = {&burning, &out};
  GameObject* current = &burning;
  // Both fires still burn here, so neither the target nor the list may change.
  EXPECT_FALSE(DropTargetGoneOut(inReach, current));
  EXPECT_EQ(current, &burning);
  out.SetActive(false);
  current = &out;
  EXPECT_TRUE(DropTargetGoneOut(inReach, current));
  EXPECT_EQ(current, nullptr);
  EXPECT_EQ(inReach, (std::vector<GameObject*>{&burning}));
  EXPECT_FALSE(DropTargetGoneOut(inReach, current)) << "no target, nothing to drop";
}

}  // namespace
}  // namespace fc
