// Steering the vacuum character: any non-zero input walks at moveSpeed
// (diagonals are not faster), the facing comes from the velocity before the
// frame's smoothing (zero, so heading 0, on the first frame from a
// standstill), and holding the ShootKey stops the steered part of the
// body's movement at once while gravity and the attack push still act.

#include <gtest/gtest.h>

#include "support/vec_matchers.h"
#include "vacuum_fixture.h"

namespace fc {
namespace {

using testing::VacuumCharacterScene;
using testing::Vec3Near;

struct InputCase {
  Vec2 axes;
  Vec3 direction;
};

class SteeringSpeed : public ::testing::TestWithParam<InputCase> {};

TEST_P(SteeringSpeed, AnyInputWalksAtMoveSpeedAlongItsDirection) {
  const InputCase c = GetParam();
  VacuumCharacterScene s;
  s.Axes(c.axes.x, c.axes.y);
  s.Seconds(2.0f);
  const float speed = s.player->moveSpeed;
  EXPECT_THAT(s.player->velocity, Vec3Near(c.direction * speed, 1e-3f));
  // The body is given that velocity each step; the floor's friction takes
  // a little of it within the step.
  EXPECT_THAT(s.planarBodyVelocity(), Vec3Near(c.direction * speed, 0.15f));
  EXPECT_LE(s.planarBodyVelocity().Length(), speed + 1e-3f);
  EXPECT_FLOAT_EQ(s.player->velocity.y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Inputs, SteeringSpeed,
                         ::testing::Values(InputCase{{1, 0}, {1, 0, 0}}, InputCase{{1, 1}, Vec3{1, 0, 1}.Normalized()},
                                           InputCase{{-1, 1}, Vec3{-1, 0, 1}.Normalized()},
                                           InputCase{{0, -1}, {0, 0, -1}},
                                           // A small deflection still walks at full speed.
                                           InputCase{{0.2f, 0}, {1, 0, 0}}));

TEST(CharacterSteering, NoInputLetsTheSmoothedVelocityComeToRest) {
  VacuumCharacterScene s;
  s.Axes(1, 0);
  s.Seconds(1.0f);
  s.Axes(0, 0);
  s.Seconds(1.0f);
  EXPECT_THAT(s.player->velocity, Vec3Near({0, 0, 0}, 1e-3f));
  EXPECT_THAT(s.planarBodyVelocity(), Vec3Near({0, 0, 0}, 1e-2f));
}

TEST(CharacterSteering, FromAStandstillTheFirstFrameFacesNothingAndTheTurnAimsAtHeadingZero) {
  // Facing +x and told to walk +x: the first frame's facing is the zero
  // velocity, so the next physics steps turn the body towards +z before
  // the facing catches up with the walk.
  VacuumCharacterScene s(90.0f);
  s.Axes(1, 0);
  s.Frames(1);
  EXPECT_EQ(s.player->faceDir(), Vec3::Zero());
  s.Frames(1);
  const float yaw = s.body->rotation().EulerAngles().y;
  EXPECT_LT(yaw, 89.0f) << "turned towards heading 0";
  EXPECT_GT(yaw, 80.0f);
  EXPECT_THAT(s.player->faceDir(), Vec3Near({1, 0, 0}));
  s.Seconds(4.0f);
  EXPECT_NEAR(s.body->rotation().EulerAngles().y, 90.0f, 1.0f) << "then it turns back to where it walks";
}

TEST(CharacterSteering, TheBodyTurnsTowardsTheWalkByTheTurnRate) {
  VacuumCharacterScene s(0.0f);
  s.Axes(-1, 0);
  s.Seconds(0.5f);
  const float early = s.body->rotation().EulerAngles().y;
  EXPECT_GT(early, 275.0f) << "turning left, towards -x, a fraction of the way per step";
  EXPECT_LT(early, 340.0f);
  s.Seconds(5.0f);
  EXPECT_NEAR(s.body->rotation().EulerAngles().y, 270.0f, 1.0f);
  EXPECT_THAT(s.player->faceDir(), Vec3Near({-1, 0, 0}));
}

TEST(ShootKey, StopsTheSteeredMovementAtOnceWhileTheVelocityKeepsFollowingTheInput) {
  VacuumCharacterScene s;
  s.Axes(1, 0);
  s.Seconds(1.0f);
  s.input->SetKey(PlayerController::ShootKey, true);
  s.Frames(2);
  EXPECT_THAT(s.planarBodyVelocity(), Vec3Near({0, 0, 0}, 1e-3f)) << "stopped at once";
  const float heldX = s.body->position().x;
  s.Axes(0, 1);
  s.Seconds(1.0f);
  EXPECT_NEAR(s.body->position().x, heldX, 1e-3f);
  EXPECT_NEAR(s.body->position().z, 0.0f, 1e-3f);
  EXPECT_THAT(s.player->velocity, Vec3Near({0, 0, 3}, 1e-2f)) << "the smoothed velocity followed the new input";
  s.input->SetKey(PlayerController::ShootKey, false);
  s.Frames(2);
  EXPECT_THAT(s.planarBodyVelocity(), Vec3Near({0, 0, 3}, 0.1f)) << "released at the smoothed speed";
}

TEST(ShootKey, GravityAndTheAttackPushStillActWhileItIsHeld) {
  VacuumCharacterScene s(0.0f, {0.0f, 4.0f, 0.0f});
  s.Axes(1, 0);
  s.input->SetKey(PlayerController::ShootKey, true);
  s.Frames(1);
  s.player->GhostHit({0.0f, 0.0f, 4.0f});
  s.Seconds(0.3f);
  EXPECT_LT(s.body->position().y, 3.7f) << "falling";
  EXPECT_LT(s.body->velocity().y, -1.0f);
  EXPECT_GT(s.body->position().z, 0.5f) << "pushed by the attack";
  EXPECT_NEAR(s.body->position().x, 0.0f, 1e-3f) << "but not steered";
}

TEST(AttackPush, AddsToTheBodyVelocityAndDecaysByFiveTimesThePhysicsStepEachStep) {
  VacuumCharacterScene s;
  s.Frames(1);
  s.player->GhostHit({6.0f, 0.0f, 0.0f});
  EXPECT_THAT(s.player->externalForce, Vec3Near({6, 0, 0}));
  s.Frames(1);
  const Vec3 pushed = s.player->externalForce;
  // One frame of 1/60 s holds zero or one 0.02 s step; the push falls by
  // a tenth each step.
  EXPECT_TRUE(pushed.x == 6.0f || std::fabs(pushed.x - 5.4f) < 1e-4f) << pushed.x;
  s.Seconds(2.0f);
  EXPECT_LT(s.player->externalForce.x, 6.0f * 0.001f);
  EXPECT_GT(s.body->position().x, 0.5f);
}

}  // namespace
}  // namespace fc
