// The crew in the real scene: walking the fire-fighter into a trapped
// civilian frees it; the new crew member follows in its slot, turns to the
// fires near it and throws water at them.

#include <gtest/gtest.h>

#include <limits>

#include "app/data/firefighting_assets.h"
#include "app/game_session.h"
#include "crew/enemy_object.h"
#include "crew/position_tracker.h"
#include "fire/fire_pools.h"
#include "fire/flame_group.h"
#include "fire/flame_object.h"
#include "game/ai_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/scratch_directory.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "player/character_collison.h"
#include "player/player.h"
#include "ui/ui_manager.h"

namespace fc {
namespace {

class CrewFlow : public ::testing::Test {
 protected:
  CrewFlow() : assets(LoadFirefightingAssets(FIRECREW_TEST_ASSETS)) {
    session = std::make_unique<GameSession>(assets, SessionPaths{folder / "prefs.json", folder / "events.jsonl"}, 3);
    session->Step(1.0f / 60.0f);
    session->StartPlay();
  }

  EnemyObject* NearestCivilian() {
    const Vec3 own = session->objects().player->transform().position();
    EnemyObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (EnemyObject* civilian : session->objects().director->generatedEnemyObjects) {
      const float d = (civilian->transform().position() - own).SqrLength();
      if (d < best) {
        best = d;
        nearest = civilian;
      }
    }
    return nearest;
  }

  // A full upgrade bar pauses play until a power is chosen, as a player
  // would choose one.
  void PressAPowerWhenOffered() {
    UIManager& ui = *session->objects().ui;
    if (session->scene().time().timeScale() == 0.0f && !ui.resumePowerButton.empty()) {
      ui.resumePowerButton[0].resumeBtn->onClick().Invoke();
    }
  }

  testing::ScratchDirectory folder{"crewflow"};
  FirefightingAssets assets;
  std::unique_ptr<GameSession> session;
};

TEST_F(CrewFlow, WalkingIntoTheNearestCivilianFreesItAndTheMemberFollowsAndThrows) {
  AIManager& director = *session->objects().director;
  Player& player = *session->objects().player;
  // Strong water, so that the fires go out at their first hit.
  player.flameDeductionAmount = 100.0f;

  bool freed = false;
  for (int frame = 0; frame < 60 * 30 && !freed; ++frame) {
    if (EnemyObject* civilian = NearestCivilian()) {
      // Up to the ring, wait there while the fire-fighter puts the ring out,
      // then walk in.
      const Vec3 to = civilian->transform().position() - player.transform().position();
      const Vec3 flat = Vec3{to.x, 0.0f, to.z};
      const bool ringBurning = !civilian->surroundedFireObject.empty();
      const bool close = flat.Length() < 6.0f;
      const Vec3 direction = ringBurning && close ? Vec3{} : flat.Normalized();
      session->input().SetStick({direction.x, direction.z});
    }
    PressAPowerWhenOffered();
    session->Step(1.0f / 60.0f);
    freed = director.civiliansFreed > 0;
  }
  EnemyObject* left = NearestCivilian();
  ASSERT_TRUE(freed) << "player " << player.StateName() << " at " << player.transform().position().x << ", "
                     << player.transform().position().z << "; nearest civilian at "
                     << (left ? left->transform().position().x : 0.0f) << ", "
                     << (left ? left->transform().position().z : 0.0f);
  ASSERT_EQ(director.allPositionTrackers.size(), 1u);
  PositionTracker& member = *director.allPositionTrackers[0];
  EXPECT_TRUE(member.friendShouldStartMoving);
  EXPECT_TRUE(member.gameObject().activeSelf());
  ASSERT_NE(member.charCollision, nullptr);
  EXPECT_TRUE(member.charCollision->gameObject().activeSelf());

  // Stand still with weak water, and a fire group burning beside the
  // member, inside its own volume.
  session->input().SetStick({0.0f, 0.0f});
  player.flameDeductionAmount = 0.01f;
  session->Step(1.0f / 60.0f);
  FlameGroup* group = director.fireGroupObjectPool->Get(true);
  group->transform().SetParent(nullptr, true);
  group->transform().setPosition(member.transform().position() + Vec3{3.0f, 0.0f, 0.0f});
  director.allRunningFireGroups.push_back(group);
  group->InitializeFlameGroup(player, 2.0f, director.levelData.FlameLife, &director.generatedFlameObjects);
  bool threw = false;
  for (int frame = 0; frame < 60 * 20 && !threw; ++frame) {
    PressAPowerWhenOffered();
    session->Step(1.0f / 60.0f);
    for (GameObject* head : member.waterShootingPistols) threw = threw || (head != nullptr && head->activeSelf());
    if (player.StateName() == "dead") break;
  }
  EXPECT_TRUE(threw) << "the member throws water at a fire near it; near " << member.allNearEnemies.size()
                     << ", shooting " << member.isShootingEnemy << ", heads " << member.waterShootingPistols.size()
                     << ", player " << player.StateName() << ", state "
                     << (member.animatorCharacter() ? member.animatorCharacter()->currentStateName() : "none");
  const Vec3 slot = player.transform().position() + member.fixedDistance;
  EXPECT_LT((member.transform().position() - slot).Length(), 6.0f) << "it keeps near its slot";
}

}  // namespace
}  // namespace fc
