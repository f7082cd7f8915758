// The character base's animation operations and the model's body contact:
// a fire touching the fire-fighter starts the game-over flow, a fire
// touching a crew member loses that member, anything else does nothing.

#include <gtest/gtest.h>

#include "crew/crew_pools.h"
#include "fire/scene_sounds.h"
#include "player_fixture.h"
#include "ui/game_over_screen.h"
#include "ui/ui_manager.h"

namespace fc {
namespace {

// Sets off contacts and animation operations on a scene built in memory and checks what they
// change. CharacterTest gives each test a fresh PlayerScene; BodyContact adds a crew pool and a
// switched-off game-over screen in SetUp, before the first frame runs. Most tests step one frame,
// start play where the contact needs it, take members from the pool and call OnTriggerEnter on a
// model themselves, so the result does not hang on collider shapes or physics timing. The last
// test goes through the physics step instead and walks the body into the fire.
TEST(AnimatorClassHashes, AreTheAnimationSystemsHashesOfTheirNames) {
  EXPECT_EQ(AnimatorClass::Isrunning, Animator::StringToHash("isrunning"));
  EXPECT_EQ(AnimatorClass::Death, Animator::StringToHash("death"));
  EXPECT_EQ(AnimatorClass::Idle, Animator::StringToHash("idle"));
  EXPECT_NE(AnimatorClass::Death, AnimatorClass::Idle);
}

class CharacterTest : public ::testing::Test {
 protected:
  testing::PlayerScene fixture;
};

TEST_F(CharacterTest, OperationsSetTheirParametersAndNeverClearIsrunning) {
  fixture.Frames(1);
  Player& player = *fixture.player;
  player.Run();
  EXPECT_TRUE(fixture.animator->GetBool("isrunning"));
  player.DeathPlayer();
  EXPECT_TRUE(fixture.animator->IsTriggerSet("death"));
  player.CharacterIdle();
  EXPECT_TRUE(fixture.animator->IsTriggerSet("idle"));
  player.SetIdleHoseAnimatorWeight();
  EXPECT_TRUE(fixture.animator->IsTriggerSet("idleshoot"));
  // No operation above clears isrunning, and the fixture's controller has no transitions, so these
  // frames show that stepping leaves the flag alone too.
  fixture.Frames(5);
  EXPECT_TRUE(fixture.animator->GetBool("isrunning"));
}

class BodyContact : public CharacterTest {
 protected:
  // A crew member with its own model, taken from a pool.
  struct Crew {
    PositionTracker* member;
    CharacterCollison* model;
  };

  void SetUp() override {
    // The scope stays open to the end of SetUp, so it covers the pool's size and template as well
    // as switching the screen off.
    Scene::BuildScope build(fixture.scene);
    pool = &fixture.scene.CreateObject("FriendsObjectPool").AddComponent<FriendsObjectPool>();
    // Three is enough because no test here takes more than two members.
    pool->m_size = 3;
    pool->m_template = Template("Crew", [](Scene& scene, Transform* parent) -> GameObject& {
      GameObject& object = scene.CreateObject("Crew", parent);
      auto& member = object.AddComponent<PositionTracker>();
      GameObject& model = scene.CreateObject("Model", &object.transform());
      auto& collision = model.AddComponent<CharacterCollison>();
      // The collision component sits on a child object, so it needs explicit links back to the
      // member. The fire-fighter's model in PlayerScene gets character but is not given pt.
      collision.pt = &member;
      collision.character = &member;
      return object;
    });
    // Whatever the field's name suggests, this is the pool of crew members: a lost member is
    // expected back in its free list.
    fixture.director->m_explosionPool = pool;
    GameObject& ui = fixture.scene.CreateObject("Canvas");
    UIManager& manager = ui.AddComponent<UIManager>();
    GameObject& screen = fixture.scene.CreateObject("GameOverScreen", &ui.transform());
    gameOver = &screen.AddComponent<GameOverScreen>();
    manager.gameOverScreen = gameOver;
    // Starting switched off makes the later activeSelf check meaningful, because the game-over
    // flow must have turned the screen on.
    screen.SetActive(false);
  }

  Crew TakeCrewMember() {
    PositionTracker* member = pool->Get(false);
    member->gameObject().SetActive(true);
    member->transform().SetParent(nullptr, true);
    // The slot starts occupied (the second argument), so a test can see a loss free that slot
    // while another member's stays taken.
    member->positionData = std::make_shared<PositionData>(Vec3{1, 0, -2}, true);
    fixture.director->allPositionTrackers.push_back(member);
    return {member, member->gameObject().GetComponentInChildren<CharacterCollison>()};
  }

