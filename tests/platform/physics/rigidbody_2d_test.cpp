// Bodies held to the x-y plane: they slide along x and y and turn about z
// only, whatever pushes them, and their z stays where it was put; the 2-D
// box has flat bounds and a shape deep enough to meet them.

#include "platform/physics/rigidbody_2d.h"

#include "platform/physics/box_collider_2d.h"
#include "platform/physics/physics_fixture.h"

namespace fc::testing {
namespace {

using Rigidbody2DTest = PhysicsTest;

TEST_F(Rigidbody2DTest, MovesInThePlaneAndKeepsItsZExactly) {
  world.SetGravity({0, 0, -9.81f});
  GameObject& object = scene.CreateObject("Boid");
  object.transform().setPosition({1, 2, 3.25f});
  object.AddComponent<SphereCollider>();
  Rigidbody2D& body = object.AddComponent<Rigidbody2D>();
  body.setVelocity({2, -1, 5});
  body.setAngularVelocity({1, 1, 1});
  Steps(50);
  const Vec3 p = object.transform().position();
  EXPECT_NEAR(p.x, 1 + 2 * 50 * kStep, 1e-3);
  EXPECT_NEAR(p.y, 2 - 50 * kStep, 1e-3);
  EXPECT_EQ(p.z, 3.25f);
  EXPECT_EQ(body.velocity().z, 0.0f);
  EXPECT_EQ(body.velocity2D(), (Vec2{body.velocity().x, body.velocity().y}));
  const Vec3 spin = body.angularVelocity();
  EXPECT_EQ(spin.x, 0.0f);
  EXPECT_EQ(spin.y, 0.0f);
  EXPECT_GT(spin.z, 0.5f);
  const Vec3 up = object.transform().rotation() * Vec3{0, 0, 1};
  EXPECT_NEAR(up.z, 1.0f, 1e-4);  // turned about z only
}

TEST_F(Rigidbody2DTest, ThePlaneHoldsWhateverTheConstraintsSay) {
  Rigidbody2D body;
  body.constraints = RigidbodyConstraints::None;
  EXPECT_TRUE(HasConstraints(body.effectiveConstraints(), RigidbodyConstraints::FreezePositionZ |
                                                              RigidbodyConstraints::FreezeRotationX |
                                                              RigidbodyConstraints::FreezeRotationY));
  EXPECT_FALSE(HasConstraints(body.effectiveConstraints(), RigidbodyConstraints::FreezeRotationZ));
}

TEST_F(Rigidbody2DTest, TheBoxHasFlatBoundsAndADepthForThePhysicsWorld) {
  GameObject& object = scene.CreateObject("Area");
  object.transform().setPosition({10, 5, 7});
  object.transform().setLocalScale({2, 1, 1});
  BoxCollider2D& area = object.AddComponent<BoxCollider2D>();
  area.size = {4, 3};
  const Box3 bounds = area.bounds();
  EXPECT_EQ(bounds.center, (Vec3{10, 5, 7}));
  EXPECT_EQ(bounds.size, (Vec3{8, 3, 0}));
  EXPECT_EQ(area.WorldShape().halfExtents, (Vec3{4, 1.5f, BoxCollider2D::kDepth * 0.5f}));
}

}  // namespace
}  // namespace fc::testing
