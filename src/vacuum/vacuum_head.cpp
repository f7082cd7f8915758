/*
 * Each Update moves one mode value towards its held or released end, poses the nozzle from it and,
 * past the ghost-eating threshold, starts streaks and pulls bodies. The spawning and pulling
 * helpers use the mouth and the pool unchecked, so they depend on working_, which Start sets only
 * after it has found the handle and mouth and built the pool. Collision bumps do not look at the
 * mode.
 */
#include "vacuum/vacuum_head.h"

#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "vacuum/ease.h"

namespace fc {
namespace {

constexpr float kPullRadius = 5.0f;

}  // namespace

int VacuumHead::streaksActive() const {
  if (pool == nullptr) return 0;
  // Streaks in flight are those the pool owns but does not list as available: 20 built with 17
  // available gives 3.
  return pool->size() - static_cast<int>(pool->available.size());
}

void VacuumHead::Start() {
  if (ghostModeHandle == nullptr || mouth == nullptr) {
    std::string line = "VacuumHead on \"";
    line += OneLineText(gameObject().name());
    line += "\" has no ";
    line += ghostModeHandle == nullptr ? "ghostModeHandle" : "mouth";
    line += "; the nozzle does nothing";
    LogError(line);
    return;
  }
  pool = std::make_unique<Pool<SuckLine>>(scene(), suckLineTemplate, kStreaks);
  normalModeLocalPos = transform().localPosition();
  normalModeLocalRot = transform().localRotation();
  working_ = true;
}

float VacuumHead::SecondsToGhostEatingMode() const {
  if (InGhostEatingMode()) return 0.0f;
  // From the normal pose this is 0.75 / 5 = 0.15 s; from a mode value of 0.5 it is 0.05 s.
  return (kGhostEatingFrom - ghostModeTransitionT) / kModeSwingRate;
}

void VacuumHead::Update() {
  if (!working_) return;
  const float deltaTime = scene().time().deltaTime();
  const Input* input = scene().system<Input>();
  const bool held = input != nullptr && input->GetKey(ModeKey);
  ghostModeTransitionT = Clamp01(ghostModeTransitionT + (held ? kModeSwingRate : -kModeSwingRate) * deltaTime);

  // Easing shapes only the pose. The mode tests read the raw value, so changing the curve does not
  // move the moment a mode begins.
  const float eased = vacuum::Ease::Circular::InOut(ghostModeTransitionT);
  const Transform& handle = ghostModeHandle->transform();
  transform().setLocalPosition(Vec3::Lerp(normalModeLocalPos, handle.localPosition(), eased));
  transform().setLocalRotation(Quat::Slerp(normalModeLocalRot, handle.localRotation(), eased));

  if (!InGhostEatingMode()) return;
  SpawnStreak();
  // The pull is an impulse a frame: a paused frame, which the physics does
  // not step, would otherwise store impulses up for one big shove at the end
  // of the pause.
  if (deltaTime > 0.0f) PullLooseBodies();
}

void VacuumHead::SpawnStreak() {
  const double now = scene().time().time();
  if (now <= static_cast<double>(nextLineSpawnTime)) return;
  Random& random = scene().random();
  // Set before the pool is asked, so a request that finds no free streak waits out a new random
  // gap instead of retrying every frame.
  nextLineSpawnTime = static_cast<float>(now + static_cast<double>(random.Value() * maxTimeBetweenLines));
  SuckLine* line = nullptr;
  if (!pool->TryInstantiate(line)) return;
  const float r2 = random.Value();
  const float r3 = random.Value();
  const Transform& mouthTransform = mouth->transform();
  const Vec3 forward = mouthTransform.forward();
  const float distance = Lerp(0.25f * ghostEatDst, ghostEatDst, r3);
  // The angle runs from +x towards +z, matching the cos and sin below. A forward along +z gives 90
  // degrees; with an opening of 60 and r2 at 0.75 the offset is 15, so the streak starts at 105
  // degrees.
  const float angle = (r2 - 0.5f) * ghostEatAngle * kDegToRad + std::atan2(forward.z, forward.x);
  // The position has to be set before Init, which reads it as the start of the flight.
  line->transform().setPosition(mouthTransform.position() + Vec3(std::cos(angle), 0.0f, std::sin(angle)) * distance);
  line->Init(*this);
  ++streaksStarted_;
}

void VacuumHead::PullLooseBodies() {
  PhysicsWorld* physics = scene().system<PhysicsWorld>();
  if (physics == nullptr) return;
  const Transform& mouthTransform = mouth->transform();
  const Vec3 mouthPosition = mouthTransform.position();
  const Vec3 centre = mouthPosition + mouthTransform.forward() * (ghostEatDst * 0.5f);
  for (Collider* collider : physics->OverlapSphere(centre, kPullRadius)) {
    Rigidbody* body = collider->gameObject().GetComponent<Rigidbody>();
    if (body == nullptr) continue;
    // Normalising the direction makes the impulse equally strong for near and far bodies in the
    // sphere.
    body->AddForce((mouthPosition - body->position()).Normalized() * suckObjectForce, ForceMode::Impulse);
  }
}

void VacuumHead::OnCollisionEnter(Collision& collision) {
  if (collision.collider == nullptr || collision.gameObject == nullptr) return;
  Rigidbody* body = collision.collider->attachedRigidbody();
  if (body == nullptr || collision.gameObject->CompareTag("IgnoreForce")) return;
  body->AddForceAtPosition(Vec3::Up() * collisionForce, collision.point, ForceMode::VelocityChange);
}

void VacuumHead::OnDestroy() { pool.reset(); }

}  // namespace fc
