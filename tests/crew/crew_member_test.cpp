// Crew members: taking a slot with the model of their kind, walking with
// the fire-fighter on the navigation mesh, listing and picking the fires in
// their volume, the shot and the throw, and the pause pair.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "crew/crew_member_template.h"
#include "crew/position_tracker.h"
#include "fire/fire_scene.h"
#include "platform/anim/animator.h"
#include "platform/misc/aim_solver.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "player/character_collison.h"

namespace fc {
namespace {

using testing::FireScene;

// Has to equal the time one call of Frames(1) advances, since Seconds turns durations into frame
// counts with it and the throw's tolerance is given in it.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCrewLayer = 12;

// The crew's controller: walking blend values, the friend triggers and an
// attack clip whose event launches the throw 0.1 s in.
std::shared_ptr<AnimatorController> CrewController(bool throwEvent) {
  auto controller = std::make_shared<AnimatorController>();
  controller->name = "Crew";
  // The names must match what the crew code sets and the tests read: "VelocityZ" is read back from
  // the animator in the walking test.
  for (const char* name : {"VelocityZ", "VelocityX"})
    controller->parameters.push_back({name, AnimatorParameterType::Float});
  for (const char* name : {"friendAttack", "friendIdle", "friendRun"}) {
    controller->parameters.push_back({name, AnimatorParameterType::Trigger});
  }
  controller->parameters.push_back({"isrunning", AnimatorParameterType::Bool});
  AnimatorState idle;
  idle.name = "Idle";
  AnimatorState attack;
  attack.name = "Attack";
  attack.clip.name = "Attack";
  attack.clip.length = 0.5f;
  attack.clip.loop = false;
  attack.clip.pose = PoseKind::Throw;
  // The event names the member's method by string, so renaming that method silently stops the
  // throw. Without the event the clip plays the same but launches nothing.
  if (throwEvent) attack.clip.events.push_back({0.1f, "ShootCrowdFromAnimEvent"});
  controller->states = {idle, attack};
  controller->defaultState = "Idle";
  AnimatorTransition toAttack;
  // Starting from any state lets the trigger begin an attack whatever the model is playing.
  toAttack.from = kAnyState;
  toAttack.to = "Attack";
  toAttack.conditions.push_back({"friendAttack", AnimatorCondition::Mode::Trigger, 0.0f});
  AnimatorTransition back;
  back.from = "Attack";
  back.to = "Idle";
  // The way back has no condition and waits for the end of the clip, so the animator returns to
  // "Idle" about 0.5 s after the attack began.
  back.hasExitTime = true;
  back.exitTime = 1.0f;
  controller->transitions = {toAttack, back};
  return controller;
}

// Plain pointers into objects the scene owns. The rigs are null for a model without aim rigs, so
// check them before use.
struct CrewModel {
  CharacterCollison* collision = nullptr;
  Animator* animator = nullptr;
  AimSolver* bodyRig = nullptr;
  AimSolver* headRig = nullptr;
};

// The model order is that of the member's availableFriends, and the tests index it by number: 0
// female, 1 kids, 2 male. Changing the order in the template would make them look at the wrong
// model.
struct CrewBody {
  PositionTracker* member = nullptr;
  NavMeshAgent* agent = nullptr;
  std::vector<CrewModel> models;  // female, kids, male
};

// The fire floor with a 30 x 30 navigation mesh and crew members from the
// game's own template (a trigger volume of radius 0.5, an agent, and one
// model per kind, the man's without aim rigs, each with its points and two
// stream heads).
class CrewScene {
 public:
  CrewScene() {
    // As in the game, the crew's volume meets neither water nor the models
    // on layer "Default": its own stream heads and bodies stay off its list.
    fires.scene.layers().Define(kCrewLayer, "crew");
    fires.physics->SetLayerCollision(kCrewLayer, testing::kWaterLayer, false);
    fires.physics->SetLayerCollision(kCrewLayer, 0, false);
    navigation = &fires.scene.AddSystem<NavMeshSystem>();
    NavMeshSettings floor;
    floor.size = {30.0f, 30.0f};
    navigation->Build(floor);
  }

