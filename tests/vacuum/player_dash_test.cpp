// The dash: ready from the start, so it may begin on the first frame; it
// moves at dashSpeed in the direction it began; presses while dashing or
// within dashCooldown after it ended are ignored.

#include <gtest/gtest.h>

#include "support/vec_matchers.h"
#include "vacuum_fixture.h"

namespace fc {
namespace {

using testing::kFrameTime;
using testing::VacuumCharacterScene;
using testing::Vec3Near;

TEST(Dash, MayStartOnTheFirstFrame) {
  VacuumCharacterScene s;
  s.Tap(PlayerController::DashKey);
  EXPECT_EQ(s.player->dashesStarted(), 1);
  EXPECT_NEAR(s.player->dashTimeRemaining, s.player->dashDuration - kFrameTime, 1e-6f);
  // Standing still, the facing is the object's forward: the dash goes +z.
  EXPECT_THAT(s.player->velocity, Vec3Near({0, 0, 12}));
  s.Frames(3);
  EXPECT_THAT(s.planarBodyVelocity(), Vec3Near({0, 0, 12}, 0.1f)) << "less what the floor's friction takes in a step";
}

TEST(Dash, KeepsTheDirectionItStartedInAndThenSmoothsBackToTheWalk) {
  VacuumCharacterScene s;
  s.Axes(1, 0);
  s.Seconds(1.0f);
  s.Tap(PlayerController::DashKey);
  s.Axes(0, 1);
  s.Frames(5);
  EXPECT_THAT(s.player->velocity, Vec3Near({12, 0, 0}, 1e-3f)) << "still dashing along +x";
  s.Seconds(1.5f);
  EXPECT_THAT(s.player->velocity, Vec3Near({0, 0, 3}, 1e-2f)) << "walking the new way after the dash";
}

struct SecondPressCase {
  const char* when;
  float secondsAfterFirst;  // from the first dash's frame to the second press
  int dashes;
};

class DashPresses : public ::testing::TestWithParam<SecondPressCase> {};

TEST_P(DashPresses, AreIgnoredWhileDashingAndCoolingDown) {
  const SecondPressCase c = GetParam();
  VacuumCharacterScene s;
  s.Axes(1, 0);
  s.Seconds(0.5f);
  s.Tap(PlayerController::DashKey);
  ASSERT_EQ(s.player->dashesStarted(), 1);
  s.Seconds(c.secondsAfterFirst - kFrameTime);
  s.Tap(PlayerController::DashKey);
  EXPECT_EQ(s.player->dashesStarted(), c.dashes) << c.when;
}

// dashDuration 0.25 s and dashCooldown 0.75 s: the next dash may start 1 s
// after the first.
INSTANTIATE_TEST_SUITE_P(Timings, DashPresses,
                         ::testing::Values(SecondPressCase{"while dashing", 0.1f, 1},
                                           SecondPressCase{"just after the dash", 0.3f, 1},
                                           SecondPressCase{"late in the cooldown", 0.95f, 1},
                                           SecondPressCase{"after the cooldown", 1.05f, 2},
                                           SecondPressCase{"long after", 3.0f, 2}));

TEST(Dash, HoldingTheKeyStartsOneDashOnly) {
  VacuumCharacterScene s;
  s.input->SetKey(PlayerController::DashKey, true);
  s.Seconds(3.0f);
  EXPECT_EQ(s.player->dashesStarted(), 1) << "a dash starts on the key going down";
}

}  // namespace
}  // namespace fc
