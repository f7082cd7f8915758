// Colliders that leave the world (disabled, deactivated, destroyed) leave
// silently, come back with a fresh entry, and may do so from inside a
// callback.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/physics_fixture.h"

namespace fc {
namespace {

using fc::testing::ContactLog;
using fc::testing::PhysicsTest;
using Entries = std::vector<std::string>;

// A still kinematic sphere inside a trigger box.
class InsideTrigger : public PhysicsTest {
 protected:
  InsideTrigger() {
    zone = &Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    ball = &Sphere("Ball", {0, 0, 0}, 0.5f);
    Body(*ball, true);
    zoneLog = &Log(*zone);
    ballLog = &Log(*ball);
  }

  BoxCollider* zone = nullptr;
  SphereCollider* ball = nullptr;
  ContactLog* zoneLog = nullptr;
  ContactLog* ballLog = nullptr;
};

TEST_F(InsideTrigger, DeactivatingAnObjectInsideGivesNoExitAndReactivatingGivesANewEntry) {
  Steps(2);
  ASSERT_EQ(zoneLog->entries, (Entries{"enter Ball"}));

  ball->gameObject().SetActive(false);
  Steps(3);
  EXPECT_EQ(zoneLog->entries, (Entries{"enter Ball"})) << "no exit for a collider that left";

  ball->gameObject().SetActive(true);
  Steps(2);
  EXPECT_EQ(zoneLog->entries, (Entries{"enter Ball", "enter Ball"}));
  EXPECT_EQ(ballLog->entries, (Entries{"enter Zone", "enter Zone"}));

  ball->transform().setPosition({10, 0, 0});
  Steps(1);
  EXPECT_EQ(zoneLog->entries, (Entries{"enter Ball", "enter Ball", "exit Ball"})) << "the new stay ends normally";
}

TEST_F(InsideTrigger, DisablingTheColliderOrDestroyingTheObjectLeavesSilently) {
  Steps(1);
  ball->setEnabled(false);
  Steps(2);
  ball->setEnabled(true);
  Steps(1);
  EXPECT_EQ(zoneLog->entries, (Entries{"enter Ball", "enter Ball"}));

  scene.Destroy(ball->gameObject());
  Steps(2);
  EXPECT_EQ(zoneLog->entries, (Entries{"enter Ball", "enter Ball"}));
  EXPECT_TRUE(world.OverlapSphere({0, 0, 0}, 1.0f, 0xFFFFFFFFu, false).empty());
}

TEST_F(InsideTrigger, DisablingTheRigidbodyKeepsTheColliderAsAStaticOne) {
  Steps(1);
  ball->gameObject().GetComponent<Rigidbody>()->setEnabled(false);
  Steps(2);
  EXPECT_EQ(ball->attachedRigidbody(), nullptr);
  EXPECT_EQ(zoneLog->entries, (Entries{"enter Ball"})) << "still the same collider, still inside";
  ball->transform().setPosition({10, 0, 0});
  Steps(1);
  EXPECT_EQ(zoneLog->entries, (Entries{"enter Ball", "exit Ball"}));
}

// Counts kept by the test itself, so that they outlive destroyed objects.
struct Tally {
  int entries = 0;
  int exits = 0;
};

// Counts the trigger events its object hears.
class Counter : public Component {
 public:
  explicit Counter(Tally& tally) : tally_(tally) {}
  void OnTriggerEnter(Collider& /*other*/) override { ++tally_.entries; }
  void OnTriggerExit(Collider& /*other*/) override { ++tally_.exits; }

 private:
  Tally& tally_;
};

// Counts trigger events and reacts to each entry by doing something drastic.
class Reaction : public Counter {
 public:
  enum class Kind { DisableOwnCollider, DisableOtherCollider, DeactivateOther, DestroyOther, DestroyOwnObject };
  Reaction(Kind kind, Tally& tally) : Counter(tally), kind_(kind) {}

