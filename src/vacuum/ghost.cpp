/*
 * Runs a ghost as a small state machine on the CPU and mirrors its state into a particle cloud on
 * the compute device. Each Update moves the ghost, then tests its shield at the new position, then
 * passes the result to the kernel, so that order matters. The flags attacking and dying steer all
 * three steps, with dying taking precedence. A non-null compute_ marks that a cloud exists;
 * without it the same gameplay runs and the device work is skipped.
 */
#include "vacuum/ghost.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "gpu/compute_helper.h"
#include "gpu/gpu_particles.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/vec.h"
#include "platform/core/vec4.h"
#include "platform/render/indirect_mesh_renderer.h"
#include "platform/render/mesh_builder.h"
#include "vacuum/ghost_kernel.h"
#include "vacuum/ghost_particles.h"
#include "vacuum/player_controller.h"
#include "vacuum/vacuum_head.h"
#include "vacuum/vacuum_sound_names.h"

namespace fc {
namespace {

// How fast the colour blends towards the attack colour and back, per second.
constexpr float kAttackColourRate = 5.0f;
constexpr float kRestColourRate = 2.0f;

// Index counts of the built-in meshes, built once: sub-mesh 0 of each is
// the whole mesh, from index 0 and vertex 0.
std::uint32_t BuiltInIndexCount(const std::string& mesh) {
  // Filled on the first call only; later ghosts just look their mesh up.
  static const std::map<std::string, std::uint32_t, std::less<>> counts = [] {
    std::map<std::string, std::uint32_t, std::less<>> byName;
    for (const auto& [name, data] : BuiltInMeshes()) byName[name] = static_cast<std::uint32_t>(data.indices.size());
    return byName;
  }();
  const auto it = counts.find(mesh);
  // 0 stands for an unknown name, which CreateCloud reports.
  return it == counts.end() ? 0 : it->second;
}

// The angle in degrees between two floor directions; 0 when either is zero.
float FloorAngle(Vec2 a, Vec2 b) {
  // A ghost exactly above or below the mouth has a zero offset, so it counts as straight ahead.
  if (a.SqrLength() == 0.0f || b.SqrLength() == 0.0f) return 0.0f;
  // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN.
  const float cosine = Clamp(Vec2::Dot(a.Normalized(), b.Normalized()), -1.0f, 1.0f);
  return std::acos(cosine) * kRadToDeg;
}

std::string OnObject(const GameObject& object) {
  std::string text = " on \"";
  text += OneLineText(object.name());
  text += "\"";
  return text;
}

}  // namespace

void Ghost::Start() {
  player = scene().FindFirst<PlayerController>();
  vacuumHead = scene().FindFirst<VacuumHead>();
  // Copied so the colour can drift while material keeps the resting colour to return to.
  materialInstance = material;
  if (ComputeContext* compute = scene().service<ComputeContext>(); compute != nullptr && numParticles > 0) {
    CreateCloud(*compute);
  }
  PlaySound(scene(), VacuumSoundNames::GhostApproach, transform().position());
}

// Picks a program, fills the buffers, binds them and adds the renderer. Leaving early for want of
// a program keeps compute_ null, which UpdateCloud and ReleaseCloud take as no cloud.
void Ghost::CreateCloud(ComputeContext& compute) {
  ComputeDevice& device = compute.device;
  RegisterGhostCpuKernel();
  // Each ghost sets the kernel's values of its own, so each runs its own
  // program object; a copy shares the template's kernels.
  const ComputeProgramId shared = ghostCompute;
  // The spawner's id is dropped first, because ReleaseCloud releases whatever ghostCompute holds
  // and this ghost does not own the shared program.
  ghostCompute = 0;
  if (shared != 0 && device.IsProgramValid(shared)) {
    ghostCompute = device.CopyProgram(shared);
  } else {
    ComputeHelper::LoadComputeShader(compute, ghostCompute, GhostKernel::kProgram);
  }
  if (ghostCompute == 0) {
    std::string line = "Ghost";
    line += OnObject(gameObject());
    line += " has no ghost program; it plays without its cloud";
    LogError(line);
    return;
  }
  compute_ = &compute;
  // Looked up once the final program is known, then reused for every dispatch.
  slots_ = GhostKernelSlots::Find(device, ghostCompute);

  const std::vector<GhostParticle> particles =
      MakeGhostParticles(scene().random(), numParticles, transform().position());
  ComputeHelper::CreateStructuredBuffer<GhostParticle>(device, particleBuffer, particles);
  // The kernel and the renderer share this buffer: it is bound to the kernel here and becomes the
  // draw's instances below, so positions need no trip through the CPU.
  ComputeHelper::CreateStructuredBuffer<Vec4>(device, positionBuffer, numParticles);
  device.SetBuffer(ghostCompute, GhostKernel::kKernel, GhostKernel::kParticles, particleBuffer);
  device.SetBuffer(ghostCompute, GhostKernel::kKernel, GhostKernel::kPositions, positionBuffer);

  const std::uint32_t indexCount = BuiltInIndexCount(mesh);
  if (indexCount == 0) {
    std::string line = "Ghost";
    line += OnObject(gameObject());
    line += " draws the unknown mesh \"";
    line += OneLineText(mesh);
    line += "\"; its cloud is simulated but draws nothing";
    LogError(line);
  }
  // One instance per particle; an index count of 0 makes the draw empty.
  const IndexedIndirectArguments arguments{indexCount, static_cast<std::uint32_t>(numParticles), 0, 0, 0};
  argsBuffer =
      device.CreateBuffer(1, static_cast<int>(sizeof(IndexedIndirectArguments)), ComputeBufferKind::IndirectArguments);
  if (argsBuffer != 0) device.SetBufferData<IndexedIndirectArguments>(argsBuffer, std::span(&arguments, 1));

  cloudRenderer_ = &gameObject().AddComponent<IndirectMeshRenderer>();
  cloudRenderer_->mesh = mesh;
  cloudRenderer_->arguments = argsBuffer;
  cloudRenderer_->instances = positionBuffer;
  cloudRenderer_->material = materialInstance;
}

void Ghost::Update() {
  const float deltaTime = scene().time().deltaTime();
  const double now = scene().time().time();
  timeSinceSpawn += deltaTime;
  Move(deltaTime, now);
  DrainShield(deltaTime);
  // A ghost whose second at the mouth is over is gone at the end of this
  // frame: its cloud, already shrunk to nothing, is not moved or drawn
  // again (its death value starting over would show it at full size).
  if (gameObject().destroyPending()) return;
  UpdateCloud(deltaTime, now);
}

void Ghost::Move(float deltaTime, double now) {
  // Checked before attacking, so a ghost whose shield breaks during its rest still goes to the
  // mouth, and follows it as it moves.
  if (dying) {
    if (vacuumHead != nullptr) {
      const GameObject* mouth = vacuumHead->mouth;
      transform().setPosition(mouth != nullptr ? mouth->transform().position() : vacuumHead->transform().position());
    }
    return;
  }
  if (attacking) {
    // Only the flag changes here; the drift resumes on the next Update.
    if (now > attackStartTime + static_cast<double>(attackCooldownTime)) attacking = false;
    return;
  }
  if (player == nullptr) return;
  const Vec3 character = player->transform().position();
  const Vec3 aim = character + Vec3{0.0f, kAimHeight, 0.0f};
  // The direction includes height, so a ghost well above its aim point covers less floor per
  // second than moveSpeed.
  const Vec3 dir = (aim - transform().position()).Normalized();
  const Vec3 moved = transform().position() + dir * deltaTime * moveSpeed;
  transform().setPosition(moved);
  const float floorDistance = Vec2::Distance({moved.x, moved.z}, {character.x, character.z});
  // Measured after this frame's step and without height, unlike the drift itself.
  if (floorDistance >= attackDstThreshold) return;

  attacking = true;
  // The ghost jumps to the far side in one frame. With the character at the origin, dir (1, 0, 0)
  // and attackLungeDst 2, it lands at (2, 0.65, 0), the height being 0.15 + 0.5.
  transform().setPosition({character.x + dir.x * attackLungeDst, character.y + kAimHeight + kLungeHeight,
                           character.z + dir.z * attackLungeDst});
  attackStartTime = now;
  if (counts != nullptr) ++counts->attacks;
  PlaySound(scene(), VacuumSoundNames::GhostLunge, character);
  // The height part of dir is removed, so the push is purely horizontal.
  player->GhostHit(Vec3{dir.x, 0.0f, dir.z} * attackForce);
}

// Counts down the shield, or the time since it broke. The frame that breaks it only sets dying;
// deathT starts to grow on the next Update.
void Ghost::DrainShield(float deltaTime) {
  if (dying) {
    deathT += deltaTime;
    if (deathT > kDeathDuration) {
      deathT = 0.0f;
      scene().Destroy(gameObject());
    }
    return;
  }
  if (vacuumHead == nullptr || !vacuumHead->InGhostEatingMode()) {
    // The refill is immediate, not gradual, so suction has to break the shield within one spell of
    // ghost-eating mode.
    shieldT = 1.0f;
    return;
  }
  if (!InSuctionCone()) return;
  // A shield of no duration breaks in the first frame in the cone.
  shieldT -= shieldDuration > 0.0f ? deltaTime / shieldDuration : shieldT;
  // Exactly 0 counts as broken: with shieldDuration 2 and frames of 0.5 s, the shield goes 0.75,
  // 0.5, 0.25, 0 and breaks on the fourth frame.
  if (shieldT > 0.0f) return;
  dying = true;
  if (counts != nullptr) ++counts->eaten;
  PlaySound(scene(), VacuumSoundNames::GhostEaten, transform().position());
}

// Needs a non-null vacuumHead, which DrainShield checks first. Height is ignored throughout.
bool Ghost::InSuctionCone() const {
  const Transform& mouth = vacuumHead->mouth != nullptr ? vacuumHead->mouth->transform() : vacuumHead->transform();
  const Vec3 ghost = transform().position();
  const Vec3 mouthPosition = mouth.position();
  const Vec2 offset{ghost.x - mouthPosition.x, ghost.z - mouthPosition.z};
  const Vec3 forward = mouth.forward();
  const float angle = FloorAngle({forward.x, forward.z}, offset);
  // ghostEatAngle is the full opening: 60 accepts ghosts less than 30 degrees to either side.
  return offset.Length() < vacuumHead->ghostEatDst && angle < vacuumHead->ghostEatAngle * 0.5f;
}

void Ghost::UpdateCloud(float deltaTime, double now) {
  // A dying ghost keeps the colour it had when its shield broke.
  if (!dying) {
    // Each frame closes part of the remaining gap: 0.02 s at rate 5 covers a tenth of it, so the
    // change is quick at first and then slows.
    materialInstance.color = attacking
                                 ? Rgba::Lerp(materialInstance.color, attackCol, deltaTime * kAttackColourRate)
                                 : Rgba::Lerp(materialInstance.color, material.color, deltaTime * kRestColourRate);
  }
  if (compute_ == nullptr) return;
  // The renderer holds a material of its own, so the new colour has to be handed over every frame.
  cloudRenderer_->material.color = materialInstance.color;
  ComputeDevice& device = compute_->device;
  const float spawn = std::min(1.0f, timeSinceSpawn);
  const Vec3 position = transform().position();
  const Vec4 target{position.x, position.y, position.z, 0.0f};
  // Growth and shrinking multiply: half a second after spawning the size is halved, and at deathT
  // 0.25 a grown ghost is drawn at 0.75 of it.
  drawnSize_ = spawn * size * Lerp(1.0f, 0.0f, deathT);
  drawnOrbitRadius_ = spawn * Lerp(orbitRadiusMultiplier, 0.0f, deathT);
  device.SetFloat(ghostCompute, slots_.deltaTime, deltaTime);
  device.SetVector(ghostCompute, slots_.attractorPos, target);
  device.SetVector(ghostCompute, slots_.target, target);
  device.SetInt(ghostCompute, slots_.numParticles, numParticles);
  device.SetFloat(ghostCompute, slots_.size, drawnSize_);
  // A speedMultiplier of 5 climbs to 10 as deathT reaches 1.
  device.SetFloat(ghostCompute, slots_.speedMultiplier, speedMultiplier * (deathT + 1.0f));
  device.SetFloat(ghostCompute, slots_.orbitRadiusMultiplier, drawnOrbitRadius_);
  device.SetFloat(ghostCompute, slots_.time, static_cast<float>(now));
  // The lunge and the snap to the mouth move the ghost in a single frame, so particles get a
  // different follow speed for these states.
  device.SetFloat(ghostCompute, slots_.moveToTargetSpeed, attacking || dying ? attackLungeSpeed : moveToTargetSpeed);
  // Goes last, so the kernel runs with the values set above.
  ComputeHelper::Dispatch(device, ghostCompute, numParticles, 1, 1, GhostKernel::kKernel);
}

void Ghost::OnDestroy() { ReleaseCloud(); }

void Ghost::ReleaseCloud() {
  // Also makes a second call harmless, since compute_ is cleared at the end.
  if (compute_ == nullptr) return;
  ComputeDevice& device = compute_->device;
  ComputeHelper::Release(device, {particleBuffer, positionBuffer, argsBuffer});
  // The program is released only if the device still knows it.
  if (device.IsProgramValid(ghostCompute)) device.ReleaseProgram(ghostCompute);
  compute_ = nullptr;
}

}  // namespace fc
