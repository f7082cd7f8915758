/*
 * Walks a crew member to its slot and has it throw water at what is in reach. Running or Stopping
 * sets target, and FixedUpdatePositionTracker sends the agent there. Trigger entries start Shoot,
 * which picks the nearest object and starts ShootParticleEffect to turn the member and begin the
 * attack; ShootCrowdFromAnimEvent then flies the heads. isShootingEnemy links these steps: it is
 * set when a shot starts and cleared when the throw completes, which lets Shoot begin the next
 * one. InitializePositionTracker has to come first, as it supplies the model.
 */
#include "crew/position_tracker.h"

#include <algorithm>
#include <cmath>

#include "game/ai_manager.h"
#include "game/sound_names.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/misc/aim_solver.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_system.h"
#include "platform/physics/collider.h"
#include "player/character_collison.h"
#include "player/player.h"
#include "util/targets_in_reach.h"

namespace fc {

const int PositionTracker::VelocityZ = Animator::StringToHash("VelocityZ");
const int PositionTracker::VelocityX = Animator::StringToHash("VelocityX");

namespace {

// With a step of 0.02 s the factor is 8 * 0.02 = 0.16, so each step covers 16% of the turn that is
// left.
constexpr float kTurnFactor = 8.0f;    // rotation smoothing per physics step, times the step length
constexpr float kThrowSeconds = 0.5f;  // the crew's throw does not get the fire-fighter's upgrades

// Yaw in degrees, measured from +z towards +x, with height ignored: an offset of (1, 0, 1) gives
// 45 and (1, 0, 0) gives 90.
float YawTowards(const Transform& from, const Transform& to) {
  const Vec3 d = to.position() - from.position();
  return std::atan2(d.x, d.z) * 57.29578f;
}

}  // namespace

void PositionTracker::Start() { StartRoutine(DetachHeadsAtStart()); }

Routine PositionTracker::DetachHeadsAtStart() {
  // The heads fly in world space, not with the model.
  for (GameObject* head : waterShootingPistols) {
    if (head == nullptr) continue;
    head->transform().SetParent(nullptr, true);
    head->SetActive(false);
  }
  // The list is walked again after the wait, so a head that was switched on or handed over in the
  // meantime is hidden too.
  co_await WaitForSeconds{0.1f};
  for (GameObject* head : waterShootingPistols) {
    if (head != nullptr) head->SetActive(false);
  }
}

void PositionTracker::InitializePositionTracker(Player* player, GameObject* formationTarget, PositionDataRef posData,
                                                FriendType friendType) {
  targetFormation = formationTarget;
  targetPlayer = player;
  positionData = std::move(posData);
  // This runs before the new model hands over its heads, while the list still names those of the
  // last use, so it is those that get hidden.
  ClearTargeting();
  for (FriendObject& model : availableFriends) {
    if (model.friendObjectTemplate != nullptr && model.friendObjectTemplate->gameObject().activeSelf()) {
      model.friendObjectTemplate->gameObject().SetActive(false);
    }
  }
  for (FriendObject& model : availableFriends) {
    if (model.friendType != friendType || model.friendObjectTemplate == nullptr) continue;
    charCollision = model.friendObjectTemplate;
    charCollision->gameObject().SetActive(true);
    animatorCharacter_ = charCollision->animator;
    if (charCollision->aimC != nullptr) aimC = charCollision->aimC;
    if (charCollision->aimCHead != nullptr) aimCHead = charCollision->aimCHead;
    charCollision->transform().setLocalRotation(Quat::Identity());
    charCollision->HandOverTo(*this);
    break;
  }
  if (AIManager* director = AIManager::Instance()) {
    // Once for the member's life: a pooled member is initialised on every use.
    director->pauseManager.Subscribe(
        this, [this] { OnPause(); }, [this] { OnResume(); });
  }
  if (charCollision != nullptr) charCollision->character = this;
  friendShouldStartMoving = true;
}

void PositionTracker::ClearTargeting() {
  // A member lost to a fire mid-shot went back to its pool with its flags
  // set; its routines ended with its object, its throw may still run.
  if (ShootRoutineHolder) StopRoutine(*ShootRoutineHolder);
  // OnTriggerEnter starts a routine only when no handle is held, so a stale one would keep a
  // reused member from ever targeting again.
  ShootRoutineHolder.reset();
  // A throw cut short here does not reach its normal end, so the lines below hide the heads and
  // clear the shooting state themselves.
  if (bulletSeq.IsValid() && bulletSeq.IsActive()) bulletSeq.Kill(false);
  for (GameObject* head : waterShootingPistols) {
    if (head != nullptr) head->SetActive(false);
  }
  isShootingEnemy = false;
  currentClosestEnemy = nullptr;
  lastClosestEnemy = nullptr;
  allNearEnemies.clear();
}

// On failure, or without a navigation system, result is set to zero. That is also a possible
// position, so callers must go by the return value.
bool PositionTracker::RandomPoint(Vec3 center, float range, Vec3& result) {
  const NavMeshSystem* navigation = scene().system<NavMeshSystem>();
  for (int attempt = 0; attempt < 30 && navigation != nullptr; ++attempt) {
    const Vec3 candidate = center + scene().random().InsideUnitSphere() * range;
    Vec3 hit;
    if (navigation->SamplePosition(candidate, 1.0f, hit)) {
      result = hit;
      return true;
    }
  }
  result = Vec3::Zero();
  return false;
}

void PositionTracker::Running() {
  if (targetPlayer == nullptr) return;
  // A fire-fighter at (10, 0, 5) with a slot offset of (2, 0, -1) gives (12, 0, 4). The random
  // point is sought round that, and the slot itself is used if none is found.
  nextPoint = targetPlayer->transform().position() + fixedDistance;
  const Vec3 own = transform().position();
  movement = {nextPoint.x - own.x, 0.0f, nextPoint.z - own.z};
  Vec3 p;
  target = RandomPoint(nextPoint, 2.0f, p) ? p : nextPoint;
}

void PositionTracker::Stopping() { target = transform().position(); }

void PositionTracker::FixedUpdatePositionTracker() {
  Vec3 agentVelocity;
  if (_agent != nullptr) {
    _agent->SetDestination(target);
    agentVelocity = _agent->velocity();
  }
  // Without an agent the velocity stays zero, so the member counts as idle.
  _isIdle = agentVelocity == Vec3::Zero();
  // With no target the model eases back to face along the root, and while the targeting routine
  // runs the root eases to the fire-fighter's heading. With a target both are left alone, so that
  // they do not work against the turn of a shot.
  if (currentClosestEnemy == nullptr) {
    const float t = scene().time().fixedDeltaTime() * kTurnFactor;
    if (charCollision != nullptr) {
      Transform& model = charCollision->transform();
      model.setLocalRotation(Quat::Slerp(model.localRotation(), Quat::Identity(), t));
    }
    if (ShootRoutineHolder && targetPlayer != nullptr) {
      const float yaw = targetPlayer->transform().eulerAngles().y;
      transform().setRotation(Quat::Slerp(transform().rotation(), Quat::Euler(0.0f, yaw, 0.0f), t));
    }
  }
  // Splitting the direction along the member's own axes gives blend values from -1 to 1 whatever
  // the speed: straight ahead is Z 1, X 0, and diagonally forward to the right is about 0.71 for
  // each.
  const Vec3 n = agentVelocity.Normalized();
  velocityZ = Vec3::Dot(n, transform().forward());
  velocityX = Vec3::Dot(n, transform().right());
  if (animatorCharacter_ != nullptr) {
    const float dt = scene().time().deltaTime();
    animatorCharacter_->SetFloat(VelocityZ, velocityZ, 0.01f, dt);
    animatorCharacter_->SetFloat(VelocityX, velocityX, 0.01f, dt);
  }
}

// An object is listed once, however many entries it reports. It is added before Shoot starts
// because Shoot ends at once on an empty list.
void PositionTracker::OnTriggerEnter(Collider& other) {
  GameObject* entering = &other.gameObject();
  if (std::find(allNearEnemies.begin(), allNearEnemies.end(), entering) != allNearEnemies.end()) return;
  allNearEnemies.push_back(entering);
  if (!isShootingEnemy && !ShootRoutineHolder) ShootRoutineHolder = StartRoutine(Shoot());
}

void PositionTracker::OnTriggerExit(Collider& other) {
  LeaveReach(allNearEnemies, currentClosestEnemy, waterShootingPistols, &other.gameObject());
}

GameObject* PositionTracker::GetClosestEnemyFromList() {
  return NearestInReach(allNearEnemies, transform().position());
}

// Makes one choice per pass and yields at least a frame between passes. When the list is empty it
// gives up its own handle before ending, so that a later entry can start a new routine.
Routine PositionTracker::Shoot() {
  while (true) {
    if (allNearEnemies.empty()) {
      ShootRoutineHolder.reset();
      co_return;
    }
    if (DropTargetGoneOut(allNearEnemies, currentClosestEnemy)) co_await NextFrame{};
    if (isShootingEnemy) co_await NextFrame{};
    // The nearest object is chosen anew even during a throw, so the member's turning follows the
    // latest choice, while a new shot has to wait for the flag.
    currentClosestEnemy = GetClosestEnemyFromList();
    if (currentClosestEnemy != nullptr && !isShootingEnemy) {
      // Set before the routine starts, or the next pass would start a second shot while this one
      // is still turning.
      isShootingEnemy = true;
      lastClosestEnemy = currentClosestEnemy;
      StartRoutine(ShootParticleEffect());
    }
    co_await NextFrame{};
  }
}

Routine PositionTracker::ShootParticleEffect() {
  LogInfo("rotation starting");
  if (currentClosestEnemy == nullptr) {
    isShootingEnemy = false;
    co_return;
  }
  currentShootAngle = YawTowards(transform(), currentClosestEnemy->transform());
  const float modelYaw = charCollision != nullptr ? charCollision->transform().localEulerAngles().y : 0.0f;
  // The model's own yaw is taken off because the model turns with the root: a target at 90 with an
  // adjustment of 10 and a model yaw of 30 gives 70.
  finalShootAngle = currentShootAngle + throwAdjustedAngle - modelYaw;
  // The shortest way round: the end rotation is a quaternion.
  Transform* self = &transform();
  scene().tweens().To([self] { return self->rotation(); }, [self](Quat q) { self->setRotation(q); },
                      Quat::Euler(0.0f, finalShootAngle, 0.0f), 0.4f);
  // The wait is as long as the turn, so the attack begins when the member has come round.
  co_await WaitForSeconds{0.4f};
  SetFriendAttack();
  co_await NextFrame{};
}

// Needs both points and at least one head; without them no throw is built.
void PositionTracker::ShootCrowdFromAnimEvent() {
  if (shootEndPoint == nullptr || shootPoint == nullptr || waterShootingPistols.empty()) return;
  finalDest = shootEndPoint->transform().position();
  // The end point gives x and z and the shoot point gives the height, so the heads fly level. An
  // end at (0, 0, 6) and a shoot point at height 1 give (0, 1, 6).
  destination = {finalDest.x, shootPoint->transform().position().y, finalDest.z};
  bulletSeq = scene().tweens().NewSequence();
  for (size_t i = 0; i < waterShootingPistols.size(); ++i) {
    GameObject* head = waterShootingPistols[i];
    if (head == nullptr) continue;
    Transform* t = &head->transform();
    Tween move = scene().tweens().To([t] { return t->position(); }, [t](Vec3 p) { t->setPosition(p); }, destination,
                                     kThrowSeconds);
    // The later heads are inserted at time 0 and fly beside the first one. Appending them all
    // would make two heads take 1 s, one after the other, in place of 0.5 s.
    if (i == 0)
      bulletSeq.Append(move);
    else
      bulletSeq.Insert(0.0f, move);
  }
  // The heads are moved to the shoot point before they are shown, so they do not appear for a
  // moment where the last throw left them.
  bulletSeq.OnStart([this] {
    const Vec3 from = shootPoint->transform().position();
    PlaySound(scene(), SoundNames::WaterThrow, from);
    for (GameObject* head : waterShootingPistols) {
      if (head == nullptr) continue;
      head->transform().setPosition(from);
      head->SetActive(true);
    }
  });
  bulletSeq.OnUpdate([this] {
    if (currentClosestEnemy == nullptr) return;
    currentShootAngle = YawTowards(transform(), currentClosestEnemy->transform());
    const float modelYaw = charCollision != nullptr ? charCollision->transform().localEulerAngles().y : 0.0f;
    finalShootAngle = currentShootAngle + throwAdjustedAngle - modelYaw;
    const float t = scene().time().fixedDeltaTime() * kTurnFactor;
    transform().setRotation(Quat::Slerp(transform().rotation(), Quat::Euler(0.0f, currentShootAngle, 0.0f), t));
  });
  // Clearing the flag lets Shoot start the next shot, and clearing the target lets the physics
  // step ease the model back.
  bulletSeq.OnComplete([this] {
    for (GameObject* head : waterShootingPistols) {
      if (head != nullptr) head->SetActive(false);
    }
    if (aimC != nullptr) aimC->SetTarget(nullptr);
    if (aimCHead != nullptr) aimCHead->SetTarget(nullptr);
    isShootingEnemy = false;
    currentClosestEnemy = nullptr;
  });
}

void PositionTracker::SetRigsEnabled(bool enabled) {
  if (aimC != nullptr) aimC->setEnabled(enabled);
  if (aimCHead != nullptr) aimCHead->setEnabled(enabled);
}

void PositionTracker::OnPause() {
  SetRigsEnabled(false);
  if (animatorCharacter_ != nullptr && animatorCharacter_->speed != 0.0f) animatorCharacter_->speed = 0.0f;
  if (rotatetween.IsValid() && rotatetween.IsPlaying()) rotatetween.Pause();
  // The loop goes over pointers so that the member's own sequences are paused and not copies.
  // Invalid or idle ones are passed over.
  for (Sequence* sequence : {&bulletSeq, &_bulletSeq}) {
    if (sequence->IsValid() && sequence->IsPlaying()) sequence->Pause();
  }
}

void PositionTracker::OnResume() {
  SetRigsEnabled(true);
  // The speed goes back to 1 and not to a remembered value, so any other playback speed is lost
  // over a pause.
  if (animatorCharacter_ != nullptr && animatorCharacter_->speed != 1.0f) animatorCharacter_->speed = 1.0f;
  if (rotatetween.IsValid() && !rotatetween.IsPlaying()) rotatetween.Play();
  for (Sequence* sequence : {&bulletSeq, &_bulletSeq}) {
    if (sequence->IsValid() && !sequence->IsPlaying()) sequence->Play();
  }
}

}  // namespace fc
