// A fire's life: water hits add damage and shrink the flame, a spent fire
// goes out one frame after its last hit, only water counts, and every new
// use of a fire starts a full life.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "fire_scene.h"
#include "support/vec_matchers.h"

namespace fc {
namespace {

using ::testing::Contains;
using testing::FireScene;
using ::testing::Not;
using testing::Vec3Near;

// Hits fires in a FireScene and follows damage, size and going out over their lives. A hit raises
// currentFlameLife and shrinks the particle size at once, but the collider, the lists and the kill
// count change only in the next frame. That is why many tests check once after Hit and again after
// Frames(1). Initialising a fire resets all of this, which lets a pooled fire burn again. Most
// tests let FireScene::Hit deliver the water; others call OnTriggerEnter directly or leave the
// contact to the physics step.
float MaxSize(const FlameObject& fire) { return fire.flameParticleSystem->main().startSize.constantMax; }
float MinSize(const FlameObject& fire) { return fire.flameParticleSystem->main().startSize.constantMin; }

class FlameLife : public ::testing::Test {
 protected:
  FireScene fires;
};

TEST_F(FlameLife, InitializingStartsAFullSizeBurningFireOnTheFireLayer) {
  FlameObject& fire = fires.SpawnFire({3.0f, 0.0f, 5.0f});
  EXPECT_TRUE(fire.gameObject().activeSelf());
  EXPECT_EQ(fire.gameObject().layer(), testing::kFireLayer);
  EXPECT_EQ(fire.flameLife, 4.0f);
  EXPECT_EQ(fire.currentFlameLife, 0.0f);
  EXPECT_TRUE(fire.collider->enabled());
  EXPECT_EQ(fire.flameParticleSystem->main().startSize, MinMaxCurve::Range(4.0f, 6.0f));
  // The full size is remembered apart from the live one, because each shrink is a share of the
  // full size and not of what is left.
  EXPECT_EQ(fire.initialStartSizeMax, 6.0f);
  EXPECT_EQ(fire.initialStartSizeMin, 4.0f);
  EXPECT_TRUE(fire.flameParticleSystem->isPlaying());
  EXPECT_EQ(fire.playerTarget(), fires.player);
}

TEST_F(FlameLife, EachHitShrinksTheFlameByItsShareOfTheDamageTaken) {
  // Life 4, damage 1: the shares are 1/4, 2/4, 3/4 and 4/4 of the full size.
  const struct {
    float damage;
    float max;
    float min;
  } afterHit[] = {{1.0f, 4.5f, 3.0f}, {2.0f, 1.5f, 1.0f}, {3.0f, -3.0f, -2.0f}, {4.0f, -9.0f, -6.0f}};
  FlameObject& fire = fires.SpawnFire({0.0f, 0.0f, 5.0f});
  // The shares add up: the maximum goes 6 - 1.5 = 4.5, - 3 = 1.5, - 4.5 = -3, - 6 = -9. Sizes
  // below zero are expected and not clamped.
  for (size_t i = 0; i < std::size(afterHit); ++i) {
    SCOPED_TRACE("hit " + std::to_string(i + 1));
    fires.Hit(fire);
    EXPECT_EQ(fire.currentFlameLife, afterHit[i].damage);
    EXPECT_FLOAT_EQ(MaxSize(fire), afterHit[i].max);
    EXPECT_FLOAT_EQ(MinSize(fire), afterHit[i].min);
    EXPECT_TRUE(fire.collider->enabled()) << "a fire goes out only at the next frame";
    // No frame runs after the last hit, so the loop ends with the fire spent but its collider
    // still on.
    if (i + 1 < std::size(afterHit)) {
      fires.Frames(1);
      EXPECT_TRUE(fire.collider->enabled()) << "a fire with life left keeps burning";
      EXPECT_FALSE(fire.wentOut());
    }
  }
}

TEST_F(FlameLife, TheFourthHitSpendsTheFireAndTheNextFramePutsItOutOnce) {
  FlameObject& fire = fires.SpawnFire({0.0f, 0.0f, 5.0f});
  fires.Hit(fire, 3);
  fires.Frames(1);
  fires.Hit(fire);
  // Spent but not yet out: the fire stays on the target list until the next frame.
  EXPECT_THAT(fires.director->generatedFlameObjects, Contains(&fire));
  EXPECT_EQ(fires.director->firesPutOut, 0);

  fires.Frames(1);
  EXPECT_FALSE(fire.collider->enabled());
  EXPECT_TRUE(fire.wentOut());
  EXPECT_EQ(fires.director->firesPutOut, 1);
  EXPECT_THAT(fires.director->shootedFlameObjects, Contains(&fire));
  EXPECT_THAT(fires.director->generatedFlameObjects, Not(Contains(&fire)));

  fires.Frames(30);
  EXPECT_EQ(fires.director->firesPutOut, 1) << "a fire counts one kill per life";
}

TEST(FlameDamage, DamageNotBelowTheLifeSpendsTheFireAtTheFirstHitClampedToTheLife) {
  const struct {
    // The third case has a damage that is no whole number and exceeds the life: 2.5 on a life of 2
    // is cut to 2.
    float damage;
    int life;
  } cases[] = {{4.0f, 4}, {10.0f, 4}, {2.5f, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE("damage " + std::to_string(c.damage) + " life " + std::to_string(c.life));
    FireScene local;
    local.player->flameDeductionAmount = c.damage;
    FlameObject& fire = local.SpawnFire({0.0f, 0.0f, 5.0f}, c.life);
    local.Hit(fire);
    EXPECT_EQ(fire.currentFlameLife, static_cast<float>(c.life));
    // The shrink uses the clamped damage. 10 on a life of 4 counts as 4/4, so the size goes from 6
    // to 0 and not to 6 - 15 = -9.
    EXPECT_FLOAT_EQ(MaxSize(fire), 0.0f);
    EXPECT_FLOAT_EQ(MinSize(fire), 0.0f);
    local.Frames(1);
    EXPECT_TRUE(fire.wentOut());
    EXPECT_EQ(local.director->firesPutOut, 1);
  }
}

TEST_F(FlameLife, HitsOnASpentFireBeforeItGoesOutShrinkItAgainButCountOneKill) {
  fires.player->flameDeductionAmount = 4.0f;
  FlameObject& fire = fires.SpawnFire({0.0f, 0.0f, 5.0f});
  fires.Hit(fire, 3);
  EXPECT_EQ(fire.currentFlameLife, 4.0f);
  // With damage 4 each hit is worth the whole life, so each takes the full size off again: 6 - 18
  // = -12, and 4 - 12 = -8 for the minimum.
  EXPECT_FLOAT_EQ(MaxSize(fire), 6.0f - 3 * 6.0f);
  EXPECT_FLOAT_EQ(MinSize(fire), 4.0f - 3 * 4.0f);

  // Three hits on a spent fire in one frame must still give one kill, one reward of 5 and one
  // entry in the list.
  fires.Frames(3);
  EXPECT_EQ(fires.director->firesPutOut, 1);
  EXPECT_EQ(fires.director->progress, 5.0f);
  EXPECT_EQ(fires.levelProgressLabel->text(), "1/30");
  EXPECT_THAT(fires.director->shootedFlameObjects, Contains(&fire).Times(1));
}

TEST(FlameHits, OnlyWaterCountsAsAHitAndTheDropIsUsedUp) {
  const struct {
    int layer;
    bool hits;
  } cases[] = {{testing::kWaterLayer, true}, {testing::kFireLayer, false}, {testing::kPlayerLayer, false}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("layer " + std::to_string(c.layer));
    FireScene local;
    FlameObject& fire = local.SpawnFire({0.0f, 0.0f, 5.0f});
    SphereCollider& drop = local.WaterHead({0.0f, 0.64f, 4.4f}, c.layer);
    // Calls the handler directly, so the layer of the collider alone decides and the physics step
    // plays no part.
    fire.OnTriggerEnter(drop);
    EXPECT_EQ(fire.currentFlameLife, c.hits ? 1.0f : 0.0f);
    // Only a collider that counted as a hit is switched off; the others stay active.
    EXPECT_EQ(drop.gameObject().activeSelf(), !c.hits);
    EXPECT_EQ(MaxSize(fire), c.hits ? 4.5f : 6.0f);
  }
}

TEST_F(FlameLife, AHitMovesTheSplashToTheNearestPointOfTheDrop) {
  FlameObject& fire = fires.SpawnFire({0.0f, 0.0f, 5.0f});
  // One frame gives the splash time to be switched off, so the checks below prove that the hit
  // turned it on.
  fires.Frames(1);
  ASSERT_FALSE(fire.collisionFx->activeSelf()) << "the splash waits switched off until the first hit";
  const Vec3 firePosition = fire.transform().position();
  SphereCollider& drop = fires.WaterHead(firePosition + Vec3{0.0f, 0.0f, -0.6f});
  fire.OnTriggerEnter(drop);
  // The drop's centre is 0.6 in front of the fire and the splash lands at 0.3, on the side of the
  // drop that faces the fire.
  EXPECT_THAT(fire.collisionFx->transform().position(), Vec3Near(firePosition + Vec3{0.0f, 0.0f, -0.3f}));
  EXPECT_TRUE(fire.collisionFx->activeSelf());
  EXPECT_TRUE(fire.collisionSmokeFx->gameObject().activeSelf());
  EXPECT_TRUE(fire.collisionFxParticleSystem->isPlaying());
  EXPECT_TRUE(fire.collisionSmokeFx->isPlaying());
}

TEST_F(FlameLife, AWaterHeadMovedIntoAFireByThePhysicsStepHitsItOnce) {
  FlameObject& fire = fires.SpawnFire({0.0f, 0.0f, 5.0f});
  const Vec3 target = fire.transform().position();
  SphereCollider& drop = fires.WaterHead(target + Vec3{0.0f, 0.0f, -4.0f});
  // The drop starts 4 units away and moves 0.1 a frame. Sixty frames allow 6 units, enough to
  // reach the fire, and the loop stops as soon as the drop is used up.
  for (int frame = 0; frame < 60 && drop.gameObject().activeSelf(); ++frame) {
    drop.transform().setPosition(drop.transform().position() + Vec3{0.0f, 0.0f, 0.1f});
    fires.Frames(1);
  }
  EXPECT_FALSE(drop.gameObject().activeSelf()) << "the drop is used up by the fire";
  EXPECT_EQ(fire.currentFlameLife, 1.0f);
  // Puts the inactive drop right inside the fire, where an active one would hit again.
  drop.transform().setPosition(target);
  fires.Frames(20);
  EXPECT_EQ(fire.currentFlameLife, 1.0f) << "a used-up drop hits nothing more";
}

TEST_F(FlameLife, AZeroPositionKeepsTheOffsetAndAMissingGroupKeepsTheGroup) {
  FlameGroup& group = fires.SpawnGroup({0.0f, 0.0f, 5.0f}, 1.0f);
  FlameObject& fire = *group.allEnemies.front();
  const Vec3 offset = fire.positionVector();
  // An offset of zero would make the next check pass even if the position had been overwritten.
  ASSERT_NE(offset, Vec3::Zero());

  // A zero position and a null group mean keep what is there, but the life is always replaced. A
  // real offset of exactly zero can therefore not be set this way.
  fire.InitializeFlame(fires.player, Vec3::Zero(), 7, nullptr, nullptr);
  EXPECT_EQ(fire.positionVector(), offset);
  EXPECT_EQ(fire.targetGroup(), &group);
  EXPECT_EQ(fire.flameLife, 7.0f);

  fire.InitializeFlame(fires.player, Vec3{1.0f, 0.64f, -2.0f}, 7, nullptr, nullptr);
  EXPECT_EQ(fire.positionVector(), (Vec3{1.0f, 0.64f, -2.0f}));
}

TEST_F(FlameLife, AFireTakenAgainFromThePoolBurnsItsFullLifeAgain) {
  FlameObject& first = fires.SpawnFire({0.0f, 0.0f, 5.0f});
  fires.PutOut(first);
  ASSERT_TRUE(first.wentOut());
  ASSERT_EQ(fires.director->fireObjectPool->m_freeList.back(), &first);

  // The pool hands out the three fires freed before it first.
  FlameGroup& group = fires.SpawnGroup({6.0f, 0.0f, 5.0f}, 4.0f);
  ASSERT_EQ(group.allEnemies.size(), 4u);
  // The fire was freed last and sits at the back of the free list, so it fills the fourth and last
  // place.
  FlameObject& again = *group.allEnemies.back();
  ASSERT_EQ(&again, &first);
  EXPECT_EQ(again.currentFlameLife, 0.0f);
  EXPECT_FALSE(again.wentOut());
  EXPECT_TRUE(again.collider->enabled());
  EXPECT_EQ(again.flameParticleSystem->main().startSize, MinMaxCurve::Range(4.0f, 6.0f));

  // Three hits and a fourth are given apart, because damage left from the first life would put the
  // fire out too early.
  fires.Hit(again, 3);
  fires.Frames(1);
  EXPECT_FALSE(again.wentOut()) << "three hits leave a fire of life 4 burning";
  fires.Hit(again);
  fires.Frames(1);
  EXPECT_TRUE(again.wentOut());
  EXPECT_EQ(fires.director->firesPutOut, 2) << "each life counts its own kill";
}

TEST_F(FlameLife, PausingFreezesTheFlameAndSmokeAndResumingPlaysThem) {
  FlameObject& fire = fires.SpawnFire({0.0f, 0.0f, 5.0f});
  // A second start subscribes the handlers again; running them twice is harmless.
  fire.InitializeFlame(fires.player, Vec3::Zero(), 4, nullptr, nullptr);
  // The hit starts the smoke, so the pause has a running smoke to freeze as well as the flame.
  fires.Hit(fire);
  ASSERT_TRUE(fire.collisionSmokeFx->isPlaying());

  fires.director->pauseManager.Pause();
  EXPECT_TRUE(fire.flameParticleSystem->isPaused());
  EXPECT_TRUE(fire.collisionSmokeFx->isPaused());
  fires.director->pauseManager.Resume();
  EXPECT_TRUE(fire.flameParticleSystem->isPlaying());
  EXPECT_TRUE(fire.collisionSmokeFx->isPlaying());
}

}  // namespace
}  // namespace fc
