// How a cloth meets its colliders: the push-out of a point from a sphere and
// a capsule, and in the world a cloth falling onto sphere and capsule pairs,
// pairs that leave the world, and pairs whose colliders are destroyed.

#include "platform/physics/cloth_collision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/near.h"
#include "platform/physics/cloth_fixture.h"

namespace fc {
namespace {

using fc::testing::ClothTest;
using fc::testing::Near;
using fc::testing::SmallCloth;

// Checks the push-out functions on points worked out by hand, then drops whole cloths onto sphere
// colliders and measures the gap that is left. PushOutTest runs the table of PushCase rows, and
// the edge tests take up ties and degenerate shapes. For the cloths, ClothColliderTest builds one
// that starts level and swings down, the tests step it, and Clearance finds the free node closest
// to, or deepest inside, a sphere or tapered capsule. A fall without collider pairs shows that the
// cloth would otherwise pass through the ball, which gives the other results their meaning.
struct PushCase {
  const char* name;
  bool capsule;
  Vec3 point;
  bool inside;
  Vec3 expectedPoint;
  Vec3 expectedNormal;
};

// A sphere of radius 1 at the origin; a capsule from (0, 0, 0) radius 1 to
// (4, 0, 0) radius 0.5.
const PushCase kPushCases[] = {
    {"SphereOutside", false, {0, 1.5f, 0}, false, {0, 1.5f, 0}, {}},
    {"SphereOnTheSurface", false, {1, 0, 0}, false, {1, 0, 0}, {}},
    {"SphereInside", false, {0, 0, -0.25f}, true, {0, 0, -1}, {0, 0, -1}},
    {"SphereCentre", false, {0, 0, 0}, true, {0, 1, 0}, {0, 1, 0}},
    {"CapsuleAboveTheMiddle", true, {2, 0.5f, 0}, true, {2, 0.75f, 0}, {0, 1, 0}},
    {"CapsuleBeyondTheThinEnd", true, {4.3f, 0, 0}, true, {4.5f, 0, 0}, {1, 0, 0}},
    {"CapsuleBehindTheThickEnd", true, {-0.5f, 0, 0}, true, {-1, 0, 0}, {-1, 0, 0}},
    {"CapsuleOutsideTheThinEnd", true, {4, 0.6f, 0}, false, {4, 0.6f, 0}, {}},
    {"CapsuleOnTheSegment", true, {1, 0, 0}, true, {1, 0.875f, 0}, {0, 1, 0}},
};

class PushOutTest : public ::testing::TestWithParam<PushCase> {};

TEST_P(PushOutTest, MovesAPointInsideToTheNearestSurfaceAndLeavesOthers) {
  const PushCase& c = GetParam();
  // The capsule's radius blends along its axis. Above x = 2, halfway, the surface lies at 0.75,
  // and above x = 1, a quarter of the way, at 1 - 0.25 * 0.5 = 0.875.
  const PushOut out = c.capsule ? PushOutOfCapsule({0, 0, 0}, 1.0f, {4, 0, 0}, 0.5f, c.point)
                                : PushOutOfSphere({0, 0, 0}, 1.0f, c.point);
  // A point exactly on the surface counts as outside. Points outside come back unmoved, with the
  // default normal.
  EXPECT_EQ(out.inside, c.inside);
  EXPECT_TRUE(Near(out.point, c.expectedPoint));
  EXPECT_TRUE(Near(out.normal, c.expectedNormal));
}

// The row's name becomes part of the test's name, so the names must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Cases, PushOutTest, ::testing::ValuesIn(kPushCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(PushOutEdgeTest, AVerticalCapsuleSendsAPointOnItsAxisSideways) {
  // The point sits halfway along the axis, where no side is nearest. Straight up would run along
  // the capsule and not out of it, so a level normal is required, though which level direction it
  // takes is left open.
  const PushOut out = PushOutOfCapsule({0, 0, 0}, 1.0f, {0, 2, 0}, 1.0f, {0, 1, 0});
  ASSERT_TRUE(out.inside);
  EXPECT_NEAR(out.normal.Length(), 1.0f, 1e-5f);
  EXPECT_NEAR(out.normal.y, 0.0f, 1e-5f);
  EXPECT_NEAR((out.point - Vec3{0, 1, 0}).Length(), 1.0f, 1e-5f);
}

TEST(PushOutEdgeTest, APairOfSpheresAtOnePlaceActsAsTheLargerSphereAndAZeroRadiusAsNothing) {
  // Both ends coincide, so the axis has no length to project onto. The point 0.2 above the centre
  // must still come out at 0.5 above it.
  const PushOut same = PushOutOfCapsule({1, 1, 1}, 0.5f, {1, 1, 1}, 0.5f, {1, 1.2f, 1});
  EXPECT_TRUE(same.inside);
  EXPECT_TRUE(Near(same.point, {1, 1.5f, 1}));
  EXPECT_FALSE(PushOutOfSphere({0, 0, 0}, 0.0f, {0, 0, 0}).inside);
  // A NaN radius must read as not inside, so that no NaN position is passed on.
  EXPECT_FALSE(PushOutOfSphere({0, 0, 0}, std::numeric_limits<float>::quiet_NaN(), {0, 0, 0}).inside);
}

// The least distance of any free node from a segment (a sphere when a == b),
// less the radius blended along it: negative inside.
float Clearance(const Cloth& cloth, Vec3 a, float ra, Vec3 b, float rb) {
  float least = std::numeric_limits<float>::max();
  for (int i = 0; i < cloth.nodeCount(); ++i) {
    // Pinned nodes are held in place, so their distance says nothing about the push-out.
    if (cloth.IsPinned(i)) continue;
    const Vec3 p = cloth.NodePosition(i);
    const Vec3 ab = b - a;
    // The nearest place on the segment, 0 at a and 1 at b. When the ends coincide the division
    // would be by zero, so t stays 0 and the shape is measured as one sphere.
    const float t = ab.SqrLength() > 0 ? Clamp01(Vec3::Dot(p - a, ab) / ab.SqrLength()) : 0.0f;
    // Midway between radii 0.25 and 0.15 the blended radius is 0.2, so a node 0.23 from the axis
    // has a clearance of 0.03.
    least = std::min(least, Vec3::Distance(p, a + ab * t) - LerpUnclamped(ra, rb, t));
  }
  return least;
}

class ClothColliderTest : public ClothTest {
 protected:
  // A cloth whose hem falls through the place just below its pins: it starts
  // level, reaching out along +z from (0, 5, 0).
  Cloth& LevelCloth(float thickness) {
    ClothSettings s = SmallCloth();
    s.columns = 8;
    // Makes row 7 the hem, which the tests below read by that number.
    s.rows = 8;
    s.size = {1.4f, 1.4f};
    s.thickness = thickness;
    GameObject& holder = Object("Holder", {0, 5, 0});
    holder.transform().setRotation(Quat::Euler(-90, 0, 0));
    return MakeCloth(s, {0, 5, 0}, &holder.transform());
  }
};

TEST_F(ClothColliderTest, ASphereKeepsEveryNodeOutsideItAtTheClothsThickness) {
  Cloth& cloth = LevelCloth(0.05f);
  SphereCollider& ball = Sphere("Ball", {0, 4.4f, 0.6f}, 0.45f);
  // A null second collider makes the pair a single sphere.
  cloth.SetSphereColliders({{&ball, nullptr}});
  float least = std::numeric_limits<float>::max();
  for (int step = 0; step < 200; ++step) {
    Steps(1);
    // Taken after every step, so a node that sinks in for a moment and comes out again still fails
    // the test.
    least = std::min(least, Clearance(cloth, ball.transform().position(), 0.45f, ball.transform().position(), 0.45f));
  }
  // The cloth's thickness is the gap to keep from the surface, with a little room for rounding.
  EXPECT_GE(least, 0.05f - 1e-4f);
  EXPECT_LT(least, 0.06f) << "the cloth lies on the ball";
}

TEST_F(ClothColliderTest, WithoutColliderPairsTheSameFallPassesThroughTheSpheresPlace) {
  Cloth& cloth = LevelCloth(0.05f);
  // The same ball in the same place, but it is never handed to SetSphereColliders.
  SphereCollider& ball = Sphere("Ball", {0, 4.4f, 0.6f}, 0.45f);
  float least = std::numeric_limits<float>::max();
  for (int step = 0; step < 200; ++step) {
    Steps(1);
    least = std::min(least, Clearance(cloth, ball.transform().position(), 0.45f, ball.transform().position(), 0.45f));
  }
  EXPECT_LT(least, -0.2f) << "the cloth meets nothing but its own pairs";
}

TEST_F(ClothColliderTest, ACapsulePairKeepsEveryNodeOutsideTheShapeBetweenItsSpheres) {
  Cloth& cloth = LevelCloth(0.02f);
  SphereCollider& left = Sphere("Left", {-0.8f, 4.5f, 0.7f}, 0.25f);
  SphereCollider& right = Sphere("Right", {0.8f, 4.5f, 0.7f}, 0.15f);
  cloth.SetSphereColliders({{&left, &right}});
  float least = std::numeric_limits<float>::max();
  for (int step = 0; step < 200; ++step) {
    Steps(1);
    least = std::min(least, Clearance(cloth, left.transform().position(), 0.25f, right.transform().position(), 0.15f));
  }
  EXPECT_GE(least, 0.02f - 1e-4f);
  EXPECT_LT(least, 0.03f) << "the cloth drapes over the bar";
  // The bar holds the hem up: it hangs over the bar, not a full length down.
  EXPECT_GT(Mean(Row(cloth, 7)).y, 5.0f - 1.4f + 0.3f);
}

// The ways a collider can leave: still existing but inactive, gone together with its object, or
// gone while its object stays.
enum class Removal { Deactivate, DestroyObject, DestroyColliders };

class ClothColliderRemovalTest : public ClothColliderTest, public ::testing::WithParamInterface<Removal> {};

TEST_P(ClothColliderRemovalTest, PairsWhoseCollidersLeftTheWorldAreSkippedAndTheClothFallsFree) {
  Cloth& cloth = LevelCloth(0.02f);
  GameObject& holder = Object("Colliders", {0, 0, 0});
  // Both colliders sit on children of the holder, so switching off or destroying the holder takes
  // them both away.
  SphereCollider& ball = Object("Ball", {0, 4.4f, 0.6f}, &holder.transform()).AddComponent<SphereCollider>();
  ball.radius = 0.45f;
  SphereCollider& end = Object("End", {0.5f, 4.4f, 0.6f}, &holder.transform()).AddComponent<SphereCollider>();
  end.radius = 0.3f;
  // The ball serves in both pairs, once alone and once as a capsule's end, so losing it has to
  // disable each kind.
  cloth.SetSphereColliders({{&ball, nullptr}, {&ball, &end}});
  Steps(100);
  const Vec3 centre = ball.transform().position();
  ASSERT_GE(Clearance(cloth, centre, 0.45f, centre, 0.45f), 0.02f - 1e-4f);
  // The hem must be held out from the pins at z = 0 first, or hanging straight at the end would
  // prove nothing.
  ASSERT_GT(Mean(Row(cloth, 7)).z, 0.5f) << "draped over the ball";

  switch (GetParam()) {
    case Removal::Deactivate:
      holder.SetActive(false);
      break;
    case Removal::DestroyObject:
      scene.Destroy(holder);  // between frames: gone at once
      break;
    case Removal::DestroyColliders:
      scene.Destroy(ball);
      scene.Destroy(end);
      break;
  }
  Steps(200);
  // Pairs with missing colliders are skipped but stay in the list, so its size does not change.
  EXPECT_EQ(cloth.sphereColliders().size(), 2u) << "the list is the owner's to change";
  const Vec3 hem = Mean(Row(cloth, 7));
  EXPECT_NEAR(hem.z, 0.0f, 0.1f) << "hangs straight down";
  // The pins are at y = 5 and the cloth is 1.4 long, so a free hem hangs near 3.6.
  EXPECT_NEAR(hem.y, 5.0f - 1.4f, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Ways, ClothColliderRemovalTest,
                         ::testing::Values(Removal::Deactivate, Removal::DestroyObject, Removal::DestroyColliders));

}  // namespace
}  // namespace fc
