// A ghost's shield and death: the drain in the suction cone in
// ghost-eating mode, kept outside the cone and restored outside the mode;
// the broken shield holds the ghost at the mouth for one second, during
// which it neither moves nor attacks, and then the ghost is destroyed with
// its buffers and program released; a ghost eaten while the character it
// killed fades.

#include <gtest/gtest.h>

#include <cmath>

#include "ghost_fixture.h"
#include "support/vec_matchers.h"

namespace fc {
namespace {

using testing::GhostScene;
using testing::kGhostFrame;
using testing::TestGhostSettings;
using testing::Vec3Near;

// A ghost that stays where it is put (it does not drift).
GhostSettings StillGhost() {
  GhostSettings s = TestGhostSettings();
  s.moveSpeed = 0.0f;
  return s;
}

// The nozzle held until it is in ghost-eating mode.
void EnterEatingMode(GhostScene& s) {
  s.HoldNozzle(true);
  s.Frames(12);
  ASSERT_TRUE(s.head->InGhostEatingMode());
}

// A point at distance and angle (degrees, towards +x) from the mouth on the
// floor, height above it.
Vec3 FromMouth(const GhostScene& s, float distance, float angle, float height = 0.0f) {
  const float radians = angle * kDegToRad;
  return s.mouthPosition() + Vec3{std::sin(radians) * distance, height, std::cos(radians) * distance};
}

TEST(GhostShield, DrainsOnlyInsideTheSuctionConeInGhostEatingMode) {
  struct Case {
    const char* name;
    float distance;
    float angle;
    float height;
    bool drains;
  };
  // The cone reaches 4 and opens 60 degrees (30 each side).
  const Case cases[] = {
      {"on the forward line", 2.0f, 0.0f, 0.0f, true},        {"just inside the reach", 3.95f, 0.0f, 0.0f, true},
      {"just past the reach", 4.05f, 0.0f, 0.0f, false},      {"inside the half opening", 2.0f, 28.0f, 0.0f, true},
      {"outside the half opening", 2.0f, 32.0f, 0.0f, false}, {"on the other side, inside", 2.0f, -28.0f, 0.0f, true},
      {"behind the mouth", 2.0f, 180.0f, 0.0f, false},        {"high above the forward line", 2.0f, 0.0f, 5.0f, true},
      {"at the mouth itself", 0.0f, 0.0f, 0.0f, true},
  };
  for (const Case& c : cases) {
    GhostScene s;
    EnterEatingMode(s);
    Ghost& ghost = s.PlaceGhost(FromMouth(s, c.distance, c.angle, c.height), StillGhost());
    s.Frames(6);
    if (c.drains) {
      EXPECT_NEAR(ghost.shieldT, 1.0f - 6.0f * kGhostFrame / ghost.shieldDuration, 1e-4f) << c.name;
    } else {
      EXPECT_EQ(ghost.shieldT, 1.0f) << c.name;
    }
  }
}

TEST(GhostShield, DoesNotDrainOutsideGhostEatingMode) {
  GhostScene s;
  Ghost& ghost = s.PlaceGhost(FromMouth(s, 2.0f, 0.0f), StillGhost());
  s.Frames(60);
  EXPECT_FALSE(s.head->InGhostEatingMode());
  EXPECT_EQ(ghost.shieldT, 1.0f);
  EXPECT_FALSE(ghost.dying);
}

TEST(GhostShield, IsKeptWhenTheGhostLeavesTheConeAndRestoredWhenTheModeEnds) {
  GhostScene s;
  EnterEatingMode(s);
  Ghost& ghost = s.PlaceGhost(FromMouth(s, 2.0f, 0.0f), StillGhost());
  s.Frames(10);
  const float drained = ghost.shieldT;
  EXPECT_LT(drained, 0.8f);
  ghost.transform().setPosition(FromMouth(s, 2.0f, 90.0f));
  s.Frames(20);
  EXPECT_EQ(ghost.shieldT, drained) << "outside the cone the shield stays where it was";
  ghost.transform().setPosition(FromMouth(s, 2.0f, 0.0f));
  s.Frames(5);
  EXPECT_LT(ghost.shieldT, drained) << "back in the cone it drains on from there";
  s.HoldNozzle(false);
  s.Frames(5);
  EXPECT_FALSE(s.head->InGhostEatingMode());
  EXPECT_EQ(ghost.shieldT, 1.0f);
  EXPECT_FALSE(ghost.dying);
}

// On the mouth's forward line the shield breaks after shieldDuration of
// frames, and the ghost is removed a further second later.
TEST(GhostDeath, BreaksAfterTheShieldDurationAndIsRemovedOneSecondLater) {
  GhostScene s;
  EnterEatingMode(s);
  Ghost& ghost = s.PlaceGhost(FromMouth(s, 2.0f, 0.0f), StillGhost());
  int framesToBreak = 0;
  while (!ghost.dying && framesToBreak < 200) {
    s.Frames(1);
    ++framesToBreak;
  }
  const int expectedToBreak = static_cast<int>(std::lround(ghost.shieldDuration / kGhostFrame));
  EXPECT_GE(framesToBreak, expectedToBreak);
  EXPECT_LE(framesToBreak, expectedToBreak + 1);

  int framesToRemoval = 0;
  while (s.Holds(&ghost) && framesToRemoval < 200) {
    s.Frames(1);
    ++framesToRemoval;
  }
  EXPECT_GE(framesToRemoval, 60);
  EXPECT_LE(framesToRemoval, 61);
}

TEST(GhostDeath, IsFinalAndHoldsTheGhostAtTheMouthWhereverTheMouthGoes) {
  GhostScene s;
  EnterEatingMode(s);
  Ghost& ghost = s.PlaceGhost(FromMouth(s, 1.0f, 0.0f), StillGhost());
  s.Frames(32);
  ASSERT_TRUE(ghost.dying);
  EXPECT_THAT(ghost.transform().position(), Vec3Near(s.mouthPosition(), 1e-5f));
  // The mode ends and the mouth moves: the ghost stays dying, at the mouth.
  s.HoldNozzle(false);
  s.handle->transform().setPosition({-5.0f, 0.5f, 3.0f});
  s.Frames(20);
  EXPECT_TRUE(ghost.dying);
  EXPECT_LT(ghost.shieldT, 0.0f + 1e-6f);
  EXPECT_THAT(ghost.transform().position(), Vec3Near(s.mouthPosition(), 1e-5f));
}

TEST(GhostDeath, ADyingGhostDoesNotAttackEvenAtTheCharacter) {
  GhostScene s;
  // The mouth sits on the character, looking along +z.
  s.MoveNozzle({0.0f, Ghost::kAimHeight, -0.6f});
  EnterEatingMode(s);
  GhostSettings settings = StillGhost();
  settings.attackDstThreshold = 0.3f;
  Ghost& ghost = s.PlaceGhost(FromMouth(s, 1.0f, 0.0f), settings);
  s.Frames(32);
  ASSERT_TRUE(ghost.dying);
  s.Frames(25);
  EXPECT_FALSE(ghost.attacking);
  EXPECT_EQ(s.player->livesRemaining, 3);
}

TEST(GhostDeath, ReleasesItsBuffersAndProgramWhenItIsRemoved) {
  GhostScene s;
  EnterEatingMode(s);
  const int buffersBefore = s.device.liveBuffers();
  Ghost& ghost = s.PlaceGhost(FromMouth(s, 1.0f, 0.0f), StillGhost());
  s.Frames(1);
  ASSERT_TRUE(ghost.hasCloud());
  EXPECT_EQ(s.device.liveBuffers(), buffersBefore + 3);
  const ComputeBufferId buffers[] = {ghost.particleBuffer, ghost.positionBuffer, ghost.argsBuffer};
  const ComputeProgramId program = ghost.ghostCompute;
  for (ComputeBufferId buffer : buffers) EXPECT_TRUE(s.device.IsBufferValid(buffer));
  EXPECT_TRUE(s.device.IsProgramValid(program));

  s.Seconds(2.0f);
  ASSERT_FALSE(s.Holds(&ghost));
  for (ComputeBufferId buffer : buffers) EXPECT_FALSE(s.device.IsBufferValid(buffer));
  EXPECT_FALSE(s.device.IsProgramValid(program));
  EXPECT_EQ(s.device.liveBuffers(), buffersBefore);
}

// The cloud of a grown ghost shrinks to nothing over the second at the
// mouth: its drawn size and orbits fall every frame and never grow back,
// the last frame included.
TEST(GhostDeath, ShrinksTheCloudToNothingWhileDying) {
  GhostScene s;
  Ghost& ghost = s.PlaceGhost(FromMouth(s, 1.0f, 0.0f), StillGhost());
  s.Frames(60);
  EnterEatingMode(s);
  while (!ghost.dying) s.Frames(1);
  float size = ghost.drawnSize();
  float orbit = ghost.drawnOrbitRadius();
  // Kept aside: the ghost is gone by the end.
  const float fullSize = ghost.size;
  const float fullOrbit = ghost.orbitRadiusMultiplier;
  EXPECT_NEAR(size, fullSize, 1e-3f) << "the frame the shield breaks";
  while (s.Holds(&ghost)) {
    const float deathBefore = ghost.deathT;
    s.Frames(1);
    if (!s.Holds(&ghost)) {
      // Its death value starts over as it goes: the frame it is removed in
      // must not move or draw the cloud at full size again.
      EXPECT_EQ(s.device.stats().dispatches, 0) << "the frame it is removed in";
      break;
    }
    EXPECT_LT(ghost.drawnSize(), size) << "deathT " << deathBefore;
    EXPECT_LT(ghost.drawnOrbitRadius(), orbit) << "deathT " << deathBefore;
    size = ghost.drawnSize();
    orbit = ghost.drawnOrbitRadius();
  }
  EXPECT_LT(size, fullSize * 0.03f) << "the last frame drawn";
  EXPECT_LT(orbit, fullOrbit * 0.03f);
}

// The character, down to its last life, takes the fatal lunge from a ghost
// that is already in the cone; the ghost is eaten while the character's
// picture fades to grey, attacks no more, and is removed with its buffers.
TEST(GhostDeath, AGhostEatenWhileTheCharacterItKilledDies) {
  GhostScene s;
  // The mouth 3 behind the character, looking at it along +z.
  s.MoveNozzle({0.0f, Ghost::kAimHeight, -3.6f});
  s.player->livesRemaining = 1;
  EnterEatingMode(s);
  const int buffersBefore = s.device.liveBuffers();
  GhostSettings settings = TestGhostSettings();
  settings.shieldDuration = 0.6f;
  Ghost& ghost = s.PlaceGhost({0.0f, Ghost::kAimHeight, 0.9f}, settings);
  s.Frames(20);
  ASSERT_EQ(s.player->livesRemaining, 0) << "the lunge came first";
  EXPECT_FALSE(ghost.dying);
  EXPECT_LT(ghost.shieldT, 1.0f) << "the landing point is in the cone too";
  s.Frames(30);
  ASSERT_TRUE(ghost.dying);
  EXPECT_GT(s.tint.greyScale, 0.0f);
  EXPECT_LT(s.tint.greyScale, 1.0f) << "still fading";
  s.Seconds(1.2f);
  EXPECT_FALSE(s.Holds(&ghost));
  EXPECT_EQ(s.player->livesRemaining, 0) << "no attack after the shield broke";
  EXPECT_EQ(s.device.liveBuffers(), buffersBefore);
  EXPECT_EQ(s.tint.greyScale, 1.0f);
}

}  // namespace
}  // namespace fc