  CrewBody MakeCrewMember(Vec3 at, bool throwEvent = true) {
    CrewMemberSettings settings;
    settings.triggerRadius = 0.5f;
    CrewMemberParts parts;
    parts.crewLayer = kCrewLayer;
    parts.streamHead.waterLayer = testing::kWaterLayer;
    parts.controller = CrewController(throwEvent);
    // Each call builds its own template and instance, so members in one test share no models and
    // can differ in whether their attack clip has the event.
    GameObject& root = fires.scene.Instantiate(CrewMemberTemplate(settings, parts));
    root.transform().setPosition(at);
    CrewBody body;
    body.member = root.GetComponent<PositionTracker>();
    body.agent = root.GetComponent<NavMeshAgent>();
    for (const FriendObject& entry : body.member->availableFriends) {
      CharacterCollison& collision = *entry.friendObjectTemplate;
      body.models.push_back({&collision, collision.animator, collision.aimC, collision.aimCHead});
    }
    // Pooled, then placed, initialised and activated as the merge does.
    root.SetActive(false);
    return body;
  }

  // A crew member in its slot, following the fire-fighter.
  CrewBody Join(Vec3 slot, FriendType kind, bool throwEvent = true) {
    // The slot is an offset from the fire-fighter, so it is added to the player's position for the
    // starting point but handed on unchanged as fixedDistance and in the position data.
    CrewBody body = MakeCrewMember(fires.player->transform().position() + slot, throwEvent);
    body.member->fixedDistance = slot;
    // Runs while the member is still inactive, so its model, points and target are set before the
    // first frame sees it. The null is passed because no civilian stands behind this member.
    body.member->InitializePositionTracker(fires.player, nullptr, std::make_shared<PositionData>(slot, true), kind);
    body.member->gameObject().SetActive(true);
    fires.Frames(1);
    return body;
  }

  // Something burning at a point: a small trigger to list.
  SphereCollider& Target(Vec3 at) {
    GameObject& object = fires.scene.CreateObject("Target");
    object.transform().setPosition(at);
    SphereCollider& collider = object.AddComponent<SphereCollider>();
    collider.isTrigger = true;
    collider.radius = 0.2f;
    return collider;
  }

  // Rounds to the nearest frame: 0.45 s gives 27 frames. Truncating could lose one when the float
  // division lands just below a whole number, and several tests depend on hitting a narrow window
  // of time.
  void Seconds(float seconds) { fires.Frames(static_cast<int>(std::lround(seconds / kFrame))); }

