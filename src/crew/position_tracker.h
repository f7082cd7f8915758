#pragma once
// A crew member: a freed civilian that walks with the fire-fighter on the
// navigation mesh in its formation slot, lists the fires in its own trigger
// volume and throws water at the nearest one. Pooled by FriendsObjectPool;
// the director's merge places and initialises it, and the director drives
// it each physics step.

#include <optional>
#include <vector>

#include "crew/friend_type.h"
#include "game/position_data.h"
#include "platform/core/vec.h"
#include "platform/tween/tween.h"
#include "player/animator_class.h"
#include "util/targets_in_reach.h"

namespace fc {

class AimSolver;
class CharacterCollison;
class GameObject;
class NavMeshAgent;
class Player;

class PositionTracker : public AnimatorClass {
 public:
  static constexpr const char* kTypeName = "PositionTracker";
  static const int VelocityZ;  // "VelocityZ"
  static const int VelocityX;  // "VelocityX"

  Player* targetPlayer = nullptr;
  float currentShootAngle = 0.0f;                   // yaw towards the target
  float finalShootAngle = 0.0f;                     // yaw the body turns to when a shot starts
  std::optional<RoutineHandle> ShootRoutineHolder;  // the running targeting routine
  bool isShootingEnemy = false;
  GameObject* currentClosestEnemy = nullptr;
  GameObject* lastClosestEnemy = nullptr;
  Vec3 fixedDistance;  // slot offset from the fire-fighter
  GameObject* targetFormation = nullptr;
  // What is inside the trigger volume (room made when built).
  std::vector<GameObject*> allNearEnemies = ReservedReachList();
  NavMeshAgent* _agent = nullptr;              // scene value
  CharacterCollison* charCollision = nullptr;  // the active model
  PositionDataRef positionData;                // the occupied slot
  GameObject* shootPoint = nullptr;            // handed over by the model
  GameObject* shootMidPoint = nullptr;         // handed over by the model
  GameObject* shootEndPoint = nullptr;         // handed over by the model: where the throw goes
  AimSolver* aimC = nullptr;
  AimSolver* aimCHead = nullptr;
  std::vector<FriendObject> availableFriends;  // one model per kind (scene value)
  float throwAdjustedAngle = 0.0f;
  // Set once the member has taken its slot; the director's walks over the
  // crew stop at the first member that has not.
  bool friendShouldStartMoving = false;
  Vec3 nextPoint;
  Vec3 movement;
  float velocityZ = 0.0f;
  float velocityX = 0.0f;
  Vec3 target;                                    // navigation destination
  std::vector<GameObject*> waterShootingPistols;  // handed over by the model
  bool _isIdle = false;
  Tween rotatetween;
  Sequence bulletSeq;
  Sequence _bulletSeq;
  Vec3 finalDest;
  Vec3 destination;

  Animator* animatorCharacter() const override { return animatorCharacter_; }
  void setAnimatorCharacter(Animator* animator) override { animatorCharacter_ = animator; }
  void Run() override { AnimatorClass::Run(); }
  void SetIdleHoseAnimatorWeight() override { AnimatorClass::SetIdleHoseAnimatorWeight(); }

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // Shows the model of the kind, adopts its controller, rigs, points and
  // stream heads, starts with a clean targeting state (a pooled member may
  // come back from a throw it never finished) and joins the pause pair.
  void InitializePositionTracker(Player* player, GameObject* formationTarget, PositionDataRef posData,
                                 FriendType friendType);
  // The fire-fighter walks: aim for a random navigable point near the slot.
  virtual void Running();
  // The fire-fighter stands: stay where the member is.
  virtual void Stopping();
  // One physics step of walking towards target.
  virtual void FixedUpdatePositionTracker();
  // The attack clip's throw moment: the heads fly to the end point in 0.5 s.
  virtual void ShootCrowdFromAnimEvent();
  void OnPause();
  void OnResume();
  // Drops the target and the near list, stops the targeting routine and
  // ends a throw in flight with its heads hidden.
  void ClearTargeting();
  // The nearest listed thing that is still active, or none.
  GameObject* GetClosestEnemyFromList();
  // A random navigable point within range of center (30 tries).
  bool RandomPoint(Vec3 center, float range, Vec3& result);

 protected:
  Routine Shoot() override;

 private:
  Routine ShootParticleEffect();
  Routine DetachHeadsAtStart();
  void SetRigsEnabled(bool enabled);

  Animator* animatorCharacter_ = nullptr;
};

}  // namespace fc
