// CapeHelper: the copy of the cloth's collider pairs taken at creation, the
// whole list handed to the cloth on every add, the colliders it adds really
// holding the cloth off, and a helper with no cloth.

#include "vacuum/cape_helper.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"

namespace fc {
namespace {

using Pairs = std::vector<ClothSphereColliderPair>;

class CapeHelperTest : public ::testing::Test {
 protected:
  CapeHelperTest() {
    scene.AddSystem<PhysicsWorld>();
    Scene::BuildScope build(scene);
    GameObject& object = scene.CreateObject("Cape");
    object.transform().setPosition({0, 5, 0});
    // Level at first, reaching out along +z, so that it falls onto what is
    // below it.
    object.transform().setEulerAngles({-90, 0, 0});
    cloth = &object.AddComponent<Cloth>();
    cloth->settings.columns = 6;
    cloth->settings.rows = 6;
    cloth->settings.size = {1, 1};
  }

  SphereCollider& Sphere(const char* name, Vec3 at, float radius) {
    GameObject& object = scene.CreateObject(name);
    object.transform().setPosition(at);
    auto& sphere = object.AddComponent<SphereCollider>();
    sphere.radius = radius;
    return sphere;
  }

  CapeHelper& Helper(Cloth* capeSim) {
    Scene::BuildScope build(scene);
    auto& helper = scene.CreateObject("Helper").AddComponent<CapeHelper>();
    helper.capeSim = capeSim;
    return helper;
  }

  Scene scene;
  Cloth* cloth = nullptr;
};

TEST_F(CapeHelperTest, AtCreationItCopiesTheClothsPairsAndLaterChangesToTheClothDoNotReachIt) {
  SphereCollider& a = Sphere("A", {0, 0, 0}, 0.2f);
  SphereCollider& b = Sphere("B", {1, 0, 0}, 0.2f);
  cloth->SetSphereColliders({{&a, nullptr}, {&a, &b}});
  CapeHelper& helper = Helper(cloth);
  EXPECT_EQ(helper.sphereColliderPairs, (Pairs{{&a, nullptr}, {&a, &b}}));

  cloth->SetSphereColliders({});
  EXPECT_EQ(helper.sphereColliderPairs.size(), 2u) << "a copy, not a view";
}

TEST_F(CapeHelperTest, EachAddAppendsItsPairAndHandsTheWholeListToTheCloth) {
  SphereCollider& a = Sphere("A", {0, 0, 0}, 0.2f);
  SphereCollider& b = Sphere("B", {1, 0, 0}, 0.2f);
  SphereCollider& c = Sphere("C", {2, 0, 0}, 0.2f);
  cloth->SetSphereColliders({{&a, nullptr}});
  CapeHelper& helper = Helper(cloth);

  helper.AddCapsuleCollider(b, c);
  EXPECT_EQ(cloth->sphereColliders(), (Pairs{{&a, nullptr}, {&b, &c}}));

  // Pairs the cloth was given by someone else since are replaced by the
  // helper's list.
  cloth->SetSphereColliders({{&c, nullptr}});
  helper.AddSphereCollider(b);
  EXPECT_EQ(cloth->sphereColliders(), (Pairs{{&a, nullptr}, {&b, &c}, {&b, nullptr}}));
  EXPECT_EQ(helper.sphereColliderPairs, cloth->sphereColliders());

  helper.AddSphereCollider(b);
  EXPECT_EQ(cloth->sphereColliders().size(), 4u) << "the same sphere twice is two pairs";
}

TEST_F(CapeHelperTest, ASphereAddedWhileTheClothFallsHoldsItOff) {
  CapeHelper& helper = Helper(cloth);
  SphereCollider& ball = Sphere("Ball", {0, 4.5f, 0.5f}, 0.35f);
  helper.AddSphereCollider(ball);
  for (int i = 0; i < 150; ++i) scene.Step(0.02f);
  const Vec3 centre = ball.transform().position();
  for (int i = 0; i < cloth->nodeCount(); ++i) {
    EXPECT_GE(Vec3::Distance(cloth->NodePosition(i), centre), 0.35f + cloth->settings.thickness - 1e-4f) << i;
  }
}

TEST_F(CapeHelperTest, WithNoClothItSaysSoAndStillKeepsItsList) {
  LogCapture log;
  CapeHelper& helper = Helper(nullptr);
  EXPECT_TRUE(log.Contains("CapeHelper on \"Helper\" has no cloth"));
  SphereCollider& a = Sphere("A", {0, 0, 0}, 0.2f);
  helper.AddSphereCollider(a);
  helper.AddCapsuleCollider(a, a);
  EXPECT_EQ(helper.sphereColliderPairs, (Pairs{{&a, nullptr}, {&a, &a}}));
}

}  // namespace
}  // namespace fc
