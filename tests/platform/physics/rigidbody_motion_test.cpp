// How bodies move: gravity and landing, velocities, forces by mode,
// constraints, values set before the body exists, teleports and time scale.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/near.h"
#include "platform/physics/physics_fixture.h"

namespace fc {
namespace {

using fc::testing::ContactLog;
using fc::testing::kStep;
using fc::testing::Near;
using fc::testing::PhysicsTest;
using Entries = std::vector<std::string>;

// No test here sets gravity, so the expected falls rest on the world's default having this
// strength along -y.
constexpr float kGravity = 9.81f;

// Both objects carry a log, so the same landing is checked from either side. The ball gets its
// body before any step runs and starts 4 above the height at which it rests.
TEST_F(PhysicsTest, RigidbodyFallsUnderGravityAndLandsOnAStaticBoxOnce) {
  BoxCollider& floor = Box("Floor", {0, 0, 0}, {10, 1, 10}, false);
  SphereCollider& ball = Sphere("Ball", {0, 5, 0}, 0.5f);
  Rigidbody& body = Body(ball, false);
  ContactLog& floorLog = Log(floor);
  ContactLog& ballLog = Log(ball);

  // Semi-implicit Euler: after n steps v = -g n dt and the drop is g dt^2 n (n + 1) / 2.
  const int n = 25;
  // With n = 25 the speed is 9.81 * 0.02 * 25 = 4.905 and the drop is 9.81 * 0.0004 * 325 = 1.275,
  // so the ball is near y = 3.72. It must still be in the air here, or the formula for free fall
  // would not apply and the ball's log would not be empty.
  Steps(n);
  EXPECT_NEAR(body.velocity().y, -kGravity * kStep * n, 1e-3f);
  EXPECT_NEAR(ball.transform().position().y, 5.0f - kGravity * kStep * kStep * n * (n + 1) / 2.0f, 1e-3f);
  EXPECT_TRUE(ballLog.entries.empty());

  // A drop of 4 takes about 45 steps in total, so the ball lands early in these 150 and the rest
  // of them let it settle. The single entry in each log below therefore also shows that lasting
  // contact is not reported again.
  Steps(150);
  EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.02f) << "resting on the floor's top at 0.5";
  EXPECT_NEAR(body.velocity().Length(), 0.0f, 0.05f);
  EXPECT_EQ(ballLog.entries, (Entries{"collision Floor"}));
  EXPECT_EQ(floorLog.entries, (Entries{"collision Ball"}));

  // The test stops here unless there is exactly one collision, because the next line takes a
  // reference to element 0.
  ASSERT_EQ(ballLog.collisions.size(), 1u);
  const Collision& hit = ballLog.collisions[0];
  EXPECT_EQ(hit.collider, &floor);
  EXPECT_EQ(hit.gameObject, &floor.gameObject());
  EXPECT_TRUE(Near(hit.normal, {0, 1, 0}, 1e-3f)) << "from the floor towards the ball";
  EXPECT_NEAR(hit.point.y, 0.5f, 0.05f);
  // The relative velocity is that of the other object minus that of the one that hears the event.
  // For the ball this is 0 - (-8.86), a positive y, and the floor's log holds the same vector
  // negated. The bound of 8 leaves room for the step in which the contact is found.
  EXPECT_GT(hit.relativeVelocity.y, 8.0f) << "the floor comes up at the ball at about sqrt(2 g 4)";
  EXPECT_TRUE(Near(floorLog.collisions[0].normal, {0, -1, 0}, 1e-3f));
  EXPECT_TRUE(Near(floorLog.collisions[0].relativeVelocity, -hit.relativeVelocity, 1e-4f));
}

// The heights hold for colliders left at their default sizes, so a changed default has to be
// followed by new numbers in the cases.
struct LandingCase {
  const char* name;
  ColliderShape::Kind kind;
  float restingHeight;  // of the centre, on a floor whose top is at 0.5
};

class RigidbodyLanding : public PhysicsTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(RigidbodyLanding, RestingOnTheFloorEntersOnlyOnce) {
  BoxCollider& floor = Box("Floor", {0, 0, 0}, {10, 1, 10}, false);
  GameObject& falling = Object("Falling", {0.3f, 3, -0.2f});
  // No size is set on the new collider. Its default extent below the centre, added to the floor's
  // top at 0.5, gives the height that the case expects.
  switch (GetParam().kind) {
    case ColliderShape::Kind::Sphere:
      falling.AddComponent<SphereCollider>();
      break;
    case ColliderShape::Kind::Box:
      falling.AddComponent<BoxCollider>();
      break;
    case ColliderShape::Kind::Capsule:
      falling.AddComponent<CapsuleCollider>();
      break;
  }
  falling.AddComponent<Rigidbody>();
  ContactLog& floorLog = Log(floor);

