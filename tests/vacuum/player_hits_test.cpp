// Ghost hits and death: each hit takes a life, flashes red (0.5, fading
// while alive) and pushes; the third and every later hit clear the body's
// locks, spin it, drop the cape's random acceleration, switch the cape's
// colliders off and push it at once. Dead, the character ignores input and
// the screen greys in a second while the camera keeps following. Both
// tints are reset when the character starts and when it is destroyed.

#include <gtest/gtest.h>

#include "support/vec_matchers.h"
#include "vacuum_fixture.h"

namespace fc {
namespace {

using testing::VacuumCharacterScene;
using testing::Vec3Near;

// The state expected after this many hits in a row. Lives are 3 minus hits and may go below zero:
// four hits give -1.
struct HitsCase {
  int hits;
  int lives;
  bool dead;
};

class GhostHits : public ::testing::TestWithParam<HitsCase> {};

// The hits land with no frame between them, so nothing decays or fades: three unit pushes add up
// to (3, 0, 0), while red is set to 0.5 by each hit rather than summed.
TEST_P(GhostHits, TakeALifeEachAndKillOnTheThird) {
  const HitsCase c = GetParam();
  VacuumCharacterScene s;
  // The first frame lets the character start; its start resets the tints, which would wipe a flash
  // made earlier.
  s.Frames(1);
  for (int i = 0; i < c.hits; ++i) s.player->GhostHit({1.0f, 0.0f, 0.0f});
  EXPECT_EQ(s.player->livesRemaining, c.lives);
  EXPECT_FLOAT_EQ(s.tint.red, 0.5f);
  EXPECT_THAT(s.player->externalForce, Vec3Near({static_cast<float>(c.hits), 0, 0}));
  // Comparing with c.dead checks both directions: one or two hits must leave the locks, the
  // colliders and the random acceleration as they were.
  EXPECT_EQ(s.body->constraints == RigidbodyConstraints::None, c.dead);
  EXPECT_EQ(!s.capeColliders->activeSelf(), c.dead);
  EXPECT_EQ(s.cape->randomAcceleration == Vec3::Zero(), c.dead);
}

INSTANTIATE_TEST_SUITE_P(Counts, GhostHits,
                         ::testing::Values(HitsCase{1, 2, false}, HitsCase{2, 1, false}, HitsCase{3, 0, true},
                                           HitsCase{4, -1, true}));

TEST(GhostHit, TheRedFlashFadesInAQuarterSecondWhileAlive) {
  VacuumCharacterScene s;
  s.Frames(1);
  s.player->GhostHit({0.0f, 0.0f, 0.0f});
  s.Frames(6);
  // Red falls by 2 per second, so six frames take 0.2 off and leave 0.3. After sixteen frames the
  // fall would be 0.53, more than the 0.5 there was, so the next check also shows that it stops at
  // zero.
  EXPECT_NEAR(s.tint.red, 0.5f - 6.0f * 2.0f / 60.0f, 1e-5f);
  s.Frames(10);
  EXPECT_FLOAT_EQ(s.tint.red, 0.0f);
  EXPECT_FLOAT_EQ(s.tint.greyScale, 0.0f);
}

TEST(GhostHit, TheKillingBlowSpinsAndPushesTheBodyAndAFourthRepeatsIt) {
  VacuumCharacterScene s;
  s.Frames(1);
  // The first two hits carry no push, so the speed along z measured below comes from the killing
  // blow alone.
  s.player->GhostHit({0.0f, 0.0f, 0.0f});
  s.player->GhostHit({0.0f, 0.0f, 0.0f});
  // Taking the generator's state on both sides of the hit shows that a random number was drawn
  // without relying on its value.
  const RandomState beforeDeath = s.scene->random().GetState();
  s.player->GhostHit({0.0f, 0.0f, 3.0f});
  const RandomState afterDeath = s.scene->random().GetState();
  EXPECT_NE(beforeDeath, afterDeath) << "the spin is a random point in the unit sphere";
  s.Frames(2);
  EXPECT_GT(s.body->angularVelocity().Length(), 0.05f);
  EXPECT_GT(s.body->velocity().z, 2.0f) << "the push is an instant velocity change";

  const Vec3 spinBefore = s.body->angularVelocity();
  const float zBefore = s.body->velocity().z;
  s.player->GhostHit({0.0f, 0.0f, 3.0f});
  EXPECT_NE(s.scene->random().GetState(), afterDeath) << "a fourth hit spins again";
  s.Frames(1);
  // The push must add to the speed already there. That was above 2, so this asks for more than 4,
  // which a push that merely set the speed to 3 would miss.
  EXPECT_GT(s.body->velocity().z, zBefore + 2.0f) << "and pushes again";
  EXPECT_NE(s.body->angularVelocity(), spinBefore);
}

TEST(Death, InputHasNoEffectTheScreenGreysAndTheCameraKeepsFollowing) {
  VacuumCharacterScene s;
  s.Frames(1);
  for (int i = 0; i < 3; ++i) s.player->GhostHit({5.0f, 0.0f, 0.0f});
  // Read after the killing hit, since from then on the steering velocity must stay frozen, neither
  // following the axes nor easing to rest.
  const Vec3 velocityAtDeath = s.player->velocity;
  s.Axes(0, 1);
  s.Tap(PlayerController::DashKey);
  s.input->SetKey(PlayerController::ShootKey, true);
  s.Seconds(0.5f);
  EXPECT_EQ(s.player->velocity, velocityAtDeath);
  EXPECT_EQ(s.player->dashesStarted(), 0);
  // Grey rises by 1 per second. The tap runs one frame of its own before the half second, hence
  // the extra 1/60.
  EXPECT_NEAR(s.tint.greyScale, 0.5f + 1.0f / 60.0f, 0.02f);
  EXPECT_FLOAT_EQ(s.tint.red, 0.5f) << "the red only fades while alive";
  s.Seconds(1.0f);
  EXPECT_FLOAT_EQ(s.tint.greyScale, 1.0f);
  s.Seconds(2.0f);
  const Vec3 body = s.body->position();
  EXPECT_GT(body.x, 2.0f) << "the push moved the tumbling body";
  const Vec3 camera = s.camera->transform().position();
  // Eased with a smoothing time of 0.2 s, it trails the sliding body a little.
  EXPECT_NEAR(camera.x, body.x, 0.75f);
  EXPECT_NEAR(camera.z, body.z, 0.75f);
  // The camera takes only x and z from the body; its height is its own, however the body tumbles.
  EXPECT_FLOAT_EQ(camera.y, 11.0f);
}

TEST(Tints, AreResetWhenTheCharacterStartsAndWhenItIsDestroyed) {
  VacuumCharacterScene s;
  // Non-zero values are put in before the first frame, so the zeros below can only come from the
  // character's start.
  s.tint.red = 0.7f;
  s.tint.greyScale = 0.4f;
  s.Frames(1);
  EXPECT_FLOAT_EQ(s.tint.red, 0.0f);
  EXPECT_FLOAT_EQ(s.tint.greyScale, 0.0f);
  // Death keeps red at 0.5 while grey rises, so both tints are non-zero when the character is
  // destroyed.
  for (int i = 0; i < 3; ++i) s.player->GhostHit({0.0f, 0.0f, 0.0f});
  s.Seconds(0.5f);
  ASSERT_GT(s.tint.greyScale, 0.0f);
  s.scene->Destroy(s.player->gameObject());
  // No frame runs after Destroy, so the reset has to happen within that call. The tint belongs to
  // the fixture and can still be read.
  EXPECT_FLOAT_EQ(s.tint.red, 0.0f);
  EXPECT_FLOAT_EQ(s.tint.greyScale, 0.0f);
}

TEST(Tints, ACharacterWithoutAnEffectOrACapeStillPlaysAndDies) {
  VacuumCharacterScene s;
  s.player->colEffect = nullptr;
  s.player->cape = nullptr;
  s.player->capeCollidersHolder = nullptr;
  s.Axes(1, 0);
  s.Seconds(0.5f);
  // Four hits take the null references through the ordinary hit, the killing one and one after
  // death.
  for (int i = 0; i < 4; ++i) s.player->GhostHit({1.0f, 0.0f, 0.0f});
  s.Seconds(0.5f);
  EXPECT_EQ(s.player->livesRemaining, -1);
  EXPECT_EQ(s.body->constraints, RigidbodyConstraints::None);
  EXPECT_TRUE(s.capeColliders->activeSelf()) << "no holder was named, so none is switched off";
  const Vec3 camera = s.camera->transform().position();
  // The camera's position is saved first because, with its character gone, it must stay exactly
  // there over the next two frames instead of easing on.
  s.scene->Destroy(s.player->gameObject());
  s.Frames(2);
  EXPECT_EQ(s.scene->FindObject("Player"), nullptr);
  EXPECT_EQ(s.camera->player, nullptr) << "the camera lets go of the destroyed character";
  EXPECT_EQ(s.camera->transform().position(), camera);
}

// At a yaw of 90 degrees forward is +x, so 10 back and 2 up give (-10, 2, 0). The second half
// changes both settings and expects (-4, -1, 0) a frame later, so the acceleration must be worked
// out anew rather than once at the start; a negative vertical force blows the cape down.
TEST(Cape, IsBlownBackAndUpAlongTheCharactersForward) {
  VacuumCharacterScene s(90.0f);
  s.Frames(1);
  EXPECT_THAT(s.cape->externalAcceleration, Vec3Near({-10, 2, 0}, 1e-4f));
  s.player->capeForce = 4.0f;
  s.player->capeVerticalForce = -1.0f;
  s.Frames(1);
  EXPECT_THAT(s.cape->externalAcceleration, Vec3Near({-4, -1, 0}, 1e-2f));
}

}  // namespace
}  // namespace fc
