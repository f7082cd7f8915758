// A push at a world point moves a body as AddForce does and turns it about
// its centre of mass by the moment of the push, scaled by mass and step as
// the push's mode says; a push through the centre does not turn it, and a
// kinematic body ignores pushes.

#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/core/near.h"

namespace fc {
namespace {

using testing::kStep;
using testing::Near;
using testing::PhysicsTest;

// A ball of mass 2 and radius 0.5: moment of inertia 0.4 m r^2 = 0.2 about
// every axis through its centre.
constexpr float kMass = 2.0f;
constexpr float kInertia = 0.4f * kMass * 0.5f * 0.5f;

struct PushCase {
  const char* name;
  ForceMode mode;
  // For a push of (0, 0, 10): the velocity after one step, and the impulse
  // it stands for (what the moment arm turns into spin).
  float velocity;
  float impulse;
};

class RigidbodyPushAtPoint : public PhysicsTest, public ::testing::WithParamInterface<PushCase> {
 protected:
  Rigidbody& Ball(Vec3 at) {
    SphereCollider& ball = Sphere("Ball", at, 0.5f);
    Rigidbody& body = Body(ball, false, false);
    body.mass = kMass;
    body.angularDrag = 0.0f;
    Steps(1);
    return body;
  }
};

TEST_P(RigidbodyPushAtPoint, AnOffCentrePushMovesAndSpinsTheBodyByItsMode) {
  Rigidbody& body = Ball({3, 1, 0});
  // Half a unit to the +x side of the centre, pushing along +z: the moment
  // (0.5, 0, 0) x (0, 0, 10) = (0, -5, 0) turns +z towards -x about -y.
  body.AddForceAtPosition({0, 0, 10}, {3.5f, 1, 0}, GetParam().mode);
  EXPECT_TRUE(Near(body.angularVelocity(), Vec3::Zero())) << "queued until the step";
  Steps(1);
  EXPECT_TRUE(Near(body.velocity(), {0, 0, GetParam().velocity}, 1e-4f));
  const float spin = -0.5f * GetParam().impulse / kInertia;
  EXPECT_TRUE(Near(body.angularVelocity(), {0, spin, 0}, 1e-3f));
  Steps(1);
  EXPECT_TRUE(Near(body.angularVelocity(), {0, spin, 0}, 1e-3f)) << "applied once";
}

TEST_P(RigidbodyPushAtPoint, APushThroughTheCentreDoesNotSpin) {
  Rigidbody& body = Ball({0, 2, 0});
  body.AddForceAtPosition({4, 0, 10}, {0, 2, 0}, GetParam().mode);
  // Along the push's own line, off the centre: still no moment.
  body.AddForceAtPosition({4, 0, 10}, Vec3{0, 2, 0} + Vec3{4, 0, 10} * 0.05f, GetParam().mode);
  Steps(1);
  EXPECT_TRUE(Near(body.velocity(), Vec3{0.8f, 0, 2} * GetParam().velocity, 1e-4f));
  EXPECT_TRUE(Near(body.angularVelocity(), Vec3::Zero(), 1e-5f));
}

TEST_P(RigidbodyPushAtPoint, AKinematicBodyDropsIt) {
  SphereCollider& ball = Sphere("Ball", {0, 1, 0}, 0.5f);
  Rigidbody& body = Body(ball, true);
  Steps(1);
  body.AddForceAtPosition({0, 0, 10}, {0.5f, 1, 0}, GetParam().mode);
  Steps(3);
  EXPECT_TRUE(Near(ball.transform().position(), {0, 1, 0}));
  EXPECT_TRUE(Near(ball.transform().rotation() * Vec3::Forward(), Vec3::Forward()));
  body.isKinematic = false;
  body.useGravity = false;
  Steps(2);
  EXPECT_TRUE(Near(body.velocity(), Vec3::Zero())) << "nothing was kept for later";
  EXPECT_TRUE(Near(body.angularVelocity(), Vec3::Zero()));
}

INSTANTIATE_TEST_SUITE_P(Modes, RigidbodyPushAtPoint,
                         ::testing::Values(PushCase{"Force", ForceMode::Force, 10.0f / kMass* kStep, 10.0f * kStep},
                                           PushCase{"Acceleration", ForceMode::Acceleration, 10.0f * kStep,
                                                    10.0f * kMass* kStep},
                                           PushCase{"Impulse", ForceMode::Impulse, 10.0f / kMass, 10.0f},
                                           PushCase{"VelocityChange", ForceMode::VelocityChange, 10.0f, 10.0f * kMass}),
                         [](const ::testing::TestParamInfo<PushCase>& param) { return param.param.name; });

}  // namespace
}  // namespace fc
