// The two flocks: the flat one spawns its members in its 2-D box and steers
// them a few times a second within their speeds (a member never given a
// controller only waits); the 3-D one steers every frame by five weighted
// rules, keeps a zero steering's velocity pushed up to the minimum speed,
// and leaves members at the very same point out of the separation.

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/physics/sphere_collider.h"
#include "prototypes/boid_controller.h"
#include "prototypes/boid_flocking.h"
#include "prototypes/flock.h"
#include "prototypes/flock_controller.h"

namespace fc {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Frames(Scene& scene, int count) {
  for (int i = 0; i < count; ++i) scene.Step(kFrame);
}

Template BoidTemplate() {
  return Template("Boid", [](Scene& s, Transform* parent) -> GameObject& {
    GameObject& member = s.CreateObject("Boid", parent);
    member.AddComponent<SphereCollider>().radius = 0.1f;
    member.AddComponent<Rigidbody2D>().useGravity = false;
    member.AddComponent<BoidFlocking>();
    return member;
  });
}

Template FlockTemplate() {
  return Template("Member", [](Scene& s, Transform* parent) -> GameObject& {
    GameObject& member = s.CreateObject("Member", parent);
    Rigidbody& body = member.AddComponent<Rigidbody>();
    body.useGravity = false;
    member.AddComponent<Flock>()._rigidbody = &body;
    return member;
  });
}

struct FlatFlock {
  FlatFlock() : scene(11) {
    scene.AddSystem<PhysicsWorld>();
    chasee = &scene.CreateObject("Chasee");
    chasee->transform().setPosition({30, 0, 0});
    GameObject& object = scene.CreateObject("Flock");
    object.transform().setPosition({5, 5, 2});
    object.AddComponent<BoxCollider2D>().size = {10, 4};
    object.GetComponent<BoxCollider2D>()->isTrigger = true;
    controller = &object.AddComponent<BoidController>();
    controller->flockSize = 12;
    controller->minVelocity = 2;
    controller->maxVelocity = 6;
    controller->chasee = chasee;
    controller->memberTemplate = BoidTemplate();
  }
  Scene scene;
  GameObject* chasee = nullptr;
  BoidController* controller = nullptr;
};

TEST(FlatFlock, MembersSpawnInTheBoxParentedAndTakeTheControllersValues) {
  FlatFlock flock;
  flock.scene.Step(kFrame);
  ASSERT_EQ(flock.controller->boids.size(), 12u);
  for (GameObject* boid : flock.controller->boids) {
    ASSERT_NE(boid, nullptr);
    EXPECT_EQ(boid->transform().parent(), &flock.controller->transform());
    const Vec3 local = boid->transform().localPosition();
    EXPECT_GE(local.x, -5.0f);
    EXPECT_LE(local.x, 5.0f);
    EXPECT_GE(local.y, -2.0f);
    EXPECT_LE(local.y, 2.0f);
    EXPECT_EQ(local.z, 0.0f);  // a 2-D box has no depth
    const BoidFlocking& member = *boid->GetComponent<BoidFlocking>();
    EXPECT_TRUE(member.inited);
    EXPECT_EQ(member.Controller, &flock.controller->gameObject());
    EXPECT_EQ(member.minVelocity, 2.0f);
    EXPECT_EQ(member.maxVelocity, 6.0f);
    EXPECT_EQ(member.chasee, flock.chasee);
  }
}

TEST(FlatFlock, SteeredMembersKeepTheirSpeedBetweenMinimumAndMaximum) {
  FlatFlock flock;
  Frames(flock.scene, 1);
  for (int second = 0; second < 4; ++second) {
    Frames(flock.scene, 60);
    for (GameObject* boid : flock.controller->boids) {
      const float speed = boid->GetComponent<Rigidbody2D>()->velocity2D().Length();
      EXPECT_GE(speed, 2.0f - 1e-3f);
      EXPECT_LE(speed, 6.0f + 1e-3f);
    }
  }
  // The flock's means follow its members.
  Vec3 center;
  for (GameObject* boid : flock.controller->boids) center += boid->transform().localPosition();
  Frames(flock.scene, 1);
  EXPECT_NEAR(flock.controller->flockCenter.x, center.x / 12.0f, 1.0f);
  EXPECT_EQ(flock.controller->flockVelocity.z, 0.0f);
}

TEST(FlatFlock, AMemberWhoseControllerWasNeverSetOnlyWaits) {
  Scene scene(5);
  scene.AddSystem<PhysicsWorld>();
  GameObject& boid = scene.Instantiate(BoidTemplate());
  Rigidbody2D& body = *boid.GetComponent<Rigidbody2D>();
  body.setVelocity2D({0.5f, 0});
  Frames(scene, 120);
  EXPECT_FALSE(boid.GetComponent<BoidFlocking>()->inited);
  EXPECT_EQ(body.velocity2D(), (Vec2{0.5f, 0}));
}

// One controller at the origin with members placed by the test; the target
// is a child of the controller.
struct DeepFlock {
  explicit DeepFlock(int members) : scene(13) {
    scene.AddSystem<PhysicsWorld>();
    GameObject& object = scene.CreateObject("Flock");
    controller = &object.AddComponent<FlockController>();
    controller->flockSize = members;
    controller->memberTemplate = FlockTemplate();
    target = &scene.CreateObject("Target", &object.transform());
    controller->target = target;
    scene.Step(kFrame);  // the members are made
  }
  void OnlyWeights(int center, int velocity, int separation, int follow, int randomize) {
    controller->centerWeight = center;
    controller->velocityWeight = velocity;
    controller->separationWeight = separation;
    controller->followWeight = follow;
    controller->randomizeWeight = randomize;
  }
  Scene scene;
  FlockController* controller = nullptr;
  GameObject* target = nullptr;
};

TEST(DeepFlock, MembersAreMadeAtTheControllerAndKnowIt) {
  DeepFlock flock(5);
  ASSERT_EQ(flock.controller->flockList.size(), 5u);
  for (const Flock* member : flock.controller->flockList) {
    EXPECT_EQ(member->controller, flock.controller);
    EXPECT_EQ(member->transform().parent(), &flock.controller->transform());
  }
}

TEST(DeepFlock, AZeroSteeringKeepsTheVelocityPushedUpToTheMinimumSpeed) {
  const struct {
    Vec3 given;
    Vec3 expected;
  } cases[] = {
      {{0.2f, 0, 0}, {1, 0, 0}},  // below the minimum of 1: raised along it
      {{0, 20, 0}, {0, 8, 0}},    // above the maximum of 8: cut along it
      {{0, 0, 3}, {0, 0, 3}},     // in range: kept
  };
  for (const auto& c : cases) {
    DeepFlock flock(1);
    // A lone member following itself, with no random pull: every rule gives
    // zero.
    flock.OnlyWeights(1, 1, 1, 1, 0);
    flock.controller->target = &flock.controller->flockList[0]->gameObject();
    Rigidbody& body = *flock.controller->flockList[0]->_rigidbody;
    body.setVelocity(c.given);
    flock.scene.Step(kFrame);
    const Vec3 v = body.velocity();
    EXPECT_NEAR(v.x, c.expected.x, 1e-4);
    EXPECT_NEAR(v.y, c.expected.y, 1e-4);
    EXPECT_NEAR(v.z, c.expected.z, 1e-4);
  }
}

TEST(DeepFlock, SeparationPushesByTheInverseDistanceAndSkipsMembersOnTheSamePoint) {
  DeepFlock flock(3);
  flock.OnlyWeights(0, 0, 1, 0, 0);
  std::vector<Flock*>& members = flock.controller->flockList;
  members[0]->transform().setLocalPosition({0, 0, 0});
  members[1]->transform().setLocalPosition({2, 0, 0});
  members[2]->transform().setLocalPosition({0, 0, 0});  // on top of the first
  const Vec3 steer = members[0]->Steer();
  EXPECT_NEAR(steer.x, -0.5f, 1e-6);  // (0 - 2) / 2²
  EXPECT_EQ(steer.y, 0.0f);
  EXPECT_EQ(steer.z, 0.0f);
}

TEST(DeepFlock, TheRulesAddUpByTheirWeights) {
  DeepFlock flock(1);
  flock.OnlyWeights(2, 3, 5, 7, 0);
  Flock& member = *flock.controller->flockList[0];
  member.transform().setLocalPosition({1, 0, 0});
  member._rigidbody->setVelocity({0, 1, 0});
  flock.controller->flockCenter = {3, 0, 0};
  flock.controller->flockVelocity = {0, 2, 0};
  flock.target->transform().setLocalPosition({1, 0, 4});
  const Vec3 steer = member.Steer();
  EXPECT_NEAR(steer.x, 2 * 2.0f, 1e-5);  // centre
  EXPECT_NEAR(steer.y, 3 * 1.0f, 1e-5);  // velocity
  EXPECT_NEAR(steer.z, 7 * 4.0f, 1e-5);  // follow
  flock.OnlyWeights(0, 0, 0, 0, 1);
  EXPECT_NEAR(member.Steer().Length(), 1.0f, 1e-5);  // a random unit pull
}

}  // namespace
}  // namespace fc
