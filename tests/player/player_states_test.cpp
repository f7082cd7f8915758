// The fire-fighter's near-fire list, its pause toggle, death and the
// idle-shoot animation event.

#include <gtest/gtest.h>

#include "player_fixture.h"

namespace fc {
namespace {

// Drives a whole player scene through the near-fire list, the targeting routine tied to it, the
// pause toggle, and death with resume. Most tests call the trigger handlers directly, so no
// walking is needed; one lets the physics step raise them. Apart from the idle-shoot flag test,
// each runs at least one frame before it calls the player. The fixture is built anew for each
// test, so no list or routine carries over.
class PlayerStates : public ::testing::Test {
 protected:
  testing::PlayerScene fixture;
};

TEST_F(PlayerStates, AFireEnteringTwiceIsListedOnceAndStartsOneRoutine) {
  fixture.Frames(1);
  SphereCollider& fire = fixture.MakeFire({3.0f, 0.0f, 0.0f});
  fixture.player->OnTriggerEnter(fire);
  ASSERT_TRUE(fixture.player->ShootRoutineHolder.has_value());
  // Copied by value, so a second routine put in the holder would show up below as a different
  // handle.
  const RoutineHandle first = *fixture.player->ShootRoutineHolder;
  fixture.player->OnTriggerEnter(fire);
  EXPECT_EQ(fixture.player->allNearEnemies.size(), 1u);
  EXPECT_EQ(*fixture.player->ShootRoutineHolder, first);
}

TEST_F(PlayerStates, OnlyFiresJoinTheListAndAnyExitRemoves) {
  fixture.Frames(1);
  GameObject& civilian = fixture.scene.CreateObject("Civilian");
  civilian.setLayer(8);
  // A sphere collider, the same type a fire has, so the collider's type alone cannot be what
  // admits an object.
  SphereCollider& notAFire = civilian.AddComponent<SphereCollider>();
  fixture.player->OnTriggerEnter(notAFire);
  EXPECT_TRUE(fixture.player->allNearEnemies.empty());
  EXPECT_FALSE(fixture.player->ShootRoutineHolder.has_value());

  SphereCollider& fire = fixture.MakeFire({2.0f, 0.0f, 2.0f});
  fixture.player->OnTriggerEnter(fire);
  // Set by hand so that the null check after the exit does not depend on the routine having chosen
  // a target yet.
  fixture.player->currentClosestEnemy = &fire.gameObject();
  fixture.player->OnTriggerExit(fire);
  EXPECT_TRUE(fixture.player->allNearEnemies.empty());
  EXPECT_EQ(fixture.player->currentClosestEnemy, nullptr);
}

TEST_F(PlayerStates, ARealFireWalkedIntoTheVolumeIsListedByThePhysicsStep) {
  fixture.MakeFire({0.0f, 0.0f, 14.0f});
  fixture.Frames(1);
  fixture.director->StartGame();
  fixture.input->SetStick({0.0f, 1.0f});
  fixture.Frames(90);  // 1.5 s at 8 units per second: the volume of radius 8 reaches z = 14
  // Walking from z = 0, the volume reaches the fire's centre at z = 14 - 8 = 6, about 45 frames
  // in. By frame 90 the player is near z = 12, still within 8 of it, so no exit has emptied the
  // list again.
  ASSERT_EQ(fixture.player->allNearEnemies.size(), 1u);
  EXPECT_EQ(fixture.player->allNearEnemies[0]->name(), "Fire");
}

TEST_F(PlayerStates, TheTargetingRoutinePicksTheNearestBurningFireAndEndsWhenTheListEmpties) {
  fixture.Frames(1);
  SphereCollider& far = fixture.MakeFire({0.0f, 0.0f, 6.0f});
  SphereCollider& near = fixture.MakeFire({0.0f, 0.0f, 2.0f});
  // The far fire enters first, so ending up on the near one shows a choice by distance and not by
  // order of entry.
  fixture.player->OnTriggerEnter(far);
  fixture.player->OnTriggerEnter(near);
  // The shot at the first fire is under way: the routine waits a frame for
  // it, then chooses again.
  fixture.Frames(2);
  EXPECT_EQ(fixture.player->currentClosestEnemy, &near.gameObject());

  // The test makes no exit call for this fire: the routine itself has to drop an inactive entry.
  near.gameObject().SetActive(false);  // it went out while aimed at
  fixture.Frames(3);
  EXPECT_EQ(fixture.player->allNearEnemies, std::vector<GameObject*>{&far.gameObject()}) << "dropped on the next pass";
  // The next-nearest fire is chosen once the current shot has ended (0.4 s
  // of aiming; this fire-fighter has no streams to throw).
  fixture.Frames(30);
  // Thirty frames are 0.5 s, just longer than the 0.4 s of aiming.
  EXPECT_EQ(fixture.player->currentClosestEnemy, &far.gameObject());

  fixture.player->OnTriggerExit(far);
  fixture.Frames(2);
  EXPECT_FALSE(fixture.player->ShootRoutineHolder.has_value());
}

TEST_F(PlayerStates, EqualDistancesKeepTheFireThatEnteredFirst) {
  fixture.Frames(1);
  SphereCollider& left = fixture.MakeFire({-3.0f, 0.0f, 0.0f});
  SphereCollider& right = fixture.MakeFire({3.0f, 0.0f, 0.0f});
  // Both fires lie 3 from x = 0. The right one is made second but enters first, so order of
  // creation cannot explain the result; a comparison that let a later equal distance win would
  // return the left one.
  fixture.player->OnTriggerEnter(right);
  fixture.player->OnTriggerEnter(left);
  EXPECT_EQ(fixture.player->GetClosestEnemyFromList(), &right.gameObject());
}

TEST_F(PlayerStates, TheFirstPauseToggleFiresTheResumedEvent) {
  fixture.Frames(1);
  std::vector<std::string> events;
  fixture.director->pauseManager.Subscribe(
      &events, [&] { events.push_back("paused"); }, [&] { events.push_back("resumed"); });
  // Callers must not take the first call for a pause. The third call shows that the two events go
  // on alternating.
  fixture.player->PauseTheGame();
  fixture.player->PauseTheGame();
  fixture.player->PauseTheGame();
  EXPECT_EQ(events, (std::vector<std::string>{"resumed", "paused", "resumed"}));
}

TEST_F(PlayerStates, DeathClearsTheShotAndTargetAndResumeBringsItBack) {
  fixture.Frames(1);
  fixture.director->StartGame();
  SphereCollider& fire = fixture.MakeFire({0.0f, 0.0f, 3.0f});
  fixture.player->OnTriggerEnter(fire);
  fixture.Frames(1);
  fixture.player->CharacterDeath();
  EXPECT_TRUE(fixture.player->allNearEnemies.empty());
  EXPECT_EQ(fixture.player->currentClosestEnemy, nullptr);
  EXPECT_FALSE(fixture.player->ShootRoutineHolder.has_value());
  EXPECT_FALSE(fixture.player->isShootingEnemy);
  EXPECT_EQ(fixture.player->StateName(), "dead");
  EXPECT_TRUE(fixture.director->PauseGamePlay);

  // No frame runs after this call, so the idle state and the movement flag come from OnResume
  // itself.
  fixture.player->OnResume();
  EXPECT_EQ(fixture.player->StateName(), "idle");
  EXPECT_TRUE(fixture.player->characterShouldStartMoving);
}

TEST_F(PlayerStates, TheIdleShootEventClearsTheFlag) {
  fixture.player->isIdleShoot = true;
  fixture.player->OnCompleteIdleHose();
  EXPECT_FALSE(fixture.player->isIdleShoot);
}

}  // namespace
}  // namespace fc
