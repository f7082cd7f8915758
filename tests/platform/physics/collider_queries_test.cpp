// Queries on colliders: closest point on each shape (with pose, centre
// offset and scale) and sphere overlap against the real shapes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/near.h"
#include "platform/physics/physics_fixture.h"
#include "platform/physics/rigidbody_2d.h"

namespace fc {
namespace {

using fc::testing::Near;
using fc::testing::PhysicsTest;

// Places colliders and bodies in a scene and compares what queries answer with results worked out
// by hand. A ClosestCase row describes one shape, its pose and a query point, and a single test
// turns it into a real collider. The PhysicsOverlapSphere constructor sets up four shapes, which
// its tests query through Names. An AttachedBodyCase row places bodies on a three-level hierarchy
// and names the one the collider must find. Only the test of bad dimensions steps the world; the
// others query straight after placing things, so answers must follow the current state.
struct ClosestCase {
  const char* name;
  // Decides which of the dimensions below are used; a row leaves the others at zero.
  ColliderShape::Kind kind;
  Vec3 position;
  Vec3 eulerDegrees;
  Vec3 scale;
  // Given in the object's own space, so scale and rotation apply to it as well.
  Vec3 centre;
  // Sphere and capsule radius; capsule height; box size.
  float radius;
  // Measured from tip to tip with the caps included: height 3 and radius 0.5 put the tips 1.5 from
  // the centre and the cap centres 1 from it.
  float height;
  // The axis a capsule lies along before the object is turned: 0 is x, 1 is y, 2 is z.
  int direction;
  // Full edge lengths, so a size of 2 reaches 1 to each side of the centre.
  Vec3 size;
  Vec3 query;
  // In world space, and equal to the query itself when that lies inside the shape.
  Vec3 expected;
};

// Half the diagonal of a 2 x 2 square, which is how far the turned box reaches along x. It has to
// stand above the table, whose initialiser reads it.
const float kRoot2 = std::sqrt(2.0f);

// Scale works differently for each shape. A sphere takes the largest axis by absolute value: scale
// (1, 3, -2) makes radius 0.5 into 1.5. A box scales each axis by itself. A capsule's height
// follows its own axis: height 2 at y scale 2 puts the tip at y = 2, while the radius stays 0.5.
// For CapsuleCapDiagonal the upper cap centre is (0, 1, 0) and the query lies (2, 4, 0) from it,
// so the answer is 0.5 along (1, 2, 0) / sqrt(5) from that centre.
const ClosestCase kClosestCases[] = {
    {"SphereOutside",
     ColliderShape::Kind::Sphere,
     {1, 0, 0},
     {},
     {1, 1, 1},
     {},
     0.5f,
     0,
     1,
     {},
     {4, 0, 0},
     {1.5f, 0, 0}},
    {"SphereInsideIsThePoint",
     ColliderShape::Kind::Sphere,
     {1, 0, 0},
     {},
     {1, 1, 1},
     {},
     0.5f,
     0,
     1,
     {},
     {1.2f, 0.1f, 0},
     {1.2f, 0.1f, 0}},
    {"SphereScaledByLargestAxis",
     ColliderShape::Kind::Sphere,
     {0, 0, 0},
     {},
     {1, 3, -2},
     {},
     0.5f,
     0,
     1,
     {},
     {0, 0, 10},
     {0, 0, 1.5f}},
    {"SphereCentreOffsetIsScaled",
     ColliderShape::Kind::Sphere,
     {0, 0, 0},
     {},
     {2, 2, 2},
     {1, 0, 0},
     0.5f,
     0,
     1,
     {},
     {0, 5, 0},
     {2.0f - 2.0f / std::sqrt(29.0f), 5.0f / std::sqrt(29.0f), 0}},
    {"BoxFace", ColliderShape::Kind::Box, {0, 0, 0}, {}, {1, 1, 1}, {}, 0, 0, 1, {2, 2, 2}, {5, 0.5f, 0}, {1, 0.5f, 0}},
    {"BoxCorner", ColliderShape::Kind::Box, {0, 0, 0}, {}, {1, 1, 1}, {}, 0, 0, 1, {2, 2, 2}, {3, 3, -3}, {1, 1, -1}},
    {"BoxInsideIsThePoint",
     ColliderShape::Kind::Box,
     {0, 0, 0},
     {},
     {1, 1, 1},
     {},
     0,
     0,
     1,
     {2, 2, 2},
     {0.3f, -0.9f, 0.2f},
     {0.3f, -0.9f, 0.2f}},
    {"BoxTurnedPresentsItsEdge",
     ColliderShape::Kind::Box,
     {0, 0, 0},
     {0, 45, 0},
     {1, 1, 1},
     {},
     0,
     0,
     1,
     {2, 1, 2},
     {5, 0, 0},
     {kRoot2, 0, 0}},
    {"BoxScaledWithOffset",
     ColliderShape::Kind::Box,
     {0, 0, 0},
     {},
     {2, 1, 1},
     {0, 1, 0},
     0,
     0,
     1,
     {1, 1, 1},
     {5, 1, 0},
     {1, 1, 0}},
    {"CapsuleSide",
     ColliderShape::Kind::Capsule,
     {0, 0, 0},
     {},
     {1, 1, 1},
     {},
     0.5f,
     3,
     1,
     {},
     {3, 0.5f, 0},
     {0.5f, 0.5f, 0}},
    {"CapsuleCap", ColliderShape::Kind::Capsule, {0, 0, 0}, {}, {1, 1, 1}, {}, 0.5f, 3, 1, {}, {0, 5, 0}, {0, 1.5f, 0}},
    {"CapsuleCapDiagonal",
     ColliderShape::Kind::Capsule,
     {0, 0, 0},
     {},
     {1, 1, 1},
     {},
     0.5f,
     3,
     1,
     {},
     {2, 5, 0},
     {0.5f / std::sqrt(5.0f), 1.0f + 1.0f / std::sqrt(5.0f), 0}},
    {"CapsuleAlongX",
     ColliderShape::Kind::Capsule,
     {0, 0, 0},
     {},
     {1, 1, 1},
     {},
     0.5f,
     3,
     0,
     {},
     {5, 0, 0},
     {1.5f, 0, 0}},
    {"CapsuleShorterThanItsWidthIsASphere",
     ColliderShape::Kind::Capsule,
     {0, 0, 0},
     {},
     {1, 1, 1},
     {},
     0.5f,
     0.5f,
     1,
     {},
     {0, 3, 0},
     {0, 0.5f, 0}},
    {"CapsuleHeightScalesWithItsAxis",
     ColliderShape::Kind::Capsule,
     {0, 0, 0},
     {},
     {1, 2, 1},
     {},
     0.5f,
     2,
     1,
     {},
     {0, 10, 0},
     {0, 2, 0}},
    {"CapsuleTurnedLiesAlongZ",
     ColliderShape::Kind::Capsule,
     {0, 1, 0},
     {90, 0, 0},
     {1, 1, 1},
     {},
     0.5f,
     3,
     1,
     {},
     {0, 1, -9},
     {0, 1, -1.5f}},
    {"CapsuleInsideIsThePoint",
     ColliderShape::Kind::Capsule,
     {0, 0, 0},
     {},
     {1, 1, 1},
     {},
     0.5f,
     3,
     1,
     {},
     {0.1f, 1.2f, 0.1f},
     {0.1f, 1.2f, 0.1f}},
};

class ColliderClosestPoint : public PhysicsTest, public ::testing::WithParamInterface<ClosestCase> {};

TEST_P(ColliderClosestPoint, IsOnTheShapeOrThePointItselfInside) {
  const ClosestCase& c = GetParam();
  GameObject& object = Object("Shape", c.position);
  object.transform().setEulerAngles(c.eulerDegrees);
  object.transform().setLocalScale(c.scale);
  Collider* collider = nullptr;
  // Each branch sets only the dimensions its shape has and keeps the collider as its base type for
  // the shared steps below.
  switch (c.kind) {
    case ColliderShape::Kind::Sphere: {
      auto& sphere = object.AddComponent<SphereCollider>();
      sphere.radius = c.radius;
      collider = &sphere;
      break;
    }
    case ColliderShape::Kind::Box: {
      auto& box = object.AddComponent<BoxCollider>();
      box.size = c.size;
      collider = &box;
      break;
    }
    case ColliderShape::Kind::Capsule: {
      auto& capsule = object.AddComponent<CapsuleCollider>();
      capsule.radius = c.radius;
      capsule.height = c.height;
      capsule.direction = c.direction;
      collider = &capsule;
      break;
    }
  }
  // The centre belongs to the base class, so one assignment serves all the shapes. It is set after
  // the component was added, so the query has to use the field's present value.
  collider->center = c.centre;
  EXPECT_TRUE(Near(collider->ClosestPoint(c.query), c.expected));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ColliderClosestPoint, ::testing::ValuesIn(kClosestCases),
                         [](const ::testing::TestParamInfo<ClosestCase>& param) { return param.param.name; });

TEST_F(PhysicsTest, ClosestPointFollowsAParentsPose) {
  GameObject& parent = Object("Arm", {0, 0, 0});
  parent.transform().setEulerAngles({0, 90, 0});  // local +x becomes world -z
  GameObject& child = Object("Hand", {0, 0, 0}, &parent.transform());
  child.transform().setLocalPosition({2, 0, 0});
  SphereCollider& hand = child.AddComponent<SphereCollider>();
  hand.radius = 0.5f;
  // The child's local (2, 0, 0) lands at (0, 0, -2) in the world, and the radius of 0.5 takes the
  // near side to z = -2.5.
  EXPECT_TRUE(Near(hand.ClosestPoint({0, 0, -10}), {0, 0, -2.5f}));
}

TEST_F(PhysicsTest, BadColliderDimensionsAreReportedOnceAndTakenAsAbsolute) {
  // Capturing starts before the colliders exist, so reports made on creation count too. Three
  // steps follow to show that no report is repeated.
  LogCapture log;
  SphereCollider& ball = Sphere("Ball", {0, 0, 0}, -2.0f);
  CapsuleCollider& pole = Object("Pole", {5, 0, 0}).AddComponent<CapsuleCollider>();
  pole.direction = 7;
  Steps(3);
  EXPECT_EQ(log.Count("SphereCollider on \"Ball\": radius must be a number >= 0, got -2"), 1u);
  EXPECT_EQ(log.Count("CapsuleCollider on \"Pole\": direction must be 0 (x), 1 (y) or 2 (z), got 7"), 1u);
  // Radius -2 acts as 2, so the side facing the query is at x = 2.
  EXPECT_TRUE(Near(ball.ClosestPoint({5, 0, 0}), {2, 0, 0}));
  // The pole keeps its default size, with its upper tip 1 above the centre. Lying along x or z, it
  // would present its side instead, only a radius of 0.5 up.
  EXPECT_TRUE(Near(pole.ClosestPoint({5, 9, 0}), {5, 1, 0})) << "an unknown direction is y";
}

// A few shapes on layers 0, 8 and 9, one of them a trigger.
class PhysicsOverlapSphere : public PhysicsTest {
 protected:
  // Runs anew for each test, so one test may move or disable shapes without touching the next. The
  // order of creation matters, since the expected lists follow it.
  PhysicsOverlapSphere() {
    Sphere("Ball", {0, 0, 0}, 0.5f);
    Box("Crate", {3, 0, 0}, {1, 1, 1}, false).gameObject().setLayer(8);
    // Stays on layer 0 like the ball, so that a mask for that layer finds both and only the
    // trigger flag tells them apart.
    Object("Pole", {0, 0, 3}).AddComponent<CapsuleCollider>().isTrigger = true;
    // Turned 45 degrees: its bounding box reaches (1.41, 1.41) in x-z, the box
    // itself only the points on the axes.
    BoxCollider& diamond = Box("Diamond", {-6, 0, 0}, {2, 2, 2}, false);
    diamond.transform().setEulerAngles({0, 45, 0});
    diamond.gameObject().setLayer(9);
  }

