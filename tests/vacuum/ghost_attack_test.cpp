// A ghost's drift towards the character and its attacks: the move of a
// frame, the attack test on the floor distance after that move, the lunge's
// landing point and push, the cooldown between attacks, attacks on a
// character with no lives left, the attack colour, and a scene with no
// character.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ghost_fixture.h"
#include "support/vec_matchers.h"

namespace fc {
namespace {

using testing::GhostScene;
using testing::kGhostFrame;
using testing::TestGhostSettings;
using testing::Vec3Near;

TEST(GhostDrift, MovesStraightAtAPointJustAboveTheCharacterAtItsSpeed) {
  GhostScene s;
  const Vec3 start{3.0f, 2.0f, -4.0f};
  Ghost& ghost = s.PlaceGhost(start);
  s.Frames(1);
  const Vec3 aim{0.0f, Ghost::kAimHeight, 0.0f};
  const Vec3 expected = start + (aim - start).Normalized() * (kGhostFrame * ghost.moveSpeed);
  EXPECT_THAT(ghost.transform().position(), Vec3Near(expected, 1e-5f));
  EXPECT_FALSE(ghost.attacking);
  EXPECT_EQ(s.player->livesRemaining, 3);
}

TEST(GhostDrift, FollowsTheCharacterWhereverItGoes) {
  GhostScene s;
  Ghost& ghost = s.PlaceGhost({0.0f, 0.5f, 6.0f});
  s.Frames(1);
  s.character->transform().setPosition({6.0f, 0.0f, 6.0f});
  const Vec3 before = ghost.transform().position();
  s.Frames(1);
  const Vec3 step = ghost.transform().position() - before;
  EXPECT_THAT(step.Normalized(), Vec3Near((Vec3{6.0f, Ghost::kAimHeight, 6.0f} - before).Normalized(), 1e-4f));
}

// The attack test takes the floor distance after this frame's move: a ghost
// that ends the frame just inside the threshold attacks in that frame, one
// that ends it just outside does not; height does not count.
TEST(GhostAttack, StartsWhenTheMovedGhostIsWithinTheThresholdOnTheFloor) {
  const GhostSettings settings = TestGhostSettings();
  const float step = kGhostFrame * settings.moveSpeed;
  struct Case {
    const char* name;
    float startZ;
    float height;
    bool attacks;
  };
  const Case cases[] = {
      {"ends just inside", settings.attackDstThreshold + step * 0.5f, Ghost::kAimHeight, true},
      {"ends just outside", settings.attackDstThreshold + step * 1.5f, Ghost::kAimHeight, false},
      {"starts outside, the move brings it in", settings.attackDstThreshold + step * 0.99f, Ghost::kAimHeight, true},
      {"high above, inside on the floor", settings.attackDstThreshold * 0.5f, 30.0f, true},
  };
  for (const Case& c : cases) {
    GhostScene s;
    Ghost& ghost = s.PlaceGhost({0.0f, c.height, c.startZ}, settings);
    s.Frames(1);
    EXPECT_EQ(ghost.attacking, c.attacks) << c.name;
    EXPECT_EQ(s.player->livesRemaining, c.attacks ? 2 : 3) << c.name;
  }
}

TEST(GhostAttack, LungesPastTheCharacterAndPushesItAlongTheLunge) {
  GhostScene s;
  s.character->transform().setPosition({1.0f, 0.9f, 2.0f});
  Ghost& ghost = s.PlaceGhost({1.0f + 0.3f, 0.9f + Ghost::kAimHeight, 2.0f + 0.4f});
  s.Frames(1);
  ASSERT_TRUE(ghost.attacking);
  // It came from +x +z of the character, so it lands on the far side,
  // attackLungeDst along the floor direction, 0.65 above the character.
  const Vec3 dir = Vec3{-0.3f, 0.0f, -0.4f}.Normalized();
  const Vec3 landing{1.0f + dir.x * ghost.attackLungeDst, 0.9f + 0.65f, 2.0f + dir.z * ghost.attackLungeDst};
  EXPECT_THAT(ghost.transform().position(), Vec3Near(landing, 1e-4f));
  EXPECT_THAT(s.player->externalForce, Vec3Near(dir * ghost.attackForce, 1e-4f));
  EXPECT_EQ(s.player->livesRemaining, 2);
  EXPECT_DOUBLE_EQ(ghost.attackStartTime, s.scene->time().time());
}

// A ghost kept next to the character attacks, rests attackCooldownTime
// without moving, and attacks again: every two attacks are at least the
// cooldown apart, and the lives keep falling past zero.
TEST(GhostAttack, RestsForTheCooldownBetweenAttacksAndKeepsAttackingACharacterWithNoLives) {
  GhostScene s;
  Ghost& ghost = s.PlaceGhost({0.0f, Ghost::kAimHeight, 0.2f});
  std::vector<double> attackTimes;
  int lives = s.player->livesRemaining;
  for (int frame = 0; frame < 60 * 7; ++frame) {
    const Vec3 before = ghost.transform().position();
    const bool restingBefore = ghost.attacking;
    s.Frames(1);
    if (s.player->livesRemaining < lives) {
      attackTimes.push_back(s.scene->time().time());
      lives = s.player->livesRemaining;
    }
    if (restingBefore && ghost.attacking) {
      EXPECT_EQ(ghost.transform().position(), before) << "a resting ghost moved at frame " << frame;
    }
    // Brought back next to the character after each lunge.
    if (!ghost.attacking) ghost.transform().setPosition({0.0f, Ghost::kAimHeight, 0.2f});
  }
  ASSERT_GE(attackTimes.size(), 5u) << "ghosts attack on past the third hit";
  EXPECT_LT(s.player->livesRemaining, 0);
  for (std::size_t i = 1; i < attackTimes.size(); ++i) {
    EXPECT_GE(attackTimes[i] - attackTimes[i - 1], ghost.attackCooldownTime) << "attack " << i;
    // The rest ends on the first frame past the cooldown and the next
    // frame attacks again.
    EXPECT_LE(attackTimes[i] - attackTimes[i - 1], ghost.attackCooldownTime + 3 * kGhostFrame) << "attack " << i;
  }
}

TEST(GhostAttack, TurnsTheAttackColourWhileRestingAndBlendsBackAfter) {
  GhostScene s;
  Ghost& ghost = s.PlaceGhost({0.0f, Ghost::kAimHeight, 0.2f});
  s.Frames(1);
  ASSERT_TRUE(ghost.attacking);
  const Rgba rest = ghost.material.color;
  s.Frames(30);
  // lerp(c, attackCol, dt * 5) a frame: the remaining gap shrinks by (1 - 5 dt) a frame.
  const float gapLeft = std::pow(1.0f - 5.0f * kGhostFrame, 31.0f);
  EXPECT_NEAR(ghost.materialInstance.color.r, ghost.attackCol.r + (rest.r - ghost.attackCol.r) * gapLeft, 1e-3f);
  EXPECT_NEAR(ghost.materialInstance.color.g, ghost.attackCol.g + (rest.g - ghost.attackCol.g) * gapLeft, 1e-3f);
  EXPECT_EQ(ghost.material.color, rest) << "the template colour stays";
  // Moved far away after its rest, it drifts and blends back to the rest
  // colour, lerp(c, rest, dt * 2) a frame.
  s.Frames(35);
  ASSERT_FALSE(ghost.attacking);
  ghost.transform().setPosition({0.0f, Ghost::kAimHeight, 50.0f});
  const float greenBefore = ghost.materialInstance.color.g;
  s.Frames(60);
  ASSERT_FALSE(ghost.attacking);
  const float restGapLeft = std::pow(1.0f - 2.0f * kGhostFrame, 60.0f);
  EXPECT_NEAR(ghost.materialInstance.color.g, rest.g + (greenBefore - rest.g) * restGapLeft, 1e-3f);
}

TEST(GhostAttack, WithNoCharacterInTheSceneTheGhostStaysWhereItIs) {
  GhostScene s;
  s.scene->Destroy(*s.character);
  Ghost& ghost = s.PlaceGhost({1.0f, 1.0f, 1.0f});
  s.Frames(30);
  EXPECT_EQ(ghost.player, nullptr);
  EXPECT_EQ(ghost.transform().position(), (Vec3{1.0f, 1.0f, 1.0f}));
  EXPECT_FALSE(ghost.attacking);
}

}  // namespace
}  // namespace fc