  // Six seconds of simulation, while a fall of 2 takes about 0.64 s. The shape then lies on the
  // floor for the larger part of the run, where a contact that flickered on and off would show up
  // as further entries.
  Steps(300);
  EXPECT_NEAR(falling.transform().position().y, GetParam().restingHeight, 0.03f);
  EXPECT_EQ(floorLog.entries, (Entries{"collision Falling"}));
}

// The resting height is 0.5 for the floor's top plus half the shape's height: 0.5 + 0.5 = 1.0 for
// the sphere and the box, 0.5 + 1.0 = 1.5 for the capsule standing on its end.
INSTANTIATE_TEST_SUITE_P(Shapes, RigidbodyLanding,
                         ::testing::Values(LandingCase{"Sphere", ColliderShape::Kind::Sphere, 1.0f},
                                           LandingCase{"Box", ColliderShape::Kind::Box, 1.0f},
                                           LandingCase{"UprightCapsule", ColliderShape::Kind::Capsule, 1.5f}),
                         [](const ::testing::TestParamInfo<LandingCase>& param) { return param.param.name; });

// Sets a velocity in every physics step, as movement code does.
class Driver : public Component {
 public:
  Vec3 velocity;
  // The body is looked up at each call and used without a null check, so the object needs a
  // Rigidbody before its first step.
  void FixedUpdate() override { gameObject().GetComponent<Rigidbody>()->setVelocity(velocity); }
};

// Ten steps last 0.2 s, so the ball should go from (1, 0, 0) to (1.6, 0, -0.4). Reaching the full
// distance means that the velocity set in FixedUpdate already counts in the same step; if it took
// effect one step later, x would end at 1.54.
TEST_F(PhysicsTest, VelocitySetEachStepMovesTheRigidbodyByVelocityTimesStep) {
  SphereCollider& ball = Sphere("Ball", {1, 0, 0}, 0.5f);
  Body(ball, false, false);
  ball.gameObject().AddComponent<Driver>().velocity = {3, 0, -2};
  Steps(10);
  EXPECT_TRUE(Near(ball.transform().position(), Vec3{1, 0, 0} + Vec3{3, 0, -2} * (10 * kStep)));
}

struct ForceCase {
  const char* name;
  ForceMode mode;
  float velocityAfterOneStep;  // for a push of 10 on a body of mass 2
};

class RigidbodyForceMode : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(RigidbodyForceMode, ChangesTheVelocityAtTheNextStepByItsRule) {
  SphereCollider& ball = Sphere("Ball", {0, 0, 0}, 0.5f);
  Rigidbody& body = Body(ball, false, false);
  body.mass = 2.0f;
  // Without gravity this step leaves the ball at rest at the origin, so what the following steps
  // measure comes from the push alone.
  Steps(1);
  body.AddForce({10, 0, 0}, GetParam().mode);
  EXPECT_TRUE(Near(body.velocity(), Vec3::Zero())) << "queued until the step";
  Steps(1);
  EXPECT_NEAR(body.velocity().x, GetParam().velocityAfterOneStep, 1e-4f);
  // The step changes the velocity first and then moves the body with the new value. The impulse
  // case, for example, gives 5 per second and moves the ball 5 * 0.02 = 0.1 in that same step.
  EXPECT_NEAR(ball.transform().position().x, GetParam().velocityAfterOneStep * kStep, 1e-5f);
  // A push left in the queue would be added again here and double the velocity.
  Steps(1);
  EXPECT_NEAR(body.velocity().x, GetParam().velocityAfterOneStep, 1e-4f) << "applied once";
}

// Force and Impulse divide by the mass of 2, while Force and Acceleration multiply by the step of
// 0.02. The expected velocities are thus 0.1, 0.2, 5 and 10, all different, so a mode that
// followed another's rule would fail.
INSTANTIATE_TEST_SUITE_P(Modes, RigidbodyForceMode,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 10.0f / 2.0f * kStep},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 10.0f * kStep},
                                           ForceCase{"Impulse", ForceMode::Impulse, 10.0f / 2.0f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.0f}),
                         [](const ::testing::TestParamInfo<ForceCase>& param) { return param.param.name; });

