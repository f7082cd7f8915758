#pragma once
// A ghost of the vacuum scene: a point that drifts straight at the
// character and, once within attackDstThreshold of it on the floor, lunges
// through it (GhostHit), then rests attackCooldownTime before it drifts
// again. Ghosts keep attacking a character with no lives left.
//
// While the nozzle is in ghost-eating mode and the ghost is inside its
// suction cone (within ghostEatDst of the mouth on the floor and within
// half of ghostEatAngle of the mouth's forward direction), the shield
// drains in shieldDuration seconds; outside the cone it stays where it is,
// and outside ghost-eating mode it is full again. A broken shield is final:
// the ghost is held at the mouth for one second, its cloud shrinking to
// nothing while its orbits shrink and its swirl doubles, and is then
// destroyed. A dying ghost neither moves on its own nor attacks.
//
// The ghost is drawn as a cloud of numParticles particles that orbit it
// (ghost_kernel.h), moved by one dispatch a frame of its own copy of the
// ghost program on the scene's ComputeContext and drawn as instances of
// `mesh` with one indirect draw a frame (an IndirectMeshRenderer it adds to
// its object, in the colour of materialInstance); the cloud grows from
// nothing over the ghost's first second. Its gameplay is all on the CPU: with no
// ComputeContext (or no ghost program) it plays the same with no cloud.
// Its buffers and program go when it is destroyed.
//
// The character and the nozzle are the first PlayerController and
// VacuumHead in the scene, found once at Start; with no character the
// ghost stays where it is, with no nozzle its shield never drains.

#include <memory>
#include <string>

#include "gpu/compute_context.h"
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/render/compute_device.h"
#include "platform/render/material.h"
#include "vacuum/ghost_kernel.h"

namespace fc {

class IndirectMeshRenderer;
class PlayerController;
class VacuumHead;

// What happened to the ghosts of one spawner, shared by it and its ghosts
// so that either may go first.
struct GhostCounts {
  int spawned = 0;
  int eaten = 0;    // shields broken
  int attacks = 0;  // lunges through the character
};

// The ghost's scene values and their defaults.
struct GhostSettings {
  float moveSpeed = 0.0f;           // drift towards the character, units per second
  float attackDstThreshold = 0.0f;  // floor distance to the character below which it attacks
  float attackLungeDst = 0.0f;      // how far past the character the lunge puts it
  float attackForce = 0.0f;         // size of the push given to the character
  float attackCooldownTime = 0.0f;  // seconds it rests after an attack
  Rgba attackCol;                   // the colour it turns while resting after an attack
  float shieldDuration = 0.0f;      // seconds of suction that break the shield
  int numParticles = 0;             // particles in the cloud
  float size = 0.0f;                // drawn particle size
  float speedMultiplier = 5.0f;     // orbit speed factor
  float orbitRadiusMultiplier = 1.0f;
  float moveToTargetSpeed = 5.0f;  // how fast particles follow the ghost while it drifts
  float attackLungeSpeed = 10.0f;  // how fast they follow while it attacks or dies
};

class Ghost : public Component, public GhostSettings {
 public:
  static constexpr const char* kTypeName = "Ghost";
  // Seconds a dying ghost is held at the mouth.
  static constexpr float kDeathDuration = 1.0f;
  // The lunge lands this far above the character's position, and the drift
  // aims at kAimHeight above it.
  static constexpr float kAimHeight = 0.15f;
  static constexpr float kLungeHeight = 0.5f;

  Ghost() = default;
  explicit Ghost(const GhostSettings& settings) : GhostSettings(settings) {}

  // The ghost program to copy (not owned; a spawner's). With none, Start
  // loads the program from the context's library. From Start on, the
  // ghost's own copy, which it releases.
  ComputeProgramId ghostCompute = 0;
  Material material;            // its colour is the resting colour
  std::string mesh = "sphere";  // the built-in mesh drawn per particle
  Material materialInstance;    // the ghost's own copy of material, drawn with
  ComputeBufferId particleBuffer = 0;
  ComputeBufferId positionBuffer = 0;
  ComputeBufferId argsBuffer = 0;
  VacuumHead* vacuumHead = nullptr;
  PlayerController* player = nullptr;
  bool attacking = false;        // resting after an attack
  double attackStartTime = 0.0;  // clock time of the last attack
  bool dying = false;            // the shield is broken
  float deathT = 0.0f;           // seconds since the shield broke (0..1)
  float shieldT = 1.0f;          // shield left, 1 = full
  float timeSinceSpawn = 0.0f;
  std::shared_ptr<GhostCounts> counts;  // its spawner's; none for a ghost placed by hand

  // The kernel values of the last dispatch (0 before the first): what the
  // cloud was drawn with.
  float drawnSize() const { return drawnSize_; }
  float drawnOrbitRadius() const { return drawnOrbitRadius_; }
  // Whether the ghost has its cloud on the device.
  bool hasCloud() const { return compute_ != nullptr; }
  // What draws the cloud; null without one.
  IndirectMeshRenderer* cloudRenderer() const { return cloudRenderer_; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void CreateCloud(ComputeContext& compute);
  void Move(float deltaTime, double now);
  void DrainShield(float deltaTime);
  bool InSuctionCone() const;
  void UpdateCloud(float deltaTime, double now);
  void ReleaseCloud();

  ComputeContext* compute_ = nullptr;  // the context the cloud lives on; null without one
  GhostKernelSlots slots_;             // of ghostCompute, once the cloud exists
  IndirectMeshRenderer* cloudRenderer_ = nullptr;
  float drawnSize_ = 0.0f;
  float drawnOrbitRadius_ = 0.0f;
};

}  // namespace fc
