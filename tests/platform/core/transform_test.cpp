// Transform hierarchy: local and world values, reparenting, look rotation and
// the mapping of points between spaces.

#include "platform/core/transform.h"

#include <gtest/gtest.h>

#include "platform/core/near.h"
#include "platform/core/scene.h"

namespace fc {
namespace {

using fc::testing::Near;
using fc::testing::SameRotation;

// Objects are made in a scene that lives as long as the test, so the references from Make stay
// usable throughout. Names may repeat, as the loops below call Make with the same name again.
class TransformTest : public ::testing::Test {
 protected:
  Transform& Make(const char* name, Transform* parent = nullptr) {
    return scene_.CreateObject(name, parent).transform();
  }

  Scene scene_;
};

TEST_F(TransformTest, WorldValuesComposeDownTheChain) {
  // In "scale acts before rotation" the child's {1, 0, 0} is scaled to {2, 0, 0}, the quarter turn
  // takes +x to -z giving {0, 0, -2}, and the parent's position makes it {10, 0, -2}. Rotating
  // first would end at {10, 0, -1}.
  const struct {
    const char* name;
    Vec3 parentPosition;
    float parentYaw;
    Vec3 parentScale;
    Vec3 childLocal;
    Vec3 expectedWorld;
  } cases[] = {
      {"translation only", {1, 2, 3}, 0, {1, 1, 1}, {1, 0, 0}, {2, 2, 3}},
      {"a quarter turn takes +z to +x", {0, 0, 0}, 90, {1, 1, 1}, {0, 0, 1}, {1, 0, 0}},
      {"uniform scale", {0, 1, 0}, 0, {2, 2, 2}, {1, 1, 1}, {2, 3, 2}},
      {"scale acts before rotation", {10, 0, 0}, 90, {2, 1, 1}, {1, 0, 0}, {10, 0, -2}},
      {"scale on another axis", {10, 0, 0}, 90, {2, 1, 1}, {0, 0, 1}, {11, 0, 0}},
      {"half turn", {0, 0, 5}, 180, {1, 1, 1}, {0, 0, 2}, {0, 0, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& parent = Make("parent");
    parent.setPosition(c.parentPosition);
    parent.setRotation(Quat::Euler(0, c.parentYaw, 0));
    parent.setLocalScale(c.parentScale);
    Transform& child = Make("child", &parent);
    child.setLocalPosition(c.childLocal);
    // The child's own rotation and scale are set to show that they do not move its own position.
    child.setLocalRotation(Quat::Euler(0, 30, 0));
    child.setLocalScale({3, 3, 3});

    EXPECT_TRUE(Near(child.position(), c.expectedWorld));
    // Both turns are about the y axis, so the angles simply add.
    EXPECT_TRUE(SameRotation(child.rotation(), Quat::Euler(0, c.parentYaw + 30, 0)));
    EXPECT_TRUE(Near(child.lossyScale(), Vec3::Scale(c.parentScale, {3, 3, 3})));
    EXPECT_TRUE(Near(child.localPosition(), c.childLocal)) << "local values stay as set";
  }
}

TEST_F(TransformTest, MovingAParentCarriesItsDescendants) {
  Transform& truck = Make("truck");
  Transform& ladder = Make("ladder", &truck);
  Transform& tip = Make("tip", &ladder);
  ladder.setLocalPosition({0, 1, 0});
  tip.setLocalPosition({0, 0, 2});

  truck.setPosition({5, 0, 5});
  truck.setEulerAngles({0, 90, 0});
  // From the truck the tip lies at {0, 1, 2}. The quarter turn makes that {2, 1, 0}, and adding
  // {5, 0, 5} gives {7, 1, 5}.
  EXPECT_TRUE(Near(tip.position(), {7, 1, 5}));
  EXPECT_TRUE(Near(tip.forward(), {1, 0, 0}));
  // The move follows the world axes, so only z changes. Along the truck's own turned axes the tip
  // would end at x = 2 instead.
  truck.Translate({0, 0, -5});
  EXPECT_TRUE(Near(tip.position(), {7, 1, 0}));
}

TEST_F(TransformTest, SettingWorldValuesUnderATransformedParentReadsBack) {
  Transform& parent = Make("parent");
  parent.setPosition({3, -1, 2});
  parent.setRotation(Quat::Euler(20, 70, -10));
  // Tilt on three axes and a different scale on each make the inverse mapping matter: a setter
  // that skipped or misordered a step would not read back the target.
  parent.setLocalScale({2, 0.5f, 1.5f});
  Transform& child = Make("child", &parent);

  const Vec3 targets[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 9}};
  for (const Vec3& target : targets) {
    child.setPosition(target);
    EXPECT_TRUE(Near(child.position(), target));
    EXPECT_TRUE(Near(child.localPosition(), parent.InverseTransformPoint(target)));
  }
  const Quat wanted = Quat::Euler(-35, 200, 15);
  child.setRotation(wanted);
  EXPECT_TRUE(SameRotation(child.rotation(), wanted));
  // World rotation is the parent's times the local one. Quaternion products depend on order, so
  // swapping the factors would give another rotation.
  EXPECT_TRUE(SameRotation(parent.rotation() * child.localRotation(), wanted));
}

TEST_F(TransformTest, SetParentKeepsEitherTheWorldPoseOrTheLocalValues) {
  for (const bool keepWorldPose : {true, false}) {
    SCOPED_TRACE(keepWorldPose ? "keep world pose" : "keep local values");
    Transform& newParent = Make("station");
    newParent.setPosition({10, 0, 0});
    newParent.setEulerAngles({0, 90, 0});
    newParent.setLocalScale({2, 2, 2});
    Transform& object = Make("hose");
    object.setPosition({1, 2, 3});
    object.setEulerAngles({0, 45, 0});
    object.setLocalScale({4, 4, 4});

    // Keeping the world pose rewrites the local values: a world scale of 4 under a parent of 2
    // becomes a local 2. Keeping local values changes the world ones instead: the scale becomes 2
    // * 4 = 8 and the yaw 90 + 45 = 135.
    object.SetParent(&newParent, keepWorldPose);
    ASSERT_EQ(object.parent(), &newParent);
    if (keepWorldPose) {
      EXPECT_TRUE(Near(object.position(), {1, 2, 3}));
      EXPECT_TRUE(SameRotation(object.rotation(), Quat::Euler(0, 45, 0)));
      EXPECT_TRUE(Near(object.lossyScale(), {4, 4, 4}));
      EXPECT_TRUE(Near(object.localScale(), {2, 2, 2}));
    } else {
      EXPECT_TRUE(Near(object.localPosition(), {1, 2, 3}));
      EXPECT_TRUE(Near(object.position(), newParent.TransformPoint({1, 2, 3})));
      EXPECT_TRUE(SameRotation(object.rotation(), Quat::Euler(0, 135, 0)));
      EXPECT_TRUE(Near(object.lossyScale(), {8, 8, 8}));
    }

    // Detaching with the same flag undoes the first move: either the world pose was held all
    // along, or the untouched local {1, 2, 3} becomes the world position again.
    object.SetParent(nullptr, keepWorldPose);
    EXPECT_EQ(object.parent(), nullptr);
    EXPECT_EQ(newParent.childCount(), 0u);
    EXPECT_TRUE(Near(object.position(), {1, 2, 3})) << "either way the pose before the first move returns";
    EXPECT_TRUE(Near(object.localPosition(), object.position())) << "at the root local and world agree";
  }
}

TEST_F(TransformTest, HierarchyQueriesAndCyclesAreRefused) {
  Transform& truck = Make("truck");
  Transform& ladder = Make("ladder", &truck);
  Transform& hose = Make("hose", &truck);
  Transform& tip = Make("tip", &ladder);

  EXPECT_EQ(truck.childCount(), 2u);
  EXPECT_EQ(truck.GetChild(0), &ladder);
  EXPECT_EQ(truck.GetChild(1), &hose);
  // An index past the last child gives null, so callers may probe without checking the count
  // first.
  EXPECT_EQ(truck.GetChild(2), nullptr);
  EXPECT_EQ(truck.Find("hose"), &hose);
  EXPECT_EQ(truck.Find("tip"), nullptr) << "Find looks at direct children only";
  EXPECT_TRUE(tip.IsChildOf(truck));
  EXPECT_FALSE(truck.IsChildOf(tip));

  // tip hangs below ladder, which hangs below truck, so this would close a loop. The call is
  // refused and leaves both sides as they were.
  truck.SetParent(&tip);
  EXPECT_EQ(truck.parent(), nullptr) << "an object never becomes its own ancestor";
  EXPECT_EQ(tip.childCount(), 0u);
  // Reparenting also takes the object out of its old parent's child list.
  tip.SetParent(&hose);
  EXPECT_EQ(ladder.childCount(), 0u);
  EXPECT_EQ(hose.GetChild(0), &tip);
}

TEST_F(TransformTest, LookAtTurnsForwardTowardsTheTarget) {
  // Positive pitch looks down: a target at {0, -1, 1} gives 45, and the mirrored one above gives
  // 315, which is -45 taken into the range up to 360.
  const struct {
    Vec3 from;
    Vec3 target;
    float expectedYaw;
    float expectedPitch;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 5}, 0, 0},   {{0, 0, 0}, {3, 0, 0}, 90, 0},  {{0, 0, 0}, {0, 0, -1}, 180, 0},
      {{2, 0, 2}, {1, 0, 2}, 270, 0}, {{0, 0, 0}, {0, -1, 1}, 0, 45}, {{0, 0, 0}, {0, 1, 1}, 0, 315},
      {{1, 1, 1}, {2, 1, 2}, 45, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "target " << c.target.x << ", " << c.target.y << ", " << c.target.z);
    Transform& t = Make("nozzle");
    t.setPosition(c.from);
    t.LookAt(c.target);
    EXPECT_TRUE(Near(t.forward(), (c.target - c.from).Normalized()));
    EXPECT_GT(t.up().y, 0.0f) << "up stays on the side of the world up";
    // Comparing through DeltaAngle treats angles on either side of the wrap as close, so 359.9999
    // matches 0.
    EXPECT_NEAR(DeltaAngle(t.eulerAngles().y, c.expectedYaw), 0.0f, 1e-3f);
    EXPECT_NEAR(DeltaAngle(t.eulerAngles().x, c.expectedPitch), 0.0f, 1e-3f);
    EXPECT_NEAR(DeltaAngle(t.eulerAngles().z, 0.0f), 0.0f, 1e-3f) << "no roll";
  }
}

TEST_F(TransformTest, LookAtItsOwnPositionLeavesTheRotationAndAChildFollowsItsParent) {
  Transform& parent = Make("truck");
  parent.setEulerAngles({0, 90, 0});
  Transform& child = Make("nozzle", &parent);
  child.setLocalPosition({0, 0, 1});
  const Quat before = child.rotation();
  // The target equals the position, so there is no direction to face and the old rotation has to
  // stay.
  child.LookAt(child.position());
  EXPECT_TRUE(SameRotation(child.rotation(), before));

  // The parent is turned by 90 degrees, so facing world +z needs a local yaw of -90 to cancel that
  // turn.
  child.LookAt(child.position() + Vec3{0, 0, 10});
  EXPECT_TRUE(Near(child.forward(), {0, 0, 1})) << "the world direction wins over the parent's turn";
}

TEST_F(TransformTest, PointsAndDirectionsMapToWorldAndBack) {
  Transform& root = Make("root");
  root.setPosition({1, 2, 3});
  root.setEulerAngles({10, 40, 0});
  root.setLocalScale({2, 2, 2});
  Transform& leaf = Make("leaf", &root);
  leaf.setLocalPosition({0, 1, 0});
  leaf.setLocalEulerAngles({0, -90, 20});
  leaf.setLocalScale({1, 3, 0.5f});

  EXPECT_TRUE(Near(leaf.TransformPoint({0, 0, 0}), leaf.position()));
  const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 2, -1}, {-3, 0.5f, 4}};
  // The round trip is checked both ways, through a root with uniform scale and a leaf whose scale
  // differs on each axis.
  for (const Vec3& p : points) {
    EXPECT_TRUE(Near(leaf.InverseTransformPoint(leaf.TransformPoint(p)), p));
    EXPECT_TRUE(Near(leaf.TransformPoint(leaf.InverseTransformPoint(p)), p));
  }
  // Points do take the scale: one unit along local z becomes two units along the root's forward
  // direction.
  EXPECT_TRUE(Near(root.TransformPoint({0, 0, 1}), root.position() + root.forward() * 2.0f));
  EXPECT_TRUE(Near(leaf.TransformDirection({0, 0, 1}), leaf.forward())) << "directions ignore scale and position";
  EXPECT_TRUE(Near(leaf.InverseTransformDirection(leaf.right()), {1, 0, 0}));
}

}  // namespace
}  // namespace fc