// Gravity stays switched on for this body, as Body() does by default, so an unmoved ball shows
// that being kinematic overrides it.
TEST_F(PhysicsTest, KinematicRigidbodyIgnoresGravityForcesAndVelocity) {
  SphereCollider& ball = Sphere("Ball", {0, 3, 0}, 0.5f);
  Rigidbody& body = Body(ball, true);
  body.AddForce({0, 100, 0}, ForceMode::Impulse);
  body.setVelocity({5, 0, 0});
  Steps(10);
  EXPECT_TRUE(Near(ball.transform().position(), {0, 3, 0}));

  // These are targets for the next step. Until it runs the Transform keeps its old position;
  // afterwards the body and the Transform must agree.
  body.MovePosition({1, 3, 0});
  body.MoveRotation(Quat::Euler(0, 90, 0));
  EXPECT_TRUE(Near(ball.transform().position(), {0, 3, 0})) << "moves wait for the step";
  Steps(1);
  EXPECT_TRUE(Near(body.position(), {1, 3, 0}));
  EXPECT_TRUE(Near(ball.transform().position(), {1, 3, 0}));
  EXPECT_TRUE(fc::testing::SameRotation(body.rotation(), Quat::Euler(0, 90, 0)));
  // The body covers 1 unit in one step of 0.02 s, which makes 50 per second. The 5 per second set
  // earlier leaves no trace.
  EXPECT_TRUE(Near(body.velocity(), {1.0f / kStep, 0, 0}, 1e-2f)) << "the velocity of its last move";
}

TEST_F(PhysicsTest, AKinematicBodyPushesADynamicOneAndBothHearTheCollision) {
  SphereCollider& pusher = Sphere("Pusher", {-2, 0, 0}, 0.5f);
  Body(pusher, true);
  SphereCollider& ball = Sphere("Ball", {0, 0, 0}, 0.5f);
  Body(ball, false, false);
  ContactLog& pusherLog = Log(pusher);
  ContactLog& ballLog = Log(ball);

  // The surfaces start 1 apart, so the spheres touch after about ten moves of 0.1. The remaining
  // moves drive the pusher on to x = 0, where the ball stood, and the ball has to give way.
  for (int i = 0; i < 20; ++i) {
    pusher.transform().Translate({0.1f, 0, 0});
    Steps(1);
  }
  EXPECT_GT(ball.transform().position().x, 0.5f) << "pushed ahead of the pusher";
  EXPECT_NEAR(pusher.transform().position().x, 0.0f, 1e-5f) << "a kinematic body is not pushed back";
  EXPECT_EQ(pusherLog.entries, (Entries{"collision Ball"}));
  EXPECT_EQ(ballLog.entries, (Entries{"collision Pusher"}));
  ASSERT_EQ(ballLog.collisions.size(), 1u);
  // Seen from the ball, the normal points from the pusher towards it, along +x. The ball is at
  // rest when hit, so the relative velocity is the pusher's own: 0.1 per step of 0.02 s, taken
  // from the change of its Transform.
  EXPECT_TRUE(Near(ballLog.collisions[0].normal, {1, 0, 0}, 1e-3f));
  EXPECT_NEAR(ballLog.collisions[0].relativeVelocity.x, 0.1f / kStep, 0.1f) << "the pusher comes at 5 per second";
}

