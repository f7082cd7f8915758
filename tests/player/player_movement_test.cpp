// The fire-fighter's input and movement: the dead zone, the last input,
// walking and standing steps, facing, the blend values, holding still while
// play is held or before it starts.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/quat.h"
#include "player_fixture.h"

namespace fc {
namespace {

// Sets the stick, steps frames and compares position, velocity, blend values and state name with
// what the walk should give. CountingTracker replaces the two crew callbacks with counters, so a
// test can tell which of them the fire-fighter's movement sets off. Tests that need walking call
// StartPlay before they use the stick, because until then the fire-fighter stays in the waiting
// state.
class CountingTracker : public PositionTracker {
 public:
  void Running() override { ++running; }
  void Stopping() override { ++stopping; }
  int running = 0;
  int stopping = 0;
};

class PlayerMovement : public ::testing::Test {
 protected:
  // The scene gets one frame before the director starts play. With the stick at rest the
  // fire-fighter is then idle instead of waiting.
  void StartPlay() {
    fixture.Frames(1);
    fixture.director->StartGame();
  }
  testing::PlayerScene fixture;
};

TEST_F(PlayerMovement, TheDeadZoneIsStrictlyBelowPointTwoPerAxis) {
  // Each axis is cut on its own and what remains is not rescaled: (-0.2, 0.19) keeps its x and
  // loses its y, and exactly 0.2 passes as 0.2.
  const struct {
    Vec2 stick;
    Vec2 expected;
  } cases[] = {{{0.2f, 0.0f}, {0.2f, 0.0f}},
               {{0.19f, 0.0f}, {0.0f, 0.0f}},
               {{-0.2f, 0.19f}, {-0.2f, 0.0f}},
               {{0.5f, -0.8f}, {0.5f, -0.8f}},
               {{0.0f, -0.19f}, {0.0f, 0.0f}}};
  for (const auto& c : cases) {
    fixture.input->SetStick(c.stick);
    fixture.Frames(1);
    EXPECT_EQ(fixture.playerInput->MoveInput(), c.expected) << c.stick.x << ", " << c.stick.y;
    EXPECT_EQ(fixture.playerInput->HasMoveInput(), c.expected != Vec2{});
  }
}

TEST_F(PlayerMovement, ReleasingTheStickKeepsTheLastInput) {
  fixture.input->SetStick({0.6f, 0.4f});
  fixture.Frames(2);
  fixture.input->SetStick({0.0f, 0.0f});
  fixture.Frames(1);
  EXPECT_EQ(fixture.playerInput->MoveInput(), Vec2{});
  EXPECT_FALSE(fixture.playerInput->HasMoveInput());
  EXPECT_EQ(fixture.playerInput->LastMoveInput(), (Vec2{0.6f, 0.4f}));
}

TEST_F(PlayerMovement, BeforePlayStartsTheStickMovesNothingAndTheCrewIsToldToStop) {
  fixture.Frames(1);
  auto& member = fixture.scene.CreateObject("Crew").AddComponent<CountingTracker>();
  // The member is marked ready to move, so a running count of zero has to come from play not
  // having started.
  member.friendShouldStartMoving = true;
  fixture.director->allPositionTrackers.push_back(&member);
  fixture.input->SetStick({1.0f, 0.0f});
  fixture.Frames(30);
  EXPECT_NEAR(fixture.player->transform().position().x, 0.0f, 1e-4f);
  EXPECT_EQ(member.running, 0);
  // Half a second passes here. The loose bound asks for repeated calls without fixing how many
  // come in each frame.
  EXPECT_GT(member.stopping, 10);
  EXPECT_EQ(fixture.player->StateName(), "waiting");
}

TEST_F(PlayerMovement, WalkingMovesAtMoveSpeedAlongTheRawAxesWithNoVerticalVelocity) {
  StartPlay();
  fixture.input->SetStick({1.0f, 0.0f});
  fixture.Frames(60);
  const Vec3 position = fixture.player->transform().position();
  // A physics step of 0.02 s covers 0.16 units at this speed, so the tolerance allows about three
  // steps for getting under way.
  EXPECT_NEAR(position.x, 8.0f, 0.5f) << "one second at 8 units per second";
  EXPECT_NEAR(position.z, 0.0f, 1e-3f);
  EXPECT_EQ(fixture.body->velocity().y, 0.0f);
  EXPECT_NEAR(fixture.body->velocity().x, 8.0f, 1e-4f);
  EXPECT_EQ(fixture.player->StateName(), "walking");

  fixture.input->SetStick({0.0f, 0.0f});
  fixture.Frames(30);
  EXPECT_EQ(fixture.body->velocity(), Vec3::Zero());
  // The stick is read after a frame's physics steps, so one more walking step of 0.16 units can
  // follow its release.
  EXPECT_NEAR(fixture.player->transform().position().x, position.x, 0.2f);
  EXPECT_EQ(fixture.player->StateName(), "idle");
}

TEST_F(PlayerMovement, WalkingWithoutATargetTurnsTowardsTheDirectionByTheStepFactor) {
  StartPlay();
  fixture.input->SetStick({1.0f, 0.0f});
  // The stick is read in the frame's update, after that frame's physics
  // steps: a short frame takes it in without a step.
  fixture.scene.Step(0.001f);
  ASSERT_NEAR(Quat::Angle(fixture.player->transform().rotation(), Quat::Identity()), 0.0f, 1e-4f);
  // One physics step from yaw 0 towards yaw 90 with factor 0.02 * 10.
  const Quat expected = Quat::Slerp(Quat::Identity(), Quat::Euler(0.0f, 90.0f, 0.0f), 0.2f);
  // A factor of 0.2 over 90 degrees turns the body 18 degrees in this step.
  fixture.scene.Step(0.02f);
  EXPECT_NEAR(Quat::Angle(fixture.player->transform().rotation(), expected), 0.0f, 0.05f);
  // Each step leaves 0.8 of the remaining angle. After two seconds, about 100 steps, practically
  // nothing is left of the 90 degrees.
  fixture.Frames(120);
  EXPECT_NEAR(fixture.player->transform().eulerAngles().y, 90.0f, 0.5f);
}

TEST_F(PlayerMovement, WithATargetTheBodyKeepsItsRotationAndBacksAway) {
  StartPlay();
  GameObject& fire = fixture.scene.CreateObject("TargetFire");
  fire.transform().setPosition({0.0f, 0.0f, 5.0f});
  // The target is set directly; this object has no collider and would not enter the near volume by
  // itself.
  fixture.player->currentClosestEnemy = &fire;
  fixture.input->SetStick({0.0f, -1.0f});
  fixture.Frames(60);
  EXPECT_NEAR(Quat::Angle(fixture.player->transform().rotation(), Quat::Identity()), 0.0f, 1e-3f);
  // The body still faces +z, so walking towards -z is a backward step: VelocityZ eases to nearly
  // -1 and VelocityX stays near zero.
  EXPECT_LT(fixture.animator->GetFloat("VelocityZ"), -0.95f);
  EXPECT_NEAR(fixture.animator->GetFloat("VelocityX"), 0.0f, 0.05f);
}

TEST_F(PlayerMovement, HeldPlayKeepsTheBodyStillAndTheBlendValuesUnchanged) {
  StartPlay();
  fixture.input->SetStick({0.0f, 1.0f});
  fixture.Frames(20);
  const float blend = fixture.animator->GetFloat("VelocityZ");
  fixture.player->CharacterFreeze();
  const Vec3 at = fixture.player->transform().position();
  // The stick changes direction as well, so a body that still listened to it would show a new
  // velocity and new blend values.
  fixture.input->SetStick({1.0f, 0.0f});
  fixture.Frames(30);
  EXPECT_EQ(fixture.body->velocity(), Vec3::Zero());
  EXPECT_NEAR((fixture.player->transform().position() - at).Length(), 0.0f, 0.15f);
  EXPECT_EQ(fixture.animator->GetFloat("VelocityZ"), blend);
  EXPECT_EQ(fixture.animator->speed, 0.0f);
  EXPECT_EQ(fixture.player->StateName(), "frozen");
}

TEST_F(PlayerMovement, SpeedIsHeldAtTheMaximumButHasNoFloor) {
  // Only the upper limit of 14 applies: 20 comes back as 14, while 2 and even -1 pass unchanged.
  const struct { float set, expected; } cases[] = {{20.0f, 14.0f}, {2.0f, 2.0f}, {14.0f, 14.0f}, {-1.0f, -1.0f}};
  for (const auto& c : cases) {
    fixture.player->SetSpeed(c.set);
    EXPECT_EQ(fixture.player->Speed(), c.expected) << c.set;
  }
}

TEST_F(PlayerMovement, LerpByDistanceGoesThatFarTowardsTheTarget) {
  // The last argument is a distance, not a fraction: 3 units along a 10 unit line ends at z 3.
  EXPECT_EQ(Player::LerpByDistance({1, 0, 0}, {1, 0, 10}, 3.0f), (Vec3{1, 0, 3}));
  // Start and target coincide, so there is no direction to normalise; the result must stay at the
  // start and not turn into NaN.
  EXPECT_EQ(Player::LerpByDistance({0, 0, 0}, {0, 0, 0}, 3.0f), Vec3::Zero());
}

}  // namespace
}  // namespace fc