  // The defaults let everything through: all 32 layer bits are set and triggers are included.
  std::vector<std::string> Names(Vec3 centre, float radius, std::uint32_t mask = 0xFFFFFFFFu,
                                 bool includeTriggers = true) {
    std::vector<std::string> names;
    for (Collider* c : world.OverlapSphere(centre, radius, mask, includeTriggers))
      names.push_back(c->gameObject().name());
    return names;
  }
};

TEST_F(PhysicsOverlapSphere, FindsExactlyTheCollidersItsShapeTouches) {
  using Names_ = std::vector<std::string>;
  // The ball's side at x = 0.5 and the crate's face at x = 2.5 are both exactly 1 away, so merely
  // touching counts as overlap.
  EXPECT_EQ(Names({1.5f, 0, 0}, 1.0f), (Names_{"Ball", "Crate"}));
  EXPECT_EQ(Names({1.5f, 0, 0}, 0.9f), (Names_{})) << "0.5 short of the ball and of the crate by 0.1 each";
  EXPECT_EQ(Names({0, 0, 1.5f}, 1.05f), (Names_{"Ball", "Pole"})) << "the ball's and the pole's sides are 1 away";
  EXPECT_EQ(Names({10, 10, 10}, 100.0f), (Names_{"Ball", "Crate", "Pole", "Diamond"})) << "in joining order";
  // Inside the diamond's bounding box near its corner, but off the box.
  EXPECT_EQ(Names({-6 + 1.2f, 0, 1.2f}, 0.6f), (Names_{}));
  // The query point lies straight out from a turned face, so the gap is its distance from the
  // centre, about 1.70, less the half size of 1. A radius of 0.6 falls short although the point is
  // within the bounding box, and 0.75 reaches.
  EXPECT_EQ(Names({-6 + 1.2f, 0, 1.2f}, 0.75f), (Names_{"Diamond"})) << "its face is 1.2 * sqrt(2) - 1 = 0.70 away";
}

TEST_F(PhysicsOverlapSphere, KeepsToTheLayerMaskAndCanLeaveOutTriggers) {
  using Names_ = std::vector<std::string>;
  EXPECT_EQ(Names({0, 0, 0}, 100.0f, 1u << 8), (Names_{"Crate"}));
  // Each bit of the mask stands for one layer, and a collider is found if its own layer's bit is
  // set.
  EXPECT_EQ(Names({0, 0, 0}, 100.0f, (1u << 8) | (1u << 9)), (Names_{"Crate", "Diamond"}));
  EXPECT_EQ(Names({0, 0, 0}, 100.0f, 1u << 0), (Names_{"Ball", "Pole"}));
  EXPECT_EQ(Names({0, 0, 0}, 100.0f, 1u << 0, false), (Names_{"Ball"}));
  // With no bit set no layer can match, whatever the radius.
  EXPECT_EQ(Names({0, 0, 0}, 100.0f, 0u), (Names_{}));
}

TEST_F(PhysicsOverlapSphere, SeesTheCurrentPosesAndOnlyCollidersInTheWorld) {
  using Names_ = std::vector<std::string>;
  GameObject* crate = scene.FindObject("Crate");
  crate->transform().setPosition({20, 0, 0});
  // The small sphere lies wholly inside the crate, so overlap does not depend on reaching its
  // surface.
  EXPECT_EQ(Names({20, 0, 0}, 0.1f), (Names_{"Crate"})) << "moved by code, no step yet";
  crate->SetActive(false);
  EXPECT_EQ(Names({20, 0, 0}, 0.1f), (Names_{}));
  // The object is made active again so that the next empty result can only come from the disabled
  // collider.
  crate->SetActive(true);
  crate->GetComponent<BoxCollider>()->setEnabled(false);
  EXPECT_EQ(Names({20, 0, 0}, 0.1f), (Names_{}));
}

TEST_F(PhysicsOverlapSphere, BadRadiusIsReportedAndFindsNothing) {
  LogCapture log;
  EXPECT_TRUE(world.OverlapSphere({0, 0, 0}, -1.0f).empty());
  // NaN compares false with everything, so a test for radius < 0 alone would not catch it.
  EXPECT_TRUE(world.OverlapSphere({0, 0, 0}, std::nanf("")).empty());
  // Each bad call is reported, unlike bad collider dimensions, which are reported once per
  // collider.
  EXPECT_EQ(log.Count("OverlapSphere radius must be a number >= 0"), 2u);
}

}  // namespace
}  // namespace fc

