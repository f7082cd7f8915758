// The layer collision matrix: symmetric, all pairs on by default, and pairs
// it keeps apart never meet.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/physics/physics_fixture.h"

namespace fc {
namespace {

using fc::testing::ContactLog;
using fc::testing::PhysicsTest;
using Entries = std::vector<std::string>;

constexpr int kWalls = 8;
constexpr int kBalls = 9;

TEST_F(PhysicsTest, LayerMatrixIsSymmetricWithEveryPairOnByDefault) {
  EXPECT_TRUE(world.LayersCollide(0, 0));
  EXPECT_TRUE(world.LayersCollide(kWalls, kBalls));
  EXPECT_TRUE(world.LayersCollide(31, 5));

  world.SetLayerCollision(kWalls, kBalls, false);
  EXPECT_FALSE(world.LayersCollide(kWalls, kBalls));
  EXPECT_FALSE(world.LayersCollide(kBalls, kWalls));
  EXPECT_TRUE(world.LayersCollide(kWalls, kWalls));
  EXPECT_TRUE(world.LayersCollide(kBalls, kBalls));
  EXPECT_TRUE(world.LayersCollide(kWalls, 10));

  world.SetLayerCollision(kBalls, kWalls, true);
  EXPECT_TRUE(world.LayersCollide(kWalls, kBalls));
}

TEST_F(PhysicsTest, LayerOutsideTheMatrixIsReportedAndChangesNothing) {
  LogCapture log;
  world.SetLayerCollision(32, 0, false);
  world.SetLayerCollision(0, -1, false);
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains("layers are 0..31"));
  EXPECT_TRUE(world.LayersCollide(0, 0));
}

class PhysicsLayerPair : public PhysicsTest, public ::testing::WithParamInterface<bool> {
 protected:
  PhysicsLayerPair() { world.SetLayerCollision(kWalls, kBalls, GetParam()); }
  bool collide() const { return GetParam(); }
};

TEST_P(PhysicsLayerPair, TriggerEventsOnlyBetweenLayersThatCollide) {
  BoxCollider& gate = Box("Gate", {0, 0, 0}, {1, 1, 1}, true);
  gate.gameObject().setLayer(kWalls);
  SphereCollider& ball = Sphere("Ball", {-2, 0, 0}, 0.5f);
  ball.gameObject().setLayer(kBalls);
  Body(ball, true);
  ContactLog& gateLog = Log(gate);
  ContactLog& ballLog = Log(ball);

  for (int i = 0; i < 40; ++i) {
    ball.transform().Translate({0.1f, 0, 0});
    Steps(1);
  }
  const Entries expected = collide() ? Entries{"enter Ball", "exit Ball"} : Entries{};
  EXPECT_EQ(gateLog.entries, expected);
  EXPECT_EQ(ballLog.entries.size(), expected.size());
}

TEST_P(PhysicsLayerPair, SolidBodiesOnLayersThatDoNotCollidePassThrough) {
  BoxCollider& floor = Box("Floor", {0, 0, 0}, {10, 1, 10}, false);
  floor.gameObject().setLayer(kWalls);
  SphereCollider& ball = Sphere("Ball", {0, 2, 0}, 0.5f);
  ball.gameObject().setLayer(kBalls);
  Body(ball, false);
  ContactLog& floorLog = Log(floor);

  Steps(60);
  if (collide()) {
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.02f) << "rests on the floor";
    EXPECT_EQ(floorLog.entries, (Entries{"collision Ball"}));
  } else {
    EXPECT_LT(ball.transform().position().y, -2.0f) << "falls through the floor";
    EXPECT_TRUE(floorLog.entries.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Matrix, PhysicsLayerPair, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& param) {
  return std::string(param.param ? "Colliding" : "Apart");
});

// Two triggers that overlap and never move: pairs the layers keep apart are
// not kept by the broadphase, so these cases show that a pair comes back as
// soon as its colliders may meet, without either of them moving.
struct StillPairCase {
  const char* name;
  bool ruleAtStart;  // whether kWalls meets kBalls before the change
  int sensorLayer;   // the sensor's layer before the change
  bool ruleAfter;    // the rule after the change
  int layerAfter;    // the sensor's layer after the change
  Entries beforeChange;
  Entries afterChange;
};

class StillTriggerPair : public PhysicsTest, public ::testing::WithParamInterface<StillPairCase> {};

TEST_P(StillTriggerPair, MeetsAsSoonAsTheLayersLetIt) {
  const StillPairCase& c = GetParam();
  world.SetLayerCollision(kWalls, kBalls, c.ruleAtStart);
  BoxCollider& gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
  gate.gameObject().setLayer(kWalls);
  SphereCollider& sensor = Sphere("Sensor", {0.5f, 0, 0}, 0.5f, true);
  sensor.gameObject().setLayer(c.sensorLayer);
  ContactLog& gateLog = Log(gate);

  Steps(3);
  EXPECT_EQ(gateLog.entries, c.beforeChange);
  gateLog.entries.clear();
  world.SetLayerCollision(kWalls, kBalls, c.ruleAfter);
  sensor.gameObject().setLayer(c.layerAfter);
  Steps(3);
  EXPECT_EQ(gateLog.entries, c.afterChange);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StillTriggerPair,
    ::testing::Values(StillPairCase{"RuleTurnedOn", false, kBalls, true, kBalls, {}, {"enter Sensor"}},
                      StillPairCase{"RuleTurnedOff", true, kBalls, false, kBalls, {"enter Sensor"}, {"exit Sensor"}},
                      StillPairCase{"MovedOntoAMeetingLayer", false, kBalls, false, 10, {}, {"enter Sensor"}},
                      StillPairCase{
                          "MovedOntoAnIgnoredLayer", false, 10, false, kBalls, {"enter Sensor"}, {"exit Sensor"}},
                      StillPairCase{"NothingChanges", false, kBalls, false, kBalls, {}, {}}),
    [](const ::testing::TestParamInfo<StillPairCase>& param) { return std::string(param.param.name); });

TEST_F(PhysicsTest, EachColliderOfABodyFollowsItsOwnLayer) {
  // A body on two feet, the right one 0.5 lower: only the left foot's layer
  // meets the floor, so the right foot sinks into it and the left one stands.
  BoxCollider& floor = Box("Floor", {0, 0, 0}, {10, 1, 10}, false);
  floor.gameObject().setLayer(10);
  world.SetLayerCollision(kBalls, 10, false);
  GameObject& walker = Object("Walker", {0, 3, 0});
  Rigidbody& body = walker.AddComponent<Rigidbody>();
  body.constraints = RigidbodyConstraints::FreezeRotation;
  GameObject& left = Object("Left", {-1, 2.5f, 0}, &walker.transform());
  left.setLayer(kWalls);
  left.AddComponent<SphereCollider>();
  GameObject& right = Object("Right", {1, 2.0f, 0}, &walker.transform());
  right.setLayer(kBalls);
  right.AddComponent<SphereCollider>();
  ContactLog& floorLog = Log(floor);

  Steps(100);
  EXPECT_NEAR(left.transform().position().y, 1.0f, 0.02f) << "the left foot stands on the floor";
  EXPECT_NEAR(right.transform().position().y, 0.5f, 0.02f) << "the right foot is in the floor";
  EXPECT_EQ(floorLog.entries, (Entries{"collision Left"}));
}

}  // namespace
}  // namespace fc
