// Trigger entry and exit: once per pair, on both objects, with the other
// collider, from real shape contact.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/physics_fixture.h"

namespace fc {
namespace {

using fc::testing::ContactLog;
using fc::testing::PhysicsTest;
using Entries = std::vector<std::string>;

// How the sphere is moved along +x, 0.1 per step.
enum class Mover { KinematicByTransform, KinematicByMovePosition, DynamicByVelocity, StaticTriggerByTransform };

// Each case drives the same crossing in another way, so both tests of the fixture expect the same
// events and differ only by the lag.
struct MoverCase {
  const char* name;
  Mover mover;
  int lagSteps;  // a dynamic body's Transform is written after the step that found the contact
};

class TriggerCrossing : public PhysicsTest, public ::testing::WithParamInterface<MoverCase> {
 protected:
  // A cube of side 2 at the origin and a sphere of radius 0.5 at x = -3.05
  // moving along +x; one of the two is a trigger.
  TriggerCrossing() {
    // Without a body the sphere is static, and two static colliders meet only if a trigger is
    // involved. In that case the sphere is the trigger and the box is solid; in the others the box
    // is the trigger.
    const bool sphereIsTrigger = GetParam().mover == Mover::StaticTriggerByTransform;
    box = &Box("Box", {0, 0, 0}, {2, 2, 2}, !sphereIsTrigger);
    sphere = &Sphere("Sphere", {-3.05f, 0, 0}, 0.5f, sphereIsTrigger);
    switch (GetParam().mover) {
      case Mover::KinematicByTransform:
      case Mover::KinematicByMovePosition:
        body = &Body(*sphere, true);
        break;
      case Mover::DynamicByVelocity:
        body = &Body(*sphere, false, false);
        // At 0.02 s per step this is 0.1 per step, the same pace that MoveOneStep gives the other
        // movers.
        body->setVelocity({5.0f, 0, 0});
        break;
      case Mover::StaticTriggerByTransform:
        break;
    }
    boxLog = &Log(*box);
    sphereLog = &Log(*sphere);
  }

  // Moves the sphere by 0.1 and runs one physics step. The new place is set before the step so
  // that this step already sees it; a dynamic body needs nothing here because its velocity carries
  // it.
  void MoveOneStep() {
    const Vec3 next = sphere->transform().position() + Vec3{0.1f, 0, 0};
    switch (GetParam().mover) {
      case Mover::KinematicByTransform:
      case Mover::StaticTriggerByTransform:
        sphere->transform().setPosition(next);
        break;
      case Mover::KinematicByMovePosition:
        body->MovePosition(next);
        break;
      case Mover::DynamicByVelocity:
        break;
    }
    Steps(1);
  }