  FireScene fires;
  NavMeshSystem* navigation = nullptr;
};

// Turns an angle of 0 to 360 into -180 to 180, so 350 reads as -10 and 180 stays 180. A slight
// turn to the left would otherwise look like nearly a full circle in the range checks.
float Yaw(const Transform& t) {
  float yaw = t.eulerAngles().y;
  if (yaw > 180.0f) yaw -= 360.0f;
  return yaw;
}

// GoogleTest builds a fresh fixture for each test, so every test starts with its own scene,
// fire-fighter and mesh.
class CrewMembers : public ::testing::Test {
 protected:
  CrewScene crew;
};

// ---------------------------------------------------------------- joining

TEST_F(CrewMembers, JoiningShowsOnlyTheModelOfTheCivilianKind) {
  // The model index refers to the order in CrewBody. The man's case expects null rigs, so the
  // member must clear or leave empty what a model does not have.
  const struct {
    FriendType kind;
    size_t model;
    bool rigs;
  } cases[] = {{FriendType::female, 0, true}, {FriendType::kids, 1, true}, {FriendType::male, 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(static_cast<int>(c.kind)));
    CrewBody body = crew.MakeCrewMember({0.0f, 0.0f, 0.0f});
    // A leftover turn of 70 degrees that joining has to reset, as a model from the pool may still
    // be turned from its last use.
    body.models[c.model].collision->transform().setLocalRotation(Quat::Euler(0.0f, 70.0f, 0.0f));
    body.member->InitializePositionTracker(crew.fires.player, nullptr, std::make_shared<PositionData>(Vec3{}, true),
                                           c.kind);
    for (size_t i = 0; i < body.models.size(); ++i) {
      EXPECT_EQ(body.models[i].collision->gameObject().activeSelf(), i == c.model) << "model " << i;
    }
    const CrewModel& shown = body.models[c.model];
    EXPECT_EQ(body.member->charCollision, shown.collision);
    EXPECT_EQ(body.member->animatorCharacter(), shown.animator);
    EXPECT_EQ(body.member->aimC, c.rigs ? shown.bodyRig : nullptr);
    EXPECT_EQ(body.member->aimCHead, c.rigs ? shown.headRig : nullptr);
    EXPECT_TRUE(body.member->friendShouldStartMoving);
    // The link runs both ways: the member knows its shown model, and the model knows the member it
    // belongs to.
    EXPECT_EQ(shown.collision->character, body.member);
    EXPECT_EQ(body.member->targetPlayer, crew.fires.player);
    EXPECT_EQ(shown.collision->transform().localRotation(), Quat::Identity());
  }
}

// The member is initialised again without being switched off in between, so the female model is
// still on at that point and the second call has to hide it.
TEST_F(CrewMembers, AMemberTakenFromThePoolAgainShowsOnlyItsNewKind) {
  CrewBody body = crew.Join({2.0f, 0.0f, -2.0f}, FriendType::female);
  body.member->InitializePositionTracker(crew.fires.player, nullptr, std::make_shared<PositionData>(Vec3{}, true),
                                         FriendType::kids);
  EXPECT_FALSE(body.models[0].collision->gameObject().activeSelf());
  EXPECT_TRUE(body.models[1].collision->gameObject().activeSelf());
  EXPECT_FALSE(body.models[2].collision->gameObject().activeSelf());
  EXPECT_EQ(body.member->charCollision, body.models[1].collision);
}

TEST_F(CrewMembers, TheShownModelHandsOverItsPointsAndHeads) {
  CrewBody body = crew.Join({2.0f, 0.0f, -2.0f}, FriendType::kids);
  const CrewModel& shown = body.models[1];
  EXPECT_EQ(body.member->shootPoint, shown.collision->shootPoint);
  EXPECT_EQ(body.member->shootEndPoint, shown.collision->finalDest);
  // The lists must hold the same heads in the same order, because the member switches and moves
  // the heads through its own list.
  EXPECT_EQ(body.member->waterShootingPistols, shown.collision->waterShootingPistols);
  // Nothing has been listed to shoot at, so the heads must stay off once the member is running.
  crew.Seconds(0.2f);
  for (GameObject* head : body.member->waterShootingPistols) EXPECT_FALSE(head->activeSelf());
}

// ---------------------------------------------------------------- walking

TEST_F(CrewMembers, WalkingAimsForANewNavigablePointNearTheSlotEveryStep) {
  const Vec3 slot{2.0f, 0.0f, -2.0f};
  CrewBody body = crew.Join(slot, FriendType::female);
  // Moved after joining, so the slot has to be worked out from the present position: (-3, 0, 4)
  // plus (2, 0, -2) gives (-1, 0, 2).
  crew.fires.player->transform().setPosition({-3.0f, 0.0f, 4.0f});
  const Vec3 slotNow = crew.fires.player->transform().position() + slot;
  std::set<std::pair<float, float>> targets;
  for (int step = 0; step < 20; ++step) {
    body.member->Running();
    const Vec3 t = body.member->target;
    // The random point may lie at most 3 from the slot, measured from the slot itself and not from
    // where the member stands.
    EXPECT_LE((t - slotNow).Length(), 3.0f) << "step " << step;
    Vec3 onMesh;
    // The search radius of 0.01 makes this a check that the target already lies on the mesh, not
    // that some mesh is near it.
    ASSERT_TRUE(crew.navigation->SamplePosition(t, 0.01f, onMesh)) << "navigable";
    targets.insert({t.x, t.z});
  }
  // Allows two repeats in 20 calls, so a chance coincidence does not fail the test while a fixed
  // target does.
  EXPECT_GE(targets.size(), 18u) << "a new point on (almost) every call";
  EXPECT_EQ(body.member->nextPoint, slotNow) << "the slot offset is not turned";
}

TEST_F(CrewMembers, WithNoNavigablePointNearTheSlotTheSlotItselfIsTheDestination) {
  const Vec3 slot{2.0f, 0.0f, -2.0f};
  CrewBody body = crew.Join(slot, FriendType::female);
  crew.fires.player->transform().setPosition({200.0f, 0.0f, 200.0f});  // far off the floor
  body.member->Running();
  // Compared exactly: (200, 0, 200) plus the slot gives (202, 0, 198), so the fallback must not
  // add a random shift.
  EXPECT_EQ(body.member->target, (Vec3{202.0f, 0.0f, 198.0f}));
}

TEST_F(CrewMembers, WhenTheFireFighterStopsEveryMemberStopsWhereItStands) {
  AIManager& director = *crew.fires.director;
  CrewBody a = crew.Join({2.0f, 0.0f, -2.0f}, FriendType::female);
  CrewBody b = crew.Join({-2.0f, 0.0f, -2.0f}, FriendType::male);
  // Join does not list a member with the director, and RunALlAi and StopAllAi are meant to reach
  // both, so the list is filled by hand.
  director.allPositionTrackers = {a.member, b.member};
  crew.fires.player->transform().setPosition({0.0f, 0.0f, 6.0f});
  for (int i = 0; i < 30; ++i) {
    director.RunALlAi();
    crew.fires.Frames(1);
  }
  director.StopAllAi();
  // Stopping means aiming for one's own position, which holds exactly just at the moment of the
  // call, before another frame moves the member.
  for (PositionTracker* m : {a.member, b.member}) EXPECT_EQ(m->target, m->transform().position());
  crew.Seconds(1.0f);
  // The members may have rolled on since the first stop. After a second of settling, this call
  // takes the place where they now stand as the target, and from there they may drift less than
  // 0.05 in the next second.
  director.StopAllAi();
  const Vec3 aAt = a.member->transform().position();
  const Vec3 bAt = b.member->transform().position();
  crew.Seconds(1.0f);
  EXPECT_LT((a.member->transform().position() - aAt).Length(), 0.05f);
  EXPECT_LT((b.member->transform().position() - bAt).Length(), 0.05f);
}

TEST_F(CrewMembers, EachPhysicsStepWalksTheMemberOnTheMeshTowardsItsTarget) {
  CrewBody body = crew.Join({0.0f, 0.0f, -2.0f}, FriendType::female);
  const Vec3 goal{0.0f, 0.0f, 8.0f};
  body.member->target = goal;
  const float before = (body.member->transform().position() - goal).Length();
  // Driven step by step here: the standing fire-fighter would keep telling
  // a listed member to stop.
  const auto walk = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) {
      // One physics step of the member goes with one frame of the scene, so the agent gets its
      // destination before the world advances.
      body.member->FixedUpdatePositionTracker();
      crew.fires.Frames(1);
    }
  };
  walk(0.5f);
  // Height is left out of the comparison: just the x and z of the goal must reach the agent
  // unchanged.
  EXPECT_EQ(body.agent->destination().x, goal.x);
  EXPECT_EQ(body.agent->destination().z, goal.z);
  EXPECT_GT(body.member->velocityZ, 0.5f) << "walking forwards";
  // Model 0 is the female one shown here. The forward speed has to reach its animator as well as
  // the member's own field, or the model would slide without walking.
  EXPECT_GT(body.models[0].animator->GetFloat("VelocityZ"), 0.5f);
  walk(4.0f);
  EXPECT_LT((body.member->transform().position() - goal).Length(), 0.3f);
  EXPECT_LT((body.member->transform().position() - goal).Length(), before);
}

