// The nozzle's shove: a body it bumps into gets an upward velocity change of
// collisionForce at the contact point, whatever its mass, and spins when the
// contact is off its centre; bodies tagged "IgnoreForce" and colliders
// without a body are left alone.

#include <gtest/gtest.h>

#include "nozzle_fixture.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace fc {
namespace {

using testing::NozzleScene;

struct ShoveCase {
  const char* name;
  const char* tag;
  bool withBody;
  float mass;
  Vec3 from;  // direction from the nozzle's sphere to the ball
  bool shoved;
  bool spins;
};

class NozzleShove : public ::testing::TestWithParam<ShoveCase> {};

TEST_P(NozzleShove, LiftsWhatItBumpsIntoAtTheContactPoint) {
  const ShoveCase c = GetParam();
  NozzleScene s;
  SphereCollider& nozzleShape = s.head->gameObject().AddComponent<SphereCollider>();
  nozzleShape.radius = 0.3f;
  s.Frames(1);

  GameObject& ball = s.scene->CreateObject("Ball");
  ball.setTag(c.tag);
  // Just touching: the pair starts at the first step without a deep overlap
  // for the solver to push apart.
  ball.transform().setPosition(s.nozzle().position() + c.from.Normalized() * (0.3f + 0.5f - 0.002f));
  ball.AddComponent<SphereCollider>().radius = 0.5f;
  Rigidbody* body = nullptr;
  if (c.withBody) {
    body = &ball.AddComponent<Rigidbody>();
    body->mass = c.mass;
  }
  s.Frames(6);
  if (body == nullptr) return;
  if (c.shoved) {
    EXPECT_NEAR(body->velocity().y, s.head->collisionForce, 0.5f) << c.name;
  } else {
    EXPECT_LT(std::abs(body->velocity().y), 0.5f) << c.name;
  }
  const float spin = body->angularVelocity().Length();
  if (c.spins) {
    EXPECT_GT(spin, 1.0f) << c.name;
  } else {
    EXPECT_LT(spin, 0.1f) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, NozzleShove,
    ::testing::Values(ShoveCase{"beside", "Untagged", true, 1.0f, {1.0f, 0.0f, 0.0f}, true, true},
                      ShoveCase{"beside, heavy", "Untagged", true, 40.0f, {0.0f, 0.0f, 1.0f}, true, true},
                      ShoveCase{"below its centre", "Untagged", true, 1.0f, {0.0f, 1.0f, 0.0f}, true, false},
                      ShoveCase{"ignores force", "IgnoreForce", true, 1.0f, {1.0f, 0.0f, 0.0f}, false, false},
                      ShoveCase{"no body", "Untagged", false, 1.0f, {1.0f, 0.0f, 0.0f}, false, false}));

}  // namespace
}  // namespace fc