TEST_F(PhysicsTest, AngularVelocityIsInRadiansPerSecond) {
  BoxCollider& crate = Box("Crate", {0, 0, 0}, {1, 1, 1}, false);
  Rigidbody& body = Body(crate, false, false);
  // Angular drag would slow the spin and leave the turn short of 90 degrees. Fifty steps last one
  // second, so pi / 2 radians per second should give exactly a quarter turn.
  body.angularDrag = 0.0f;
  body.setAngularVelocity({0, kPi / 2.0f, 0});
  Steps(50);
  EXPECT_TRUE(fc::testing::SameRotation(crate.transform().rotation(), Quat::Euler(0, 90, 0), 1e-5f));
  EXPECT_NEAR(body.angularVelocity().y, kPi / 2.0f, 1e-4f);
}

TEST_F(PhysicsTest, DragSlowsTheVelocityByOneOverOnePlusDragTimesStep) {
  SphereCollider& ball = Sphere("Ball", {0, 0, 0}, 0.5f);
  Rigidbody& body = Body(ball, false, false);
  body.drag = 2.0f;
  body.setVelocity({3, 0, 0});
  Steps(5);
  // Each step divides the velocity by 1 + 2 * 0.02 = 1.04, so five steps leave 3 / 1.04^5 = 2.466.
  // Exponential decay would give about 2.456, which the tolerance tells apart.
  EXPECT_NEAR(body.velocity().x, 3.0f * std::pow(1.0f / (1.0f + 2.0f * kStep), 5.0f), 1e-4f);
}

class RigidbodyFreezeRotation : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RigidbodyFreezeRotation, KeepsAnOverhangingBoxUpright) {
  // A cube resting with most of its weight beyond a ledge tips over unless
  // its rotation is frozen.
  const bool frozen = GetParam();
  Box("Ledge", {0, 0, 0}, {2, 1, 2}, false);
  // The ledge ends at x = 1 and the crate spans 0.85 to 1.85, so its centre hangs 0.35 past the
  // edge. It starts 0.01 above the ledge's top and drops onto it.
  BoxCollider& crate = Box("Crate", {1.35f, 1.01f, 0}, {1, 1, 1}, false);
  Rigidbody& body = Body(crate, false);
  if (frozen) body.constraints = RigidbodyConstraints::FreezeRotation;
  Steps(100);
  const float tilt = Quat::Angle(crate.transform().rotation(), Quat::Identity());
  if (frozen) {
    EXPECT_LT(tilt, 0.01f);
    // A spin set directly must be held back as well as one caused by contact. Unfrozen, 5 radians
    // per second over ten steps would turn the crate by about one radian.
    body.setAngularVelocity({0, 0, 5});
    Steps(10);
    EXPECT_LT(Quat::Angle(crate.transform().rotation(), Quat::Identity()), 0.01f);
  } else {
    EXPECT_GT(tilt, 10.0f) << "the control: a free crate does tip";
  }
}

INSTANTIATE_TEST_SUITE_P(Constraint, RigidbodyFreezeRotation, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return std::string(param.param ? "Frozen" : "Free");
                         });

TEST_F(PhysicsTest, FreezePositionYKeepsTheHeightWhateverTheVelocity) {
  SphereCollider& ball = Sphere("Ball", {0, 2, 0}, 0.5f);
  Rigidbody& body = Body(ball, false);
  body.constraints = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY;
  body.setVelocity({1, 5, 0});
  Steps(20);
  // Compared exactly, since a frozen axis must not drift at all, although both gravity and the 5
  // per second set above act on it. Motion along x goes on as usual and covers 0.4.
  EXPECT_EQ(ball.transform().position().y, 2.0f);
  EXPECT_NEAR(ball.transform().position().x, 20 * kStep, 1e-4f);
  EXPECT_EQ(body.velocity().y, 0.0f);
}