// ---------------------------------------------------------------- fire list

TEST_F(CrewMembers, AFireEnteringTwiceIsListedOnce) {
  CrewBody body = crew.Join({0.0f, 0.0f, -2.0f}, FriendType::female);
  SphereCollider& fire = crew.Target({6.0f, 0.5f, 0.0f});
  body.member->OnTriggerEnter(fire);
  body.member->OnTriggerEnter(fire);
  // The whole list is compared, so both a double entry and a missing one fail. The entry is the
  // fire's object, not its collider.
  EXPECT_EQ(body.member->allNearEnemies, std::vector<GameObject*>{&fire.gameObject()});
  EXPECT_TRUE(body.member->ShootRoutineHolder.has_value());
}

TEST_F(CrewMembers, TheNearestActiveFireIsPickedWithTiesToTheEarlierEntry) {
  // In the first case the distances are 5, 3 and 4, so index 1 wins. In the tie all three are 4
  // away and index 0 wins, which needs a strict comparison: a later fire replaces the pick when it
  // is nearer, not when it is equal.
  const struct {
    const char* name;
    std::vector<Vec3> fires;  // offsets from the member, in list order
    std::vector<bool> active;
    int expected;  // index into fires, -1 for none
    size_t listedAfter;
  } cases[] = {
      {"nearest wins", {{5, 0, 0}, {0, 0, 3}, {-4, 0, 0}}, {true, true, true}, 1, 3},
      {"tie goes to the earlier entry", {{0, 0, 4}, {4, 0, 0}, {-4, 0, 0}}, {true, true, true}, 0, 3},
      {"inactive entries are dropped", {{2, 0, 0}, {0, 0, 6}}, {false, true}, 1, 1},
      {"nothing active", {{2, 0, 0}}, {false}, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CrewBody body = crew.MakeCrewMember({0.0f, 0.0f, -8.0f});
    const Vec3 own = body.member->transform().position();
    std::vector<GameObject*> listed;
    for (size_t i = 0; i < c.fires.size(); ++i) {
      GameObject& fire = crew.Target(own + c.fires[i]).gameObject();
      fire.SetActive(c.active[i]);
      listed.push_back(&fire);
    }
    body.member->allNearEnemies = listed;
    // The call also changes the list: inactive entries are removed as it searches, which the size
    // check below relies on. In the third case the list shrinks from two entries to one, and the
    // pick is the fire that was second.
    GameObject* picked = body.member->GetClosestEnemyFromList();
    EXPECT_EQ(picked, c.expected < 0 ? nullptr : listed[static_cast<size_t>(c.expected)]);
    EXPECT_EQ(body.member->allNearEnemies.size(), c.listedAfter);
  }
}

TEST_F(CrewMembers, TwoMembersWithTheSameFiresEachPickTheNearestToItself) {
  CrewBody left = crew.MakeCrewMember({-6.0f, 0.0f, 0.0f});
  CrewBody right = crew.MakeCrewMember({6.0f, 0.0f, 0.0f});
  GameObject& west = crew.Target({-3.0f, 0.0f, 0.0f}).gameObject();
  GameObject& east = crew.Target({3.0f, 0.0f, 0.0f}).gameObject();
  // Each list has the far fire first, so taking the first entry gives the wrong answer. From -6
  // the west fire is 3 away and the east one 9, and for the right member it is the other way
  // round.
  left.member->allNearEnemies = {&east, &west};
  right.member->allNearEnemies = {&west, &east};
  EXPECT_EQ(left.member->GetClosestEnemyFromList(), &west);
  EXPECT_EQ(right.member->GetClosestEnemyFromList(), &east);
}

// ---------------------------------------------------------------- shot and throw

TEST_F(CrewMembers, AShotTurnsTheBodyOverPointFourSecondsThenTheAttackClipLaunchesTheThrow) {
  CrewBody body = crew.Join({0.0f, 0.0f, -2.0f}, FriendType::female);
  Animator& animator = *body.models[0].animator;
  const Vec3 own = body.member->transform().position();
  SphereCollider& fire = crew.Target(own + Vec3{6.0f, 0.0f, 0.0f});  // yaw 90
  // The fire is 6 away and the volume's radius is 0.5, so the world reports no contact and the
  // entry is made by hand.
  body.member->OnTriggerEnter(fire);
  crew.fires.Frames(1);
  EXPECT_TRUE(body.member->isShootingEnemy);
  EXPECT_EQ(body.member->currentClosestEnemy, &fire.gameObject());
  EXPECT_NEAR(body.member->currentShootAngle, 90.0f, 0.5f);

  // With the frame before it this makes 13 frames, about 0.22 s into the 0.4 s turn. The bounds
  // are wide, so the test does not fix the easing of the turn.
  crew.Seconds(0.2f);
  const float halfway = Yaw(body.member->transform());
  EXPECT_GT(halfway, 5.0f);
  EXPECT_LT(halfway, 85.0f) << "still turning";
  EXPECT_EQ(animator.currentStateName(), "Idle");
  EXPECT_FALSE(body.member->bulletSeq.IsValid()) << "no throw before the attack";

  // Now 28 frames, about 0.47 s, have passed: the turn is over and the attack has begun, but the
  // clip's event at 0.1 s is not due yet.
  crew.Seconds(0.25f);
  EXPECT_NEAR(Yaw(body.member->transform()), 90.0f, 1.0f);
  EXPECT_EQ(animator.currentStateName(), "Attack") << "\"friendAttack\" fired";

  // At 37 frames, about 0.62 s, both the turn of 0.4 s and the 0.1 s up to the event lie behind,
  // so the throw has been launched and its heads are on.
  crew.Seconds(0.15f);  // the clip's event
  ASSERT_TRUE(body.member->bulletSeq.IsValid()) << "the attack clip's event launches the throw";
  for (GameObject* head : body.member->waterShootingPistols) EXPECT_TRUE(head->activeSelf());
}

TEST_F(CrewMembers, WithoutTheAttackClipsEventNoThrowIsLaunched) {
  CrewBody body = crew.Join({0.0f, 0.0f, -2.0f}, FriendType::female, /*throwEvent=*/false);
  body.member->OnTriggerEnter(crew.Target(body.member->transform().position() + Vec3{0.0f, 0.0f, 6.0f}));
  // Long enough for the whole attempt: 0.4 s of turning and 0.5 s of clip end at 0.9 s, so the
  // animator is back in "Idle".
  crew.Seconds(1.0f);
  EXPECT_EQ(body.models[0].animator->currentStateName(), "Idle") << "the attack clip has played";
  EXPECT_FALSE(body.member->bulletSeq.IsValid());
  EXPECT_TRUE(body.member->isShootingEnemy) << "the shot waits for its throw";
}

TEST_F(CrewMembers, TheCrewThrowTakesHalfASecondWhateverTheFireFightersThrowSpeed) {
  for (float speedWaterThrow : {0.5f, 0.2f, 1.5f}) {
    SCOPED_TRACE("speedWaterThrow " + std::to_string(speedWaterThrow));
    crew.fires.player->speedWaterThrow = speedWaterThrow;
    CrewBody body = crew.Join({0.0f, 0.0f, -2.0f}, FriendType::kids);
    GameObject& fire = crew.Target(body.member->transform().position() + Vec3{0.0f, 0.0f, 6.0f}).gameObject();
    // The turn and the attack are skipped, so the state they would leave is set by hand: a shot
    // under way and a fire to aim it at. The time measured is then that of the throw alone.
    body.member->isShootingEnemy = true;
    body.member->currentClosestEnemy = &fire;
    body.member->ShootCrowdFromAnimEvent();
    const Vec3 destination = body.member->destination;
    const double start = crew.fires.scene.time().time();
    while (body.member->isShootingEnemy && crew.fires.scene.time().time() - start < 2.0) crew.fires.Frames(1);
    // A tolerance of one and a half frames, 25 ms, covers the start and the end falling between
    // frames. The loop above gives up after 2 s, so a throw that never ends fails here and does
    // not hang the test.
    EXPECT_NEAR(crew.fires.scene.time().time() - start, 0.5, 1.5 * static_cast<double>(kFrame));
    EXPECT_EQ(body.member->currentClosestEnemy, nullptr);
    for (GameObject* head : body.member->waterShootingPistols) {
      EXPECT_FALSE(head->activeSelf());
      // The heads are switched off at the end but not moved back, so their last position still
      // shows how far they came.
      EXPECT_LT((head->transform().position() - destination).Length(), 1e-3f) << "every head reached the end";
    }
  }
}

TEST_F(CrewMembers, AFireLeavingMidThrowIsClearedAtOnceWhileTheThrowRunsToItsEnd) {
  CrewBody body = crew.Join({0.0f, 0.0f, -2.0f}, FriendType::female);
  SphereCollider& fire = crew.Target(body.member->transform().position() + Vec3{0.0f, 0.0f, 6.0f});
  body.member->OnTriggerEnter(fire);
  // The throw starts about 0.5 s after the fire is listed (0.4 s of turning, 0.1 s of clip) and
  // lasts 0.5 s, so at 0.6 s it is in flight with some 0.4 s to go.
  crew.Seconds(0.6f);
  ASSERT_TRUE(body.member->bulletSeq.IsValid());
  ASSERT_TRUE(body.member->bulletSeq.IsPlaying());
  ASSERT_EQ(body.member->currentClosestEnemy, &fire.gameObject());

  body.member->OnTriggerExit(fire);
  EXPECT_EQ(body.member->currentClosestEnemy, nullptr);
  EXPECT_TRUE(body.member->allNearEnemies.empty());
  for (GameObject* head : body.member->waterShootingPistols) EXPECT_FALSE(head->activeSelf()) << "heads off at once";
  // The flag belongs to the throw and not to the fire, so it stays set until the sequence ends,
  // which keeps a new shot from starting over the running one.
  EXPECT_TRUE(body.member->isShootingEnemy);

  crew.fires.Frames(1);
  EXPECT_TRUE(body.member->bulletSeq.IsPlaying()) << "the throw goes on";
  crew.Seconds(0.6f);
  EXPECT_FALSE(body.member->isShootingEnemy);
  EXPECT_EQ(body.member->currentClosestEnemy, nullptr);
  // The end of the throw looks for another fire. The list is empty, so the shooting routine ends
  // and its holder is cleared.
  EXPECT_FALSE(body.member->ShootRoutineHolder.has_value()) << "nothing left to target";
}

// ---------------------------------------------------------------- pause pair

TEST_F(CrewMembers, PausingHoldsTheThrowAndResumingFinishesItWithOrWithoutAimRigs) {
  const struct {
    const char* name;
    FriendType kind;
    size_t model;
  } cases[] = {{"with aim rigs", FriendType::female, 0}, {"without aim rigs", FriendType::male, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AIManager& director = *crew.fires.director;
    CrewBody body = crew.Join({0.0f, 0.0f, -2.0f}, c.kind);
    const CrewModel& model = body.models[c.model];
    body.member->OnTriggerEnter(crew.Target(body.member->transform().position() + Vec3{0.0f, 0.0f, 6.0f}));
    crew.Seconds(0.6f);
    ASSERT_TRUE(body.member->bulletSeq.IsPlaying());

    director.pauseManager.Pause();
    EXPECT_EQ(model.animator->speed, 0.0f);
    EXPECT_FALSE(body.member->bulletSeq.IsPlaying());
    // The man's model has no rigs, and pausing has to get past the null pointers. The case without
    // rigs is here for that reason.
    if (model.bodyRig != nullptr) {
      EXPECT_FALSE(model.bodyRig->enabled());
      EXPECT_FALSE(model.headRig->enabled());
    }
    const Vec3 headAt = body.member->waterShootingPistols[0]->transform().position();
    // Twice the length of a whole throw, so a sequence that kept running would have ended and
    // moved the heads by now.
    crew.Seconds(1.0f);
    EXPECT_TRUE(body.member->isShootingEnemy) << "held, not finished";
    EXPECT_EQ(body.member->waterShootingPistols[0]->transform().position(), headAt);

    director.pauseManager.Resume();
    EXPECT_TRUE(body.member->bulletSeq.IsPlaying());
    EXPECT_EQ(model.animator->speed, 1.0f);
    if (model.bodyRig != nullptr) {
      EXPECT_TRUE(model.bodyRig->enabled());
      EXPECT_TRUE(model.headRig->enabled());
    }
    // The handle is copied because the fire is still listed and a new shot may replace the
    // member's sequence. The copy goes on naming the throw that was held.
    const Sequence held = body.member->bulletSeq;
    const Vec3 destination = body.member->destination;
    // About 0.4 s of the held throw remain, so 0.45 s is enough to finish it. A new throw needs at
    // least 0.5 s of turn and clip first, so the heads are checked before it could switch them on
    // again.
    crew.Seconds(0.45f);  // less than a new shot's turn and attack
    EXPECT_FALSE(held.IsPlaying()) << "the throw finishes after the hold";
    for (GameObject* head : body.member->waterShootingPistols) {
      EXPECT_FALSE(head->activeSelf());
      EXPECT_LT((head->transform().position() - destination).Length(), 1e-3f);
    }
  }
}

}  // namespace
}  // namespace fc
