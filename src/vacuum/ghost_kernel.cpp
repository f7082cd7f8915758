/*
 * Moves ghost particles along their orbits on the CPU and looks up the slots through which the
 * kernel's numbers are set. Once registered, OrbitKernel reads the dispatch's numbers into one
 * GhostKernelValues, then runs OrbitParticle for the items in range. OrbitParticle updates the
 * particle in place and returns the point to draw. An item touches only the entries at its own
 * index, so items share nothing but values they read.
 */
#include "vacuum/ghost_kernel.h"

#include <cmath>
#include <cstdint>
#include <mutex>
#include <span>

#include "platform/render/cpu/cpu_kernels.h"

namespace fc {
namespace {

// Spreads the particles of like orbits around their ellipses.
constexpr float kGoldenAngle = 2.39996323f;

void OrbitKernel(CpuDispatch& d) {
  const int count = d.Int(GhostKernel::kNumParticles);
  const std::span<GhostParticle> particles = d.Buffer<GhostParticle>(GhostKernel::kParticles);
  const std::span<Vec4> positions = d.Buffer<Vec4>(GhostKernel::kPositions);
  GhostKernelValues values;
  values.deltaTime = d.Float(GhostKernel::kDeltaTime);
  values.target = d.Vector(GhostKernel::kTarget);
  values.size = d.Float(GhostKernel::kSize);
  values.speedMultiplier = d.Float(GhostKernel::kSpeedMultiplier);
  values.orbitRadiusMultiplier = d.Float(GhostKernel::kOrbitRadiusMultiplier);
  values.time = d.Float(GhostKernel::kTime);
  values.moveToTargetSpeed = d.Float(GhostKernel::kMoveToTargetSpeed);
  d.ForEachItem([&](CpuItem item) {
    const auto index = static_cast<std::size_t>(item.x);
    // A GPU reads nothing past a buffer's end: neither does the twin.
    if (item.x >= static_cast<std::uint32_t>(count) || index >= particles.size()) return;
    const Vec4 drawn = OrbitParticle(particles[index], static_cast<int>(index), values);
    // The particle has already moved by now, so a shorter positions buffer loses only the drawn
    // point, not the motion.
    if (index < positions.size()) positions[index] = drawn;
  });
}

}  // namespace

Vec4 OrbitParticle(GhostParticle& particle, int index, const GhostKernelValues& values) {
  // The index term keeps particles of equal speed apart: at time 0 particle 0 sits at angle 0 and
  // particle 1 at about 2.4 radians.
  const float angle = values.time * particle.speed * values.speedMultiplier + static_cast<float>(index) * kGoldenAngle;
  const Vec3 target{values.target.x, values.target.y, values.target.z};
  const Vec3 orbit =
      particle.iHat * (std::cos(angle) * particle.ellipse.x) + particle.jHat * (std::sin(angle) * particle.ellipse.y);
  const Vec3 slot = target + orbit * values.orbitRadiusMultiplier;
  // The share of the gap to the slot closed this frame: 0.02 s at speed 5 closes a tenth. The
  // clamp stops a long frame from overshooting the slot.
  const float follow = Clamp01(values.deltaTime * values.moveToTargetSpeed);
  const Vec3 moved = particle.position + (slot - particle.position) * follow;
  // Must come before position is overwritten, since it needs the old one. A frame of zero length
  // gives zero velocity instead of a division by zero.
  particle.velocity = values.deltaTime > 0.0f ? (moved - particle.position) / values.deltaTime : Vec3::Zero();
  particle.position = moved;
  return {moved.x, moved.y, moved.z, values.size};
}

GhostKernelSlots GhostKernelSlots::Find(ComputeDevice& device, ComputeProgramId program) {
  GhostKernelSlots slots;
  slots.deltaTime = device.ParameterSlot(program, GhostKernel::kDeltaTime);
  slots.attractorPos = device.ParameterSlot(program, GhostKernel::kAttractorPos);
  slots.target = device.ParameterSlot(program, GhostKernel::kTarget);
  slots.numParticles = device.ParameterSlot(program, GhostKernel::kNumParticles);
  slots.size = device.ParameterSlot(program, GhostKernel::kSize);
  slots.speedMultiplier = device.ParameterSlot(program, GhostKernel::kSpeedMultiplier);
  slots.orbitRadiusMultiplier = device.ParameterSlot(program, GhostKernel::kOrbitRadiusMultiplier);
  slots.time = device.ParameterSlot(program, GhostKernel::kTime);
  slots.moveToTargetSpeed = device.ParameterSlot(program, GhostKernel::kMoveToTargetSpeed);
  return slots;
}

void RegisterGhostCpuKernel() {
  // Each GhostSpawner that starts with a compute context calls in here, so the flag is shared by
  // the whole process.
  static std::once_flag registered;
  std::call_once(registered, [] { RegisterCpuKernel(GhostKernel::kProgram, GhostKernel::kKernel, OrbitKernel); });
}

}  // namespace fc
