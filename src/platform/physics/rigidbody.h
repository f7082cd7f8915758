#pragma once
// A body moved by the physics world. It takes part while it is enabled and
// its object is active; the colliders on its object and on descendants that
// have no Rigidbody of their own make up its shape.
//
// Dynamic bodies (isKinematic false) are moved by velocity, gravity, forces
// and contacts; after each physics step the world writes their pose into
// the object's Transform. Setting the Transform of a dynamic body between
// steps teleports it (its velocity is kept).
//
// Kinematic bodies follow their Transform (or MovePosition / MoveRotation)
// at every step; they push dynamic bodies out of the way and ignore forces,
// gravity and set velocities. Their velocity() is that of their last move.
//
// Every value may be set at any time, also before the body is in a world
// (in a scene builder, say): the world applies it when it builds the body
// and at every step after. The body's centre of mass is its object's origin;
// its inertia comes from its solid colliders, the mass spread by volume.

#include <cstdint>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/quat.h"
#include "platform/core/vec.h"

namespace fc {

struct BodyRecord;
class BulletWorld;

// How AddForce changes the velocity of a body of mass m over a step dt:
//   Force           v += F / m * dt     (a push spread over the step)
//   Acceleration    v += a * dt         (ignores the mass)
//   Impulse         v += I / m          (an instant push)
//   VelocityChange  v += dv             (ignores the mass)
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// World axes a dynamic body may not move along or turn about. Frozen
// position axes keep their coordinate exactly; FreezeRotation keeps the
// body's rotation, so an upright body stays upright whatever it hits.
enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 1u << 0,
  FreezePositionY = 1u << 1,
  FreezePositionZ = 1u << 2,
  FreezeRotationX = 1u << 3,
  FreezeRotationY = 1u << 4,
  FreezeRotationZ = 1u << 5,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints& operator|=(RigidbodyConstraints& a, RigidbodyConstraints b) { return a = a | b; }
// True when every flag of flags is set in set.
constexpr bool HasConstraints(RigidbodyConstraints set, RigidbodyConstraints flags) { return (set & flags) == flags; }

// A body's settings and their defaults; a Rigidbody is built from them.
struct RigidbodySettings {
  // Kilograms, > 0: a bad mass is reported once and 1 is used.
  float mass = 1.0f;
  // Each step v *= 1 / (1 + drag * dt); a negative drag counts as 0.
  float drag = 0.0f;
  float angularDrag = 0.05f;  // the same for the angular velocity
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
};

class Rigidbody : public Component, public RigidbodySettings {
 public:
  static constexpr const char* kTypeName = "Rigidbody";

  Rigidbody() { MarkAsRigidbody(); }
  explicit Rigidbody(const RigidbodySettings& settings) : RigidbodySettings(settings) { MarkAsRigidbody(); }

  // Linear velocity in world units per second.
  Vec3 velocity() const;
  void setVelocity(Vec3 value);
  // Angular velocity about world axes, radians per second.
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 value);

  // Queued for the next physics step (see ForceMode); velocity() does not
  // show it before then. Kinematic bodies drop it.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  // force applied at a world point: the linear part as AddForce, and the turn
  // it gives about the centre of mass (an off-centre push spins the body).
  // The turn is the moment (worldPoint - position()) x force of the
  // equivalent impulse (the mode's mass and step scaling, as for the linear
  // part) through the body's world inverse inertia. Queued like AddForce;
  // kinematic bodies drop it.
  void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);

  // Moves the body to a world pose at the next physics step. A kinematic
  // body sweeps there (pushing what is in the way); a dynamic one is placed
  // there.
  void MovePosition(Vec3 worldPosition);
  void MoveRotation(Quat worldRotation);

  // The constraints the world applies: `constraints` and those a kind of
  // body always holds (a 2-D body's plane).
  RigidbodyConstraints effectiveConstraints() const { return constraints | heldConstraints_; }

  // World pose of the body as the physics world has it (the Transform's while
  // the body is not in a world).
  Vec3 position() const;
  Quat rotation() const;

  // Overrides in derived components must call these.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Set by kinds of bodies that always keep some axes (Rigidbody2D).
  RigidbodyConstraints heldConstraints_ = RigidbodyConstraints::None;

 private:
  friend class BulletWorld;

  // Drops every push queued (the world has applied them, or a kinematic body ignores them).
  void ClearQueuedPushes();

  BodyRecord* record_ = nullptr;  // set while the body is in a world
  // Velocities while no physics body exists; the world starts the body with them.
  Vec3 velocity_;
  Vec3 angularVelocity_;
  // Pushes queued for the next step, by mode.
  Vec3 queuedForce_;
  Vec3 queuedAcceleration_;
  Vec3 queuedImpulse_;
  Vec3 queuedVelocityChange_;
  // Moments of the off-centre pushes queued, by mode (lever arm x push).
  Vec3 queuedForceMoment_;
  Vec3 queuedAccelerationMoment_;
  Vec3 queuedImpulseMoment_;
  Vec3 queuedVelocityChangeMoment_;
  std::optional<Vec3> queuedPosition_;
  std::optional<Quat> queuedRotation_;
};

}  // namespace fc
