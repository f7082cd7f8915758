// The aim solver turns a body joint and the head joint below it towards a
// target, no faster than its turn rate and no further than its limit, holds
// still while disabled, and turns back to rest without a target.

#include "platform/misc/aim_solver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/near.h"
#include "platform/core/scene.h"

namespace fc {
namespace {

using testing::SameRotation;

// A character at the origin facing +z, a body joint and a head joint on top
// of each other, and a target to aim at.
class AimRig : public ::testing::Test {
 protected:
  AimRig() {
    body.transform().setLocalPosition({0, 1, 0});
    head.transform().setLocalPosition({0, 0.5f, 0});
    solver.bodyJoint = &body.transform();
    solver.headJoint = &head.transform();
    solver.turnRate = 90.0f;  // 9 degrees per 0.1 s frame
    solver.maxAngle = 80.0f;
  }
  // Puts the target on the floor at a heading (degrees from +z towards +x).
  void PlaceTarget(float heading, float distance = 10.0f) {
    const float r = heading * kDegToRad;
    fire.transform().setPosition({distance * std::sin(r), 0, distance * std::cos(r)});
  }
  static float WorldHeading(const GameObject& object) { return HeadingDegrees(object.transform().forward()); }

  Scene scene;
  GameObject& character = scene.CreateObject("character");
  GameObject& body = scene.CreateObject("spine", &character.transform());
  GameObject& head = scene.CreateObject("head", &body.transform());
  GameObject& fire = scene.CreateObject("fire");
  AimSolver& solver = character.AddComponent<AimSolver>();
};

TEST_F(AimRig, TurnsAtMostTheTurnRateEachFrameUntilTheHeadFacesTheTarget) {
  PlaceTarget(90.0f);
  solver.SetTarget(&fire.transform());
  ASSERT_EQ(solver.target(), &fire.transform());
  float body0 = 0.0f;
  float head0 = 0.0f;
  for (int frame = 1; frame <= 20; ++frame) {
    scene.Step(0.1f);
    EXPECT_LE(std::fabs(solver.bodyYaw() - body0), 9.0f + 1e-3f) << "frame " << frame;
    EXPECT_LE(std::fabs(solver.headYaw() - head0), 9.0f + 1e-3f) << "frame " << frame;
    if (frame == 1) {
      EXPECT_NEAR(solver.bodyYaw(), 9.0f, 1e-3f) << "a full step when far away";
    }
    body0 = solver.bodyYaw();
    head0 = solver.headYaw();
  }
  // The body stops at its limit; the head, solved after it, turns the rest.
  EXPECT_NEAR(solver.bodyYaw(), 80.0f, 1e-3f);
  EXPECT_NEAR(solver.headYaw(), 10.0f, 1e-2f);
  EXPECT_NEAR(WorldHeading(body), 80.0f, 1e-2f);
  EXPECT_NEAR(WorldHeading(head), 90.0f, 1e-2f);
  EXPECT_TRUE(SameRotation(body.transform().localRotation(), Quat::AngleAxis(80.0f, Vec3::Up())));
}

TEST_F(AimRig, StopsAtTheMaximumAngleForATargetFarToTheSide) {
  solver.maxAngle = 30.0f;
  PlaceTarget(-150.0f);  // behind, to the left
  solver.SetTarget(&fire.transform());
  for (int i = 0; i < 30; ++i) scene.Step(0.1f);
  EXPECT_NEAR(solver.bodyYaw(), -30.0f, 1e-3f);
  EXPECT_NEAR(solver.headYaw(), -30.0f, 1e-3f) << "each joint has its own limit from its rest";
  EXPECT_NEAR(WorldHeading(head), -60.0f, 1e-2f);
}

TEST_F(AimRig, DoesNothingWhileDisabledAndResumesFromWhereItStood) {
  PlaceTarget(90.0f);
  solver.SetTarget(&fire.transform());
  for (int i = 0; i < 3; ++i) scene.Step(0.1f);
  const Quat held = body.transform().localRotation();
  solver.setEnabled(false);
  for (int i = 0; i < 5; ++i) scene.Step(0.1f);
  EXPECT_NEAR(solver.bodyYaw(), 27.0f, 1e-3f);
  EXPECT_EQ(body.transform().localRotation(), held);
  solver.SetTarget(nullptr);
  scene.Step(0.1f);
  EXPECT_EQ(body.transform().localRotation(), held) << "not even back to rest";
  solver.SetTarget(&fire.transform());
  solver.setEnabled(true);
  scene.Step(0.1f);
  EXPECT_NEAR(solver.bodyYaw(), 36.0f, 1e-3f);
}

TEST_F(AimRig, TurnsBackToRestAtTheSameRateWithoutATarget) {
  const Quat bodyRest = Quat::AngleAxis(-20.0f, Vec3::Up());
  body.transform().setLocalRotation(bodyRest);
  PlaceTarget(25.0f);  // 45 degrees right of the body's rest facing
  solver.SetTarget(&fire.transform());
  for (int i = 0; i < 10; ++i) scene.Step(0.1f);
  ASSERT_NEAR(solver.bodyYaw(), 45.0f, 1e-3f);
  solver.SetTarget(nullptr);
  scene.Step(0.1f);
  EXPECT_NEAR(solver.bodyYaw(), 36.0f, 1e-3f);
  for (int i = 0; i < 10; ++i) scene.Step(0.1f);
  EXPECT_EQ(solver.bodyYaw(), 0.0f);
  EXPECT_EQ(solver.headYaw(), 0.0f);
  EXPECT_TRUE(SameRotation(body.transform().localRotation(), bodyRest));
  EXPECT_TRUE(SameRotation(head.transform().localRotation(), Quat::Identity()));
}

TEST_F(AimRig, AimsInTheParentsFrameOfATurnedCharacter) {
  character.transform().setRotation(Quat::AngleAxis(90.0f, Vec3::Up()));  // faces +x
  character.transform().setPosition({5, 0, 5});
  solver.turnRate = 100000.0f;               // settle in one frame
  fire.transform().setPosition({5, 0, -5});  // world heading 180: 90 degrees right of the character
  solver.SetTarget(&fire.transform());
  scene.Step(0.1f);
  EXPECT_NEAR(solver.bodyYaw(), 80.0f, 1e-3f);
  EXPECT_NEAR(solver.headYaw(), 10.0f, 1e-2f);
  EXPECT_NEAR(std::fabs(WorldHeading(head)), 180.0f, 1e-2f);
}

TEST_F(AimRig, HoldsItsAimWhileTheGameClockIsStopped) {
  PlaceTarget(90.0f);
  solver.SetTarget(&fire.transform());
  scene.time().setTimeScale(0.0f);
  for (int i = 0; i < 5; ++i) scene.Step(0.1f);
  EXPECT_EQ(solver.bodyYaw(), 0.0f);
}

TEST_F(AimRig, WorksWithEitherJointMissing) {
  PlaceTarget(45.0f);
  solver.SetTarget(&fire.transform());
  solver.bodyJoint = nullptr;
  for (int i = 0; i < 10; ++i) scene.Step(0.1f);
  EXPECT_EQ(solver.bodyYaw(), 0.0f);
  EXPECT_NEAR(solver.headYaw(), 45.0f, 1e-3f);
  solver.headJoint = nullptr;
  scene.Step(0.1f);
  EXPECT_NEAR(WorldHeading(head), 45.0f, 1e-2f) << "a joint let go of keeps its last turn";
}

}  // namespace
}  // namespace fc