  void OnTriggerEnter(Collider& other) override {
    Counter::OnTriggerEnter(other);
    switch (kind_) {
      case Kind::DisableOwnCollider:
        gameObject().GetComponent<Collider>()->setEnabled(false);
        break;
      case Kind::DisableOtherCollider:
        other.setEnabled(false);
        break;
      case Kind::DeactivateOther:
        other.gameObject().SetActive(false);
        break;
      case Kind::DestroyOther:
        scene().Destroy(other.gameObject());
        break;
      case Kind::DestroyOwnObject:
        scene().Destroy(gameObject());
        break;
    }
  }

 private:
  Kind kind_;
};

struct ReactionCase {
  const char* name;
  Reaction::Kind kind;
  int reactionEntries;  // entries the reacting zone hears from the two balls
};

class TriggerCallbackReaction : public PhysicsTest, public ::testing::WithParamInterface<ReactionCase> {
 protected:
  void MoveIfStillThere(const char* name, Vec3 delta) {
    if (GameObject* object = scene.FindObject(name)) object->transform().Translate(delta);
  }
};

TEST_P(TriggerCallbackReaction, IsSafeAndLaterEventsAreDropped) {
  Tally reaction;
  Tally zoneAfterReaction;
  Tally firstBall;
  BoxCollider& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  zone.gameObject().AddComponent<Reaction>(GetParam().kind, reaction);
  zone.gameObject().AddComponent<Counter>(zoneAfterReaction);
  // Two balls entering in the same step: the second pair's events come
  // after the first pair's reaction.
  SphereCollider& first = Sphere("First", {-0.5f, 0, 0}, 0.5f);
  SphereCollider& second = Sphere("Second", {0.5f, 0, 0}, 0.5f);
  Body(first, true);
  Body(second, true);
  first.gameObject().AddComponent<Counter>(firstBall);

  Steps(1);
  for (int i = 0; i < 20; ++i) {
    MoveIfStillThere("First", {-0.5f, 0, 0});
    MoveIfStillThere("Second", {0.5f, 0, 0});
    Steps(1);
  }

  EXPECT_EQ(reaction.entries, GetParam().reactionEntries);
  EXPECT_EQ(reaction.exits, 0);
  // The zone joined first and hears first; after its reaction one of the
  // pair has gone, so neither the ball nor the counter after the reaction
  // hears of it.
  EXPECT_EQ(firstBall.entries, 0);
  EXPECT_EQ(firstBall.exits, 0);
  EXPECT_EQ(zoneAfterReaction.entries, 0);
  EXPECT_EQ(zoneAfterReaction.exits, 0);
}

INSTANTIATE_TEST_SUITE_P(Reactions, TriggerCallbackReaction,
                         ::testing::Values(ReactionCase{"DisableOwnCollider", Reaction::Kind::DisableOwnCollider, 1},
                                           ReactionCase{"DisableOtherCollider", Reaction::Kind::DisableOtherCollider,
                                                        2},
                                           ReactionCase{"DeactivateOther", Reaction::Kind::DeactivateOther, 2},
                                           ReactionCase{"DestroyOther", Reaction::Kind::DestroyOther, 2},
                                           ReactionCase{"DestroyOwnObject", Reaction::Kind::DestroyOwnObject, 1}),
                         [](const ::testing::TestParamInfo<ReactionCase>& param) { return param.param.name; });

TEST_F(PhysicsTest, ACallbackThatDisablesTheOtherColliderStillSeesTheNextPair) {
  // The fire-and-water case: each entering drop is switched off, and every
  // drop of the step is seen.
  Tally fire;
  BoxCollider& zone = Box("Fire", {0, 0, 0}, {2, 2, 2}, true);
  zone.gameObject().AddComponent<Reaction>(Reaction::Kind::DisableOtherCollider, fire);
  for (int i = 0; i < 3; ++i) {
    SphereCollider& drop = Sphere("Drop", {0.2f * static_cast<float>(i), 0, 0}, 0.1f);
    Body(drop, true);
  }
  Steps(3);
  EXPECT_EQ(fire.entries, 3);
  EXPECT_EQ(fire.exits, 0);
}

}  // namespace
}  // namespace fc
