#pragma once
// The caped character of the vacuum scene: steered across the floor by the
// raw "Horizontal" and "Vertical" axes with a smoothed velocity, turned
// towards where it walks, with a dash and three lives. Holding ShootKey
// stops the steered part of its movement. Ghost attacks (GhostHit) push it,
// take a life and flash the screen red; the last life knocks the body over
// and the picture fades to grey. It shoves the loose bodies it bumps into,
// unless they are tagged "IgnoreForce", and blows its cape back as it goes.
//
// The object carries the character's Rigidbody; the scene is expected to
// lock its tilting rotations, which the death clears.

#include "platform/core/component.h"
#include "platform/core/vec.h"
#include "platform/input/key_codes.h"

namespace fc {

class Cloth;
class GameObject;
class Rigidbody;
class ScreenCol;

// The character's tuning values and their defaults; a PlayerController is
// built from them.
struct PlayerControllerSettings {
  float capeForce = 10.0f;         // backward acceleration on the cape
  float capeVerticalForce = 2.0f;  // upward acceleration on the cape
  float moveSpeed = 3.0f;          // units per second
  float smoothMoveTime = 0.1f;     // seconds
  float turnSpeed = 2.0f;          // each step closes (step x turnSpeed) of the angle
  float collisionForce = 5.0f;     // velocity change given to bodies bumped into
  float dashDuration = 0.0f;       // seconds
  float dashSpeed = 0.0f;          // units per second
  float dashCooldown = 0.0f;       // seconds after a dash before the next
};

class PlayerController : public Component, public PlayerControllerSettings {
 public:
  static constexpr const char* kTypeName = "PlayerController";

  // The key whose press starts a dash, and the one that stops the steering
  // while held.
  static constexpr int DashKey = key::kLeftShift;
  static constexpr int ShootKey = key::kSpace;

  PlayerController() = default;
  explicit PlayerController(const PlayerControllerSettings& settings) : PlayerControllerSettings(settings) {}

  Cloth* cape = nullptr;
  GameObject* capeCollidersHolder = nullptr;  // switched off at death
  ScreenCol* colEffect = nullptr;             // its red and greyScale tints
  Vec3 velocity;                              // smoothed steering velocity, y stays 0
  Vec3 velocitySmoothV;                       // the smoothing state of velocity
  Vec3 externalForce;                         // a decaying velocity on top of the steering
  // Dashing while > 0; a dash may start once it is at or below -dashCooldown.
  float dashTimeRemaining = 0.0f;
  int livesRemaining = 3;

  Vec3 faceDir() const { return faceDir_; }
  Rigidbody* rb() const { return rb_; }

  // One ghost attack whose push is the velocity f.
  void GhostHit(Vec3 f);

  // Dashes started, and pushes given to bodies bumped into.
  int dashesStarted() const { return dashesStarted_; }
  int bodiesShoved() const { return bodiesShoved_; }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(Collision& collision) override;
  void OnDestroy() override;

 private:
  Vec2 InputAxes() const;
  bool ShootKeyHeld() const;
  bool DashKeyPressed() const;
  void ResetTints();

  Vec3 faceDir_;
  Rigidbody* rb_ = nullptr;
  int dashesStarted_ = 0;
  int bodiesShoved_ = 0;
};

}  // namespace fc
