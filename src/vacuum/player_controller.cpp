/*
 * Turns input into the character's motion and handles dashes, hits and death. Update, once a
 * frame, works out the steering velocity, facing and dash timer; FixedUpdate hands velocity and
 * facing to the Rigidbody along with externalForce, the fading push that GhostHit builds up. Once
 * livesRemaining reaches 0, Update only greys the picture and FixedUpdate does nothing, which
 * leaves the body to the physics.
 */
#include "vacuum/player_controller.h"

#include "gpu/screen_col.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/quat.h"
#include "platform/core/scene.h"
#include "platform/core/smooth_damp.h"
#include "platform/input/input.h"
#include "platform/physics/cloth.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "vacuum/camera_follow.h"
#include "vacuum/vacuum_sound_names.h"

namespace fc {

namespace {

// How fast the attack push fades, per second.
constexpr float kExternalForceDecay = 5.0f;
// The spin a killing blow gives, in radians per second at most.
constexpr float kDeathSpin = 5.0f;
// A shoved body goes up as well as forward.
constexpr float kShoveLift = 1.25f;
// A flash of red per hit; it fades at twice the frame time.
constexpr float kHitRed = 0.5f;
// From kHitRed the tint is gone after a quarter of a second.
constexpr float kRedFadePerSecond = 2.0f;

}  // namespace

void PlayerController::Start() {
  faceDir_ = transform().forward();
  rb_ = gameObject().GetComponent<Rigidbody>();
  // Puts the timer where a finished cooldown leaves it, so the first dash is available at once.
  dashTimeRemaining = -dashCooldown;
  ResetTints();
}

Vec2 PlayerController::InputAxes() const {
  const Input* input = scene().system<Input>();
  if (input == nullptr) return {};
  // Normalizing keeps diagonals from being faster: (1, 1) becomes about (0.71, 0.71).
  return Vec2{input->GetAxisRaw("Horizontal"), input->GetAxisRaw("Vertical")}.Normalized();
}

bool PlayerController::ShootKeyHeld() const {
  const Input* input = scene().system<Input>();
  return input != nullptr && input->GetKey(ShootKey);
}

bool PlayerController::DashKeyPressed() const {
  const Input* input = scene().system<Input>();
  return input != nullptr && input->GetKeyDown(DashKey);
}

void PlayerController::Update() {
  const float dt = scene().time().deltaTime();
  if (livesRemaining <= 0) {
    // Grows by one per second, so the picture is fully grey a second after death.
    if (colEffect != nullptr) colEffect->greyScale = Clamp01(colEffect->greyScale + dt);
    return;
  }
  const Vec2 input = InputAxes();
  const Vec3 target{input.x * moveSpeed, 0.0f, input.y * moveSpeed};
  // The facing comes from the velocity before this frame's smoothing, so a
  // dash keeps the direction it started in.
  if (target != Vec3::Zero()) faceDir_ = velocity.Normalized();
  velocity = SmoothDamp(velocity, target, velocitySmoothV, smoothMoveTime, dt);
  // One timer covers both dash and cooldown. With a duration of 0.2 and a cooldown of 1 it runs
  // from 0.2 down to -1, so a new dash can start about 1.2 s after the last one.
  if (DashKeyPressed() && dashTimeRemaining <= -dashCooldown) {
    dashTimeRemaining = dashDuration;
    ++dashesStarted_;
  }
  // Overrides the smoothed velocity, so it has to follow SmoothDamp. When the dash ends, smoothing
  // carries on from dash speed and eases back to walking.
  if (dashTimeRemaining > 0.0f) velocity = faceDir_ * dashSpeed;
  dashTimeRemaining -= dt;
  if (cape != nullptr) {
    cape->externalAcceleration = Vec3::Up() * capeVerticalForce - transform().forward() * capeForce;
  }
  if (colEffect != nullptr) colEffect->red = Clamp01(colEffect->red - kRedFadePerSecond * dt);
}

void PlayerController::FixedUpdate() {
  if (livesRemaining < 1 || rb_ == nullptr) return;
  const float step = scene().time().fixedDeltaTime();
  const Vec2 planar = ShootKeyHeld() ? Vec2{} : Vec2{velocity.x, velocity.z};
  const Vec3 current = rb_->velocity();
  // The body's own vertical velocity is kept, so steering does not cancel a fall. planar.y holds
  // the world z part.
  rb_->setVelocity({planar.x + externalForce.x, current.y + externalForce.y, planar.y + externalForce.z});
  // A step of 0.02 s takes off a tenth of what is left, so the push fades smoothly instead of
  // stopping dead.
  externalForce -= externalForce * step * kExternalForceDecay;
  const Quat facing = Quat::AngleAxis(HeadingDegrees(faceDir_), Vec3::Up());
  // Turns by a share of the remaining angle: at turnSpeed 2 a step of 0.02 s closes 4 percent of
  // it.
  rb_->MoveRotation(Quat::Slerp(rb_->rotation(), facing, step * turnSpeed));
}

void PlayerController::OnCollisionEnter(Collision& collision) {
  if (collision.collider == nullptr || collision.gameObject == nullptr) return;
  Rigidbody* body = collision.collider->attachedRigidbody();
  // Kinematic bodies do not respond to forces, so they are neither pushed nor counted.
  if (body == nullptr || body->isKinematic || collision.gameObject->CompareTag("IgnoreForce")) return;
  body->AddForce((transform().forward() + Vec3::Up() * kShoveLift) * collisionForce, ForceMode::VelocityChange);
  ++bodiesShoved_;
}

void PlayerController::GhostHit(Vec3 f) {
  livesRemaining -= 1;
  if (livesRemaining <= 0) {
    // rb_ is set in Start; a hit that lands before then looks the body up itself.
    Rigidbody* body = rb_ != nullptr ? rb_ : gameObject().GetComponent<Rigidbody>();
    if (body != nullptr) {
      // Frees the rotations that kept the character upright, so the spin below can topple it.
      body->constraints = RigidbodyConstraints::None;
      body->setAngularVelocity(body->angularVelocity() + scene().random().InsideUnitSphere() * kDeathSpin);
    }
    if (cape != nullptr) cape->randomAcceleration = Vec3::Zero();
    if (capeCollidersHolder != nullptr) capeCollidersHolder->SetActive(false);
    // FixedUpdate stops applying externalForce at death, so the killing push has to go straight to
    // the body.
    if (body != nullptr) body->AddForce(f, ForceMode::VelocityChange);
  }
  if (colEffect != nullptr) colEffect->red = kHitRed;
  externalForce += f;
  PlaySound(scene(), VacuumSoundNames::CharacterHit, transform().position());
}

void PlayerController::OnDestroy() {
  // The tints live in colEffect, not here, and would otherwise stay on after the character is
  // gone.
  ResetTints();
  // A camera left following a destroyed character would read freed memory:
  // it stays where it is instead.
  for (CameraFollow* follower : scene().FindAll<CameraFollow>(true)) {
    if (follower->player == this) follower->player = nullptr;
  }
}

void PlayerController::ResetTints() {
  if (colEffect == nullptr) return;
  colEffect->red = 0.0f;
  colEffect->greyScale = 0.0f;
}

}  // namespace fc