TEST_F(PhysicsTest, RigidbodyValuesSetWhileBuildingApplyWhenTheBodyIsMade) {
  GameObject* object = nullptr;
  {
    // While this scope is open the body has not been made, so the settings below have to be kept
    // and handed over later. The scope must close before the first step.
    Scene::BuildScope build(scene);
    object = &Object("Ball", {0, 0, 0});
    object->AddComponent<SphereCollider>();
    Rigidbody& body = object->AddComponent<Rigidbody>();
    body.useGravity = false;
    body.constraints = RigidbodyConstraints::FreezePositionZ;
    body.setVelocity({2, 0, 0});
    // The push along z meets the frozen z axis and must have no effect; otherwise the ball would
    // end at z = 0.6.
    body.AddForce({0, 0, 3}, ForceMode::VelocityChange);
    body.MovePosition({1, 0, 0});
    EXPECT_TRUE(Near(body.velocity(), {2, 0, 0}));
  }
  Steps(10);
  // The requested position 1 serves as the start and the kept velocity adds 2 * 0.2 = 0.4, so x
  // ends at 1.4.
  EXPECT_TRUE(Near(object->transform().position(), {1.0f + 2.0f * 10 * kStep, 0, 0}));
}

TEST_F(PhysicsTest, BodiesMadeBeforeTheWorldJoinAtItsFirstStep) {
  // The fixture's own scene already has a world, so a second scene is needed in which the object
  // comes first.
  Scene late;
  GameObject& object = late.CreateObject("Ball");
  object.AddComponent<SphereCollider>();
  Rigidbody& body = object.AddComponent<Rigidbody>();
  body.useGravity = false;
  body.setVelocity({1, 0, 0});
  late.AddSystem<PhysicsWorld>();
  for (int i = 0; i < 10; ++i) late.Step(kStep);
  // All ten steps count, the first included, so joining costs no step and the velocity set earlier
  // survives.
  EXPECT_NEAR(object.transform().position().x, 10 * kStep, 1e-4f);
}

TEST_F(PhysicsTest, SettingTheTransformOfADynamicBodyPlacesItAndKeepsItsVelocity) {
  SphereCollider& ball = Sphere("Ball", {0, 0, 0}, 0.5f);
  Rigidbody& body = Body(ball, false, false);
  body.setVelocity({1, 0, 0});
  Steps(2);
  // A dynamic body jumps to the new place without taking the jump for motion. The next step adds
  // only 1 * 0.02, giving x = 5.02.
  ball.transform().setPosition({5, 0, 0});
  Steps(1);
  EXPECT_TRUE(Near(body.position(), {5.0f + kStep, 0, 0}));
  EXPECT_TRUE(Near(ball.transform().position(), {5.0f + kStep, 0, 0}));
}

TEST_F(PhysicsTest, TimeScaleZeroRunsNoPhysicsSteps) {
  SphereCollider& ball = Sphere("Ball", {0, 5, 0}, 0.5f);
  Rigidbody& body = Body(ball, false);
  Steps(1);
  const Vec3 before = ball.transform().position();
  scene.time().setTimeScale(0.0f);
  // The scene is still stepped here, but no physics step runs, so the positions are compared
  // exactly. Restoring the scale lets the fall continue.
  Steps(20);
  EXPECT_EQ(ball.transform().position(), before);
  EXPECT_EQ(body.position(), before);

  scene.time().setTimeScale(1.0f);
  Steps(1);
  EXPECT_LT(ball.transform().position().y, before.y);
}

TEST_F(PhysicsTest, BadMassIsReportedOnceAndTheBodyStillFalls) {
  LogCapture log;
  SphereCollider& ball = Sphere("Ball", {0, 5, 0}, 0.5f);
  Rigidbody& body = Body(ball, false);
  body.mass = -1.0f;
  Steps(5);
  // Five steps run with the bad mass, yet it is logged once and the message names the object. The
  // body goes on falling and reaches 9.81 * 0.1 = 0.981 per second.
  EXPECT_EQ(log.Count("mass must be a number > 0"), 1u);
  EXPECT_TRUE(log.Contains("\"Ball\""));
  EXPECT_NEAR(body.velocity().y, -kGravity * 5 * kStep, 1e-3f);
}

}  // namespace
}  // namespace fc
