// The character's cape: a cloth on a child at the shoulders, drawn with its
// material, hanging from the character's body as it moves.

#include "vacuum/cape.h"

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/cloth_renderer.h"

namespace fc {
namespace {

// Builds a character with a cape through AddCape, then runs it forward to see that the top edge
// holds and the hem trails. The build scope lets the body and cape be fully set up before the
// simulation starts.
TEST(CapeTest, HangsFromTheShouldersAndTrailsBehindTheRunningCharacter) {
  Scene scene;
  scene.AddSystem<PhysicsWorld>();
  CapeSettings settings;
  settings.cloth.columns = 5;
  settings.cloth.rows = 7;
  settings.cloth.size = {0.6f, 0.9f};
  settings.shoulders = {0, 1.4f, -0.2f};
  settings.material.color = Rgba{0.7f, 0.1f, 0.1f, 1};
  settings.randomAcceleration = {0.5f, 0.5f, 0.5f};
  GameObject* character = nullptr;
  Rigidbody* body = nullptr;
  Cloth* cape = nullptr;
  {
    Scene::BuildScope build(scene);
    character = &scene.CreateObject("Character");
    character->setLayer(3);
    character->AddComponent<SphereCollider>().radius = 0.5f;
    body = &character->AddComponent<Rigidbody>();
    // Without gravity the body does not fall, so its motion is the run along +z.
    body->useGravity = false;
    cape = &AddCape(*character, settings);
  }
  ASSERT_TRUE(cape->simulated()) << "built with the settings given";
  EXPECT_EQ(cape->randomAcceleration, settings.randomAcceleration);
  // 5 columns times 7 rows.
  EXPECT_EQ(cape->nodeCount(), 35);
  GameObject& capeObject = cape->gameObject();
  EXPECT_EQ(capeObject.name(), "Cape");
  EXPECT_EQ(capeObject.layer(), 3);
  EXPECT_EQ(capeObject.transform().parent(), &character->transform());
  ASSERT_NE(capeObject.GetComponent<ClothRenderer>(), nullptr);
  EXPECT_EQ(capeObject.GetComponent<ClothRenderer>()->material.color, settings.material.color);

  // Running along +z, facing +z: the cape's hem flies out behind (-z).
  body->setVelocity({0, 0, 4});
  // 1.2 seconds at speed 4, about 4.8 units of travel.
  for (int i = 0; i < 60; ++i) scene.Step(0.02f);
  const Transform& t = character->transform();
  // Nodes are numbered row by row from the top, so node 2 is the middle of the first five.
  EXPECT_NEAR(Vec3::Distance(cape->NodePosition(2), t.TransformPoint(settings.shoulders)), 0.0f, 1e-4f)
      << "the middle of the top edge stays at the shoulders";
  // Node 32, the middle of the last row, taken in the character's space so that the distance run
  // cancels out.
  const Vec3 hem = t.InverseTransformPoint(cape->NodePosition(6 * 5 + 2));
  // The shoulders are at z -0.2, so the hem must be beyond -0.4.
  EXPECT_LT(hem.z, settings.shoulders.z - 0.2f);
}

}  // namespace
}  // namespace fc
