// Bumping into loose bodies: a body with a Rigidbody gets the velocity
// change (forward + 1.25 up) x collisionForce whatever its mass, unless its
// object is tagged "IgnoreForce"; walls and other bodiless colliders are
// not pushed. The camera eases above the walking character at its height.

#include <gtest/gtest.h>

#include <string>

#include "platform/physics/sphere_collider.h"
#include "support/vec_matchers.h"
#include "vacuum_fixture.h"

namespace fc {
namespace {

using testing::VacuumCharacterScene;

struct ShoveCase {
  const char* tag;
  bool withBody;
  float mass;
  bool shoved;
};

class Shove : public ::testing::TestWithParam<ShoveCase> {};

TEST_P(Shove, GivesBumpedBodiesAVelocityChangeUnlessTheyIgnoreForce) {
  const ShoveCase c = GetParam();
  VacuumCharacterScene s;
  GameObject& ball = s.scene->CreateObject("Ball");
  ball.transform().setPosition({0.0f, 0.5f, 2.0f});
  ball.setTag(c.tag);
  ball.AddComponent<SphereCollider>();
  Rigidbody* body = nullptr;
  if (c.withBody) {
    body = &ball.AddComponent<Rigidbody>();
    body->mass = c.mass;
  }
  s.Axes(0, 1);
  float highest = 0.0f;
  for (int frame = 0; frame < 120; ++frame) {
    s.Frames(1);
    if (body != nullptr) highest = std::max(highest, body->velocity().y);
  }
  EXPECT_EQ(s.player->bodiesShoved(), c.shoved ? 1 : 0);
  if (c.shoved) {
    // The lift is 1.25 x 5 = 6.25 straight away, before gravity eats it.
    EXPECT_GT(highest, 5.0f) << "mass " << c.mass;
    EXPECT_GT(ball.transform().position().z, 4.0f) << "sent forward";
  } else if (body != nullptr) {
    EXPECT_LT(highest, 2.0f) << "only the bump itself moved it";
  }
}

INSTANTIATE_TEST_SUITE_P(Bodies, Shove,
                         ::testing::Values(ShoveCase{"Untagged", true, 1.0f, true},
                                           ShoveCase{"Untagged", true, 50.0f, true},
                                           ShoveCase{"IgnoreForce", true, 1.0f, false},
                                           ShoveCase{"Untagged", false, 1.0f, false}));

TEST(CameraFollow, EasesAboveTheCharacterAtItsHeight) {
  VacuumCharacterScene s;
  s.camera->height = 9.0f;
  s.Axes(1, 0);
  s.Seconds(1.0f);
  const Vec3 camera = s.camera->transform().position();
  const Vec3 body = s.body->position();
  EXPECT_LT(camera.x, body.x) << "it trails the character";
  EXPECT_GT(camera.x, body.x - 1.5f);
  s.Axes(0, 0);
  s.Seconds(3.0f);
  EXPECT_THAT(s.camera->transform().position(),
              testing::Vec3Near({s.body->position().x, 9.0f, s.body->position().z}, 1e-2f));
}

}  // namespace
}  // namespace fc