  FriendsObjectPool* pool = nullptr;
  GameOverScreen* gameOver = nullptr;
};

TEST_F(BodyContact, AFireTouchingACrewMemberLosesExactlyThatMember) {
  fixture.Frames(1);
  Crew first = TakeCrewMember();
  Crew second = TakeCrewMember();
  SphereCollider& fire = fixture.MakeFire({5, 0, 5});
  // Moved away from the origin so that the zero local position checked below proves a reset on
  // return.
  first.member->transform().setPosition({5, 0, 5});

  first.model->OnTriggerEnter(fire);

  // Comparing the whole list catches both a member left behind and one removed too many.
  EXPECT_EQ(fixture.director->allPositionTrackers, std::vector<PositionTracker*>{second.member});
  EXPECT_FALSE(first.member->positionData->isOccupied);
  EXPECT_TRUE(second.member->positionData->isOccupied);
  EXPECT_FALSE(first.member->gameObject().activeSelf());
  EXPECT_EQ(pool->m_freeList.back(), first.member);
  EXPECT_EQ(first.member->transform().localPosition(), Vec3::Zero()) << "returned with its position reset";
  EXPECT_TRUE(second.member->gameObject().activeSelf());
  EXPECT_EQ(fixture.player->StateName(), "waiting") << "the fire-fighter is not affected";
}

TEST_F(BodyContact, ALostMemberPlaysTheLossAndADeathTheGameOverEachOnce) {
  const testing::SceneSounds sounds = testing::AttachSceneSounds(fixture.scene);
  fixture.Frames(1);
  fixture.director->StartGame();
  Crew first = TakeCrewMember();
  TakeCrewMember();
  SphereCollider& fire = fixture.MakeFire({5, 0, 5});
  first.member->transform().setPosition({5, 0, 5});
  first.model->OnTriggerEnter(fire);
  EXPECT_EQ(sounds.Plays(SoundNames::CrewLost), 1);
  EXPECT_EQ(sounds.Plays(SoundNames::GameOver), 0);

  // The same contact is delivered twice. The second finds the fire-fighter already dead and must
  // not play the sound again.
  SphereCollider& burning = fixture.MakeFire({0, 0, 1});
  fixture.modelCollision->OnTriggerEnter(burning);
  fixture.modelCollision->OnTriggerEnter(burning);
  EXPECT_EQ(sounds.Plays(SoundNames::GameOver), 1);
  EXPECT_EQ(sounds.Plays(SoundNames::CrewLost), 1) << "the fire-fighter is no crew member";
}

TEST_F(BodyContact, AFireTouchingTheFireFighterStartsTheGameOverFlow) {
  fixture.Frames(1);
  fixture.director->StartGame();
  SphereCollider& fire = fixture.MakeFire({0, 0, 1});
  fixture.modelCollision->OnTriggerEnter(fire);
  EXPECT_EQ(fixture.player->StateName(), "dead");
  fixture.analytics.Flush();
  EXPECT_EQ(fixture.analytics.eventsRaised(), 2u) << "game started at start-up, game finished now";
  EXPECT_FALSE(gameOver->gameOverOn);
  // 121 frames of 1/60 s are about 2.017 s, one frame past the delay, so rounding in the summed
  // time cannot leave it unfinished.
  fixture.Frames(121);  // two seconds
  EXPECT_TRUE(gameOver->gameOverOn);
  EXPECT_TRUE(gameOver->gameObject().activeSelf());
}

TEST_F(BodyContact, OtherLayersTouchingTheBodyDoNothing) {
  fixture.Frames(1);
  fixture.director->StartGame();
  Crew crew = TakeCrewMember();
  GameObject& water = fixture.scene.CreateObject("Water");
  // Layer 11 is "bullet" in PlayerScene; fires use layer 9.
  water.setLayer(11);
  SphereCollider& collider = water.AddComponent<SphereCollider>();
  fixture.modelCollision->OnTriggerEnter(collider);
  crew.model->OnTriggerEnter(collider);
  EXPECT_EQ(fixture.player->StateName(), "idle");
  EXPECT_EQ(fixture.director->allPositionTrackers.size(), 1u);
}

TEST_F(BodyContact, AFireReachingTheBodyThroughThePhysicsStepEndsTheRun) {
  // The model's trigger, as the scene builds it: a capsule on a kinematic body.
  GameObject& model = fixture.modelCollision->gameObject();
  auto& capsule = model.AddComponent<CapsuleCollider>();
  capsule.isTrigger = true;
  capsule.center = {0.0f, 0.9f, 0.0f};
  // The fire is 6 units ahead. At 8 units per second the walk there takes 0.75 s, well inside the
  // 60 frames below.
  fixture.MakeFire({0.0f, 0.5f, 6.0f});
  fixture.Frames(1);
  fixture.director->StartGame();
  fixture.input->SetStick({0.0f, 1.0f});
  fixture.Frames(60);
  EXPECT_EQ(fixture.player->StateName(), "dead");
}

}  // namespace
}  // namespace fc