namespace fc {
namespace {

// Where the bodies are in a three-level hierarchy (grandparent, parent, the
// collider's own object) and which one the collider belongs to: the nearest
// enabled one going up, of either body kind.
enum class Holder { None, Own, Parent, Grandparent };

// One arrangement with at most one body of each kind. The expected holder gives the object, and
// expectPlanar tells the two kinds apart.
struct AttachedBodyCase {
  const char* name;
  Holder body;                // where a Rigidbody sits (None: nowhere)
  bool bodyEnabled;           // whether that Rigidbody is enabled
  Holder planarBody;          // where a Rigidbody2D sits (None: nowhere)
  Holder expected;            // whose body the collider reports
  bool expectPlanar = false;  // whether the one reported is the Rigidbody2D
};

class AttachedBody : public fc::testing::PhysicsTest, public ::testing::WithParamInterface<AttachedBodyCase> {};

TEST_P(AttachedBody, IsTheNearestEnabledBodyUpTheHierarchy) {
  const AttachedBodyCase& c = GetParam();
  GameObject& grandparent = Object("Grandparent", {0, 0, 0});
  GameObject& parent = Object("Parent", {0, 0, 0}, &grandparent.transform());
  GameObject& own = Object("Own", {0, 0, 0}, &parent.transform());
  own.AddComponent<fc::testing::ContactLog>();  // a component that is no body, passed over
  SphereCollider& collider = own.AddComponent<SphereCollider>();
  // Turns a level into its object, or null for None, so that the if statements below add a body
  // only where the row asks for one.
  auto objectAt = [&](Holder holder) -> GameObject* {
    switch (holder) {
      case Holder::Own:
        return &own;
      case Holder::Parent:
        return &parent;
      case Holder::Grandparent:
        return &grandparent;
      case Holder::None:
        break;
    }
    return nullptr;
  };
  Rigidbody* body = nullptr;
  if (GameObject* at = objectAt(c.body)) {
    body = &at->AddComponent<Rigidbody>();
    // The body is disabled rather than left out, so the search does come across it and has to go
    // on upwards.
    body->setEnabled(c.bodyEnabled);
  }
  // Held as a Rigidbody pointer, to which a Rigidbody2D converts, so that it can be compared
  // directly with what the collider reports.
  Rigidbody* planar = nullptr;
  if (GameObject* at = objectAt(c.planarBody)) planar = &at->AddComponent<Rigidbody2D>();

  Rigidbody* found = collider.attachedRigidbody();
  if (c.expected == Holder::None) {
    EXPECT_EQ(found, nullptr);
    return;
  }
  // Stops the test on null, because the next check reads the body's object.
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(&found->gameObject(), objectAt(c.expected));
  // Compares the component itself, since the right object alone would not show which kind of body
  // was found.
  EXPECT_EQ(found, c.expectPlanar ? planar : body);
}

// In the row with the disabled own body, the search passes over it and finds the enabled planar
// one on the parent. In the last row both bodies are enabled, and the parent's planar one wins
// over the grandparent's because it is one level nearer, not because of its kind.
INSTANTIATE_TEST_SUITE_P(
    Hierarchies, AttachedBody,
    ::testing::Values(
        AttachedBodyCase{"NoBodyAnywhere", Holder::None, true, Holder::None, Holder::None},
        AttachedBodyCase{"OnItsOwnObject", Holder::Own, true, Holder::None, Holder::Own},
        AttachedBodyCase{"OnTheGrandparent", Holder::Grandparent, true, Holder::None, Holder::Grandparent},
        AttachedBodyCase{"DisabledBodyIsPassedOver", Holder::Own, false, Holder::None, Holder::None},
        AttachedBodyCase{"DisabledOwnBodyLeavesTheParentsPlanarOne", Holder::Own, false, Holder::Parent, Holder::Parent,
                         true},
        AttachedBodyCase{"NearerPlanarBodyWins", Holder::Grandparent, true, Holder::Parent, Holder::Parent, true}),
    [](const ::testing::TestParamInfo<AttachedBodyCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace fc
