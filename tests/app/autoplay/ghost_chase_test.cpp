// The vacuum autoplayer's choice about ghosts: which one it goes for, when
// the nozzle's key goes down (early enough for the mode to be reached as the
// ghost enters the cone), that it stays down for the chased ghost until it
// dies, and that it leaves the ghosts alone when none is near.

#include "app/autoplay/ghost_chase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace fc {
namespace {

// The character at the origin facing +z with its mouth 1 ahead, walking at
// up to 3, a cone of reach 3, the nozzle resting (0.15 s from ghost-eating
// mode).
NozzleSighting StandingNozzle() {
  NozzleSighting nozzle;
  nozzle.character = {0.0f, 0.9f, 0.0f};
  nozzle.mouth = {0.0f, 0.3f, 1.0f};
  nozzle.characterSpeed = 3.0f;
  nozzle.coneReach = 3.0f;
  nozzle.secondsToGhostEating = 0.15f;
  return nozzle;
}

GhostSighting DriftingGhost(Vec3 position, float speed = 2.0f) {
  GhostSighting ghost;
  ghost.position = position;
  ghost.moveSpeed = speed;
  return ghost;
}

TEST(SecondsToCone, FollowsTheGapTheDriftTheCharactersWalkAndTheRest) {
  struct Case {
    const char* what;
    GhostSighting ghost;
    Vec3 characterVelocity;
    float expected;
  };
  GhostSighting resting = DriftingGhost({0.0f, 0.5f, 9.0f});
  resting.restLeft = 0.5f;
  GhostSighting still = DriftingGhost({0.0f, 0.5f, 9.0f}, 0.0f);
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<Case> cases = {
      {"inside the reach", DriftingGhost({0.0f, 0.5f, 3.5f}), {}, 0.0f},
      {"gap 5 at drift 2", DriftingGhost({0.0f, 0.5f, 9.0f}), {}, 2.5f},
      {"walking at it adds", DriftingGhost({0.0f, 0.5f, 9.0f}), {0.0f, 0.0f, 3.0f}, 1.0f},
      {"walking away does not subtract", DriftingGhost({0.0f, 0.5f, 9.0f}), {0.0f, 0.0f, -3.0f}, 2.5f},
      {"a rest comes first", resting, {}, 3.0f},
      {"neither closes", still, {}, inf},
      {"height does not count", DriftingGhost({0.0f, 40.0f, 9.0f}), {}, 2.5f},
  };
  for (const Case& c : cases) {
    NozzleSighting nozzle = StandingNozzle();
    nozzle.characterVelocity = c.characterVelocity;
    const float seconds = SecondsToCone(c.ghost, nozzle);
    if (std::isinf(c.expected)) {
      EXPECT_TRUE(std::isinf(seconds)) << c.what;
    } else {
      EXPECT_NEAR(seconds, c.expected, 1e-4f) << c.what;
    }
  }
  // Meeting assumes the character walks straight at the ghost, whatever it
  // does now.
  NozzleSighting away = StandingNozzle();
  away.characterVelocity = {0.0f, 0.0f, -3.0f};
  EXPECT_NEAR(SecondsToMeet(DriftingGhost({0.0f, 0.5f, 9.0f}), away), 1.0f, 1e-4f);
  EXPECT_NEAR(SecondsToMeet(resting, away), 1.5f, 1e-4f);
  EXPECT_NEAR(SecondsToMeet(still, away), 5.0f / 3.0f, 1e-4f);
}

TEST(ChooseGhost, GoesForTheNearestLivingGhostAndSteersTheMouthAtIt) {
  const std::vector<GhostSighting> ghosts = {
      DriftingGhost({0.0f, 0.5f, 9.0f}),
      DriftingGhost({-5.0f, 0.5f, 1.0f}),  // nearest
      DriftingGhost({6.0f, 0.5f, 0.0f}),
  };
  const GhostChaseChoice choice = ChooseGhost(ghosts, StandingNozzle(), std::nullopt, false);
  ASSERT_TRUE(choice.target.has_value());
  EXPECT_EQ(*choice.target, 1u);
  // From the mouth (0, 1) to the ghost (-5, 1): straight along -x.
  EXPECT_NEAR(choice.steer.x, -1.0f, 1e-5f);
  EXPECT_NEAR(choice.steer.y, 0.0f, 1e-5f);

  std::vector<GhostSighting> withDying = ghosts;
  withDying[1].dying = true;
  const GhostChaseChoice past = ChooseGhost(withDying, StandingNozzle(), std::nullopt, false);
  ASSERT_TRUE(past.target.has_value());
  EXPECT_EQ(*past.target, 2u) << "a dying ghost is eaten already";
}

TEST(ChooseGhost, TheKeyGoesDownBeforeTheConeIsReachedAndNotLongBefore) {
  // Drift 2: the key goes down once the ghost is at most
  // (0.15 + 0.2) x 2 = 0.7 beyond the reach of 3 from the mouth at z 1.
  struct Case {
    float ghostZ;
    float secondsToMode;
    bool hold;
  };
  const std::vector<Case> cases = {
      {1.0f + 3.0f + 0.69f, 0.15f, true}, {1.0f + 3.0f + 0.71f, 0.15f, false},
      {1.0f + 2.0f, 0.15f, true},         // in the cone already
      {1.0f + 3.0f + 0.39f, 0.0f, true},  // in the mode: only the margin
      {1.0f + 3.0f + 0.41f, 0.0f, false}, {1.0f + 3.0f + 6.0f, 0.15f, false},
  };
  for (const Case& c : cases) {
    NozzleSighting nozzle = StandingNozzle();
    nozzle.secondsToGhostEating = c.secondsToMode;
    const GhostChaseChoice choice = ChooseGhost({DriftingGhost({0.0f, 0.5f, c.ghostZ})}, nozzle, std::nullopt, false);
    EXPECT_EQ(choice.hold, c.hold) << "ghost at z " << c.ghostZ << ", mode in " << c.secondsToMode << " s";
    EXPECT_TRUE(choice.target.has_value()) << "within the engage time, it is chased either way";
  }
}

TEST(ChooseGhost, TheKeyStaysDownForTheChasedGhostUntilItDies) {
  NozzleSighting nozzle = StandingNozzle();
  nozzle.secondsToGhostEating = 0.0f;
  // The chased ghost has lunged through the character and rests behind it,
  // far outside the cone.
  GhostSighting behind = DriftingGhost({0.0f, 0.5f, -2.5f});
  behind.restLeft = 1.0f;
  std::vector<GhostSighting> ghosts = {behind};
  const GhostChaseChoice held = ChooseGhost(ghosts, nozzle, 0u, /*holding=*/true);
  EXPECT_TRUE(held.hold);
  ASSERT_TRUE(held.target.has_value());
  EXPECT_EQ(*held.target, 0u);
  EXPECT_LT(held.steer.y, -0.9f) << "it turns round to face the ghost";

  // The same ghost and place, but not chased while the key was down: no
  // reason to hold yet.
  EXPECT_FALSE(ChooseGhost(ghosts, nozzle, std::nullopt, false).hold);

  // It dies; another ghost is far off: the key comes up and the far one is
  // left to come.
  ghosts[0].dying = true;
  ghosts.push_back(DriftingGhost({30.0f, 0.5f, 0.0f}));
  const GhostChaseChoice after = ChooseGhost(ghosts, nozzle, 0u, true);
  EXPECT_FALSE(after.hold);
  EXPECT_FALSE(after.target.has_value());
}

TEST(ChooseGhost, TheNextGhostCloseBehindKeepsTheKeyDown) {
  NozzleSighting nozzle = StandingNozzle();
  nozzle.secondsToGhostEating = 0.0f;
  GhostSighting eaten = DriftingGhost({0.0f, 0.5f, 2.0f});
  eaten.dying = true;
  const std::vector<GhostSighting> ghosts = {eaten, DriftingGhost({0.0f, 0.5f, 4.2f})};
  const GhostChaseChoice choice = ChooseGhost(ghosts, nozzle, std::nullopt, true);
  ASSERT_TRUE(choice.target.has_value());
  EXPECT_EQ(*choice.target, 1u);
  EXPECT_TRUE(choice.hold) << "releasing would restore its shield just before it arrives";
}

TEST(ChooseGhost, LeavesGhostsThatAreFarOffOrGoneForGood) {
  const NozzleSighting nozzle = StandingNozzle();
  EXPECT_FALSE(ChooseGhost({}, nozzle, std::nullopt, false).target.has_value());
  // Meeting at the cone within 2.5 s is the limit: a gap of 12.5 closed at
  // 2 + 3.
  EXPECT_TRUE(ChooseGhost({DriftingGhost({0.0f, 0.5f, 16.4f})}, nozzle, std::nullopt, false).target.has_value());
  EXPECT_FALSE(ChooseGhost({DriftingGhost({0.0f, 0.5f, 16.6f})}, nozzle, std::nullopt, false).target.has_value());
  // A chased ghost is kept up to 8 s away (a gap of 40), then given up and
  // the key let go.
  const GhostChaseChoice kept = ChooseGhost({DriftingGhost({0.0f, 0.5f, 43.9f})}, nozzle, 0u, true);
  EXPECT_TRUE(kept.hold);
  const GhostChaseChoice dropped = ChooseGhost({DriftingGhost({0.0f, 0.5f, 44.1f})}, nozzle, 0u, true);
  EXPECT_FALSE(dropped.target.has_value());
  EXPECT_FALSE(dropped.hold);
  // A chased index beyond the list (the ghost went) is no ghost.
  EXPECT_FALSE(ChooseGhost({DriftingGhost({0.0f, 0.5f, 30.0f})}, nozzle, 3u, true).hold);
}

}  // namespace
}  // namespace fc