  BoxCollider* box = nullptr;
  SphereCollider* sphere = nullptr;
  // Stays null for the static trigger, so it may be used only in the branches of the movers that
  // have a body.
  Rigidbody* body = nullptr;
  ContactLog* boxLog = nullptr;
  ContactLog* sphereLog = nullptr;
};

TEST_P(TriggerCrossing, EntersOnceAndExitsOnceOnBothObjectsWithTheOtherCollider) {
  // Sixty moves take the sphere from -3.05 to 2.95, well past the point where the shapes part.
  // Contact lasts about thirty steps of these, but only its start and end are logged.
  for (int i = 0; i < 60; ++i) MoveOneStep();

  EXPECT_EQ(boxLog->entries, (Entries{"enter Sphere", "exit Sphere"}));
  EXPECT_EQ(sphereLog->entries, (Entries{"enter Box", "exit Box"}));
  // Entry and exit must both name the same collider, by address and not just by the name of its
  // object.
  EXPECT_EQ(boxLog->others, (std::vector<Collider*>{sphere, sphere}));
  EXPECT_EQ(sphereLog->others, (std::vector<Collider*>{box, box}));
  EXPECT_GT(sphere->transform().position().x, 2.5f) << "the sphere went all the way through";
}

TEST_P(TriggerCrossing, EntersWhenTheShapesTouchAndExitsWhenTheyPart) {
  // The shapes touch while the sphere's centre is within 1.5 of the box's
  // centre along x; the sphere stands at -3.05 + 0.1 k, so it enters at
  // -1.45 and leaves at 1.55 (one step later for a dynamic body).
  for (int i = 0; i < 60; ++i) MoveOneStep();
  // Both events must be there before their positions are read by index.
  ASSERT_EQ(sphereLog->positionsAtEvent.size(), 2u);
  // For the dynamic body the expected places become -1.35 and 1.65. The start at -3.05 keeps the
  // sphere 0.05 away from the limits of -1.5 and 1.5 at each step, so rounding cannot shift an
  // event to a neighbouring step.
  const float lag = 0.1f * static_cast<float>(GetParam().lagSteps);
  EXPECT_NEAR(sphereLog->positionsAtEvent[0].x, -1.45f + lag, 1e-3f);
  EXPECT_NEAR(sphereLog->positionsAtEvent[1].x, 1.55f + lag, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerCrossing,
                         ::testing::Values(MoverCase{"KinematicByTransform", Mover::KinematicByTransform, 0},
                                           MoverCase{"KinematicByMovePosition", Mover::KinematicByMovePosition, 0},
                                           MoverCase{"DynamicByVelocity", Mover::DynamicByVelocity, 1},
                                           MoverCase{"StaticTriggerByTransform", Mover::StaticTriggerByTransform, 0}),
                         [](const ::testing::TestParamInfo<MoverCase>& param) { return param.param.name; });

struct CornerCase {
  const char* name;
  // Below zero the sphere cuts into the edge, above zero it passes clear of it.
  float gap;  // closest distance between the sphere's centre and the box's edge, minus the radius
  bool touches;
};

class TriggerCorner : public PhysicsTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(TriggerCorner, OnlyRealShapeContactEnters) {
  // The sphere passes the box's edge at (1, 1) diagonally. At its closest its
  // bounding box overlaps the trigger's whichever the gap.
  const float radius = 0.5f;
  const float closest = radius + GetParam().gap;
  // Dividing by the square root of 2 splits the distance evenly over x and y. With a gap of 0.1
  // the centre passes at 1.424 on both axes; its bounding box then begins at 0.924, inside the
  // trigger's limit of 1, though the sphere itself stays clear.
  const Vec3 nearest{1.0f + closest / std::sqrt(2.0f), 1.0f + closest / std::sqrt(2.0f), 0.0f};
  // At right angles to the line from the edge to the nearest point, so the path comes no closer to
  // the edge than that point.
  const Vec3 along = Vec3{1.0f, -1.0f, 0.0f}.Normalized();
  BoxCollider& box = Box("Box", {0, 0, 0}, {2, 2, 2}, true);
  SphereCollider& sphere = Sphere("Sphere", nearest - along * 3.0f, radius);
  Body(sphere, true);
  ContactLog& boxLog = Log(box);
  ContactLog& sphereLog = Log(sphere);

  // The path runs from 3 before the nearest point to 3 beyond it and stands on it at i = 30. In
  // the grazing case the shapes touch within sqrt(0.5^2 - 0.4^2) = 0.3 of that point, which spans
  // several steps.
  for (int i = 0; i <= 60; ++i) {
    sphere.transform().setPosition(nearest + along * (-3.0f + 0.1f * static_cast<float>(i)));
    Steps(1);
  }
  const Entries expected = GetParam().touches ? Entries{"enter Sphere", "exit Sphere"} : Entries{};
  EXPECT_EQ(boxLog.entries, expected);
  EXPECT_EQ(sphereLog.entries.size(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(Gaps, TriggerCorner,
                         ::testing::Values(CornerCase{"ClearOfTheEdge", 0.1f, false},
                                           CornerCase{"GrazingTheEdge", -0.1f, true}),
                         [](const ::testing::TestParamInfo<CornerCase>& param) { return param.param.name; });

TEST_F(PhysicsTest, AColliderOfAChildReportsToItsObjectAndToItsRigidbodysObject) {
  GameObject& car = Object("Car", {-3.0f, 0, 0});
  Rigidbody& carBody = car.AddComponent<Rigidbody>();
  carBody.isKinematic = true;
  ContactLog& carLog = car.AddComponent<ContactLog>();
  // The bumper has a collider but no body of its own, so it belongs to the car's body and travels
  // with the car's Transform.
  GameObject& bumper = Object("Bumper", {-2.5f, 0, 0}, &car.transform());
  SphereCollider& bumperCollider = bumper.AddComponent<SphereCollider>();
  ContactLog& bumperLog = bumper.AddComponent<ContactLog>();
  BoxCollider& gate = Box("Gate", {0, 0, 0}, {1, 1, 1}, true);
  ContactLog& gateLog = Log(gate);

  EXPECT_EQ(bumperCollider.attachedRigidbody(), &carBody);
  // After thirty moves of 0.1 the bumper's centre is at x = 0.5, on the face of the gate. It is
  // still in contact, which is why no exit is expected.
  for (int i = 0; i < 30; ++i) {
    car.transform().Translate({0.1f, 0, 0});
    Steps(1);
  }
  EXPECT_EQ(carLog.entries, (Entries{"enter Gate"}));
  EXPECT_EQ(bumperLog.entries, (Entries{"enter Gate"}));
  EXPECT_EQ(gateLog.entries, (Entries{"enter Bumper"})) << "the other collider is the bumper, not the car";
}

TEST_F(PhysicsTest, EventsReachEveryEnabledComponentOfTheObjectButNotDisabledOnes) {
  BoxCollider& gate = Box("Gate", {0, 0, 0}, {1, 1, 1}, true);
  ContactLog& first = Log(gate);
  ContactLog& disabled = Log(gate);
  ContactLog& third = Log(gate);
  // Switched off before the first step, so it is already disabled when the entry is sent. The log
  // added after it must still be reached.
  disabled.setEnabled(false);
  SphereCollider& ball = Sphere("Ball", {0, 0, 0}, 0.5f);
  Body(ball, true);

  // The ball is created inside the gate, so one step is enough to find the pair without any
  // motion.
  Steps(1);
  EXPECT_EQ(first.entries, (Entries{"enter Ball"}));
  EXPECT_EQ(third.entries, (Entries{"enter Ball"}));
  EXPECT_TRUE(disabled.entries.empty());
}

TEST_F(PhysicsTest, TwoStaticSolidCollidersNeverMeetButAStaticTriggerMeetsAStaticCollider) {
  BoxCollider& wall = Box("Wall", {0, 0, 0}, {1, 1, 1}, false);
  BoxCollider& pillar = Box("Pillar", {0.5f, 0, 0}, {1, 1, 1}, false);
  // The zone spans x from -1.2 to -0.2. It overlaps the wall, which begins at -0.5, but not the
  // pillar, which begins at 0. Wall and pillar overlap each other, so an entry in the pillar's log
  // would mean that two static solids had met.
  SphereCollider& zone = Sphere("Zone", {-0.7f, 0, 0}, 0.5f, true);
  ContactLog& wallLog = Log(wall);
  ContactLog& pillarLog = Log(pillar);

  Steps(2);
  EXPECT_EQ(wallLog.entries, (Entries{"enter Zone"}));
  EXPECT_TRUE(pillarLog.entries.empty());
  // No attached body means that the zone is static too, so its meeting with the wall needed no
  // body on either side.
  EXPECT_EQ(zone.attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, ATriggerDoesNotMeetTheCollidersOfItsOwnBody) {
  SphereCollider& hull = Sphere("Ship", {0, 0, 0}, 1.0f);
  Body(hull, false, false);
  // A second collider on the same object, so hull and sensor share one body and one log. If they
  // met, the log would hold an entry naming the ship itself.
  SphereCollider& sensor = hull.gameObject().AddComponent<SphereCollider>();
  sensor.isTrigger = true;
  sensor.radius = 3.0f;
  ContactLog& log = Log(hull);
  // The buoy spans x from 2.3 to 2.7, outside the hull's radius of 1 and inside the sensor's
  // radius of 3, so an entry for it can come only from the sensor.
  Sphere("Buoy", {2.5f, 0, 0}, 0.2f);

  Steps(3);
  EXPECT_EQ(log.entries, (Entries{"enter Buoy"})) << "the sensor hears the buoy, never the hull";
}

TEST_F(PhysicsTest, EachColliderOfABodyReportsItsOwnContacts) {
  // A kinematic dumbbell: two spheres on children. Only the second one
  // passes through the trigger.
  GameObject& bar = Object("Bar", {-3.0f, 0, 0});
  bar.AddComponent<Rigidbody>().isKinematic = true;
  GameObject& left = Object("Left", {-3.0f, 0, 0}, &bar.transform());
  left.AddComponent<SphereCollider>().radius = 0.4f;
  GameObject& right = Object("Right", {-3.0f, 0, 2.0f}, &bar.transform());
  right.AddComponent<SphereCollider>().radius = 0.4f;
  // The gate covers z from 1.5 to 2.5. The left sphere reaches only z = 0.4 and passes it by,
  // while the right one goes through its middle.
  BoxCollider& gate = Box("Gate", {0, 0, 2.0f}, {1, 1, 1}, true);
  ContactLog& gateLog = Log(gate);
  ContactLog& barLog = bar.AddComponent<ContactLog>();

  // The spheres travel from x = -3 to 3, past both sides of the gate, so the right one enters and
  // leaves.
  for (int i = 0; i < 60; ++i) {
    bar.transform().Translate({0.1f, 0, 0});
    Steps(1);
  }
  EXPECT_EQ(gateLog.entries, (Entries{"enter Right", "exit Right"}));
  // The body's object hears the contacts of its child's collider. One entry and one exit show that
  // the left sphere added nothing.
  EXPECT_EQ(barLog.entries, (Entries{"enter Gate", "exit Gate"}));
}

}  // namespace
}  // namespace fc
