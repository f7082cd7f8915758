#pragma once
// The ghost kernel: kernel 0 ("Orbit") of the program "Ghost"
// (assets/shaders/Ghost.compute.glsl), which moves a ghost's particles on
// their orbits about the ghost and writes their drawn positions (w = drawn
// size). Its law is written out in the program file; OrbitParticle is the
// same law in C++, which the CPU device runs as the kernel's twin.

#include "gpu/gpu_particles.h"
#include "platform/core/vec4.h"
#include "platform/render/compute_device.h"

namespace fc {

struct GhostKernel {
  static constexpr const char* kProgram = "Ghost";
  static constexpr int kKernel = 0;

  // Its parameters.
  static constexpr const char* kParticles = "particles";
  static constexpr const char* kPositions = "positions";
  static constexpr const char* kDeltaTime = "deltaTime";
  static constexpr const char* kAttractorPos = "attractorPos";
  static constexpr const char* kTarget = "target";
  static constexpr const char* kNumParticles = "numParticles";
  static constexpr const char* kSize = "size";
  static constexpr const char* kSpeedMultiplier = "speedMultiplier";
  static constexpr const char* kOrbitRadiusMultiplier = "orbitRadiusMultiplier";
  static constexpr const char* kTime = "time";
  static constexpr const char* kMoveToTargetSpeed = "moveToTargetSpeed";
};

// The kernel's numbers by slot, found once when a ghost's program is
// bound, so the frame sets them without looking their names up.
struct GhostKernelSlots {
  ComputeParameterSlot deltaTime;
  ComputeParameterSlot attractorPos;
  ComputeParameterSlot target;
  ComputeParameterSlot numParticles;
  ComputeParameterSlot size;
  ComputeParameterSlot speedMultiplier;
  ComputeParameterSlot orbitRadiusMultiplier;
  ComputeParameterSlot time;
  ComputeParameterSlot moveToTargetSpeed;

  static GhostKernelSlots Find(ComputeDevice& device, ComputeProgramId program);
};

// The values one dispatch runs with.
struct GhostKernelValues {
  float deltaTime = 0.0f;
  Vec4 target;
  float size = 0.0f;
  float speedMultiplier = 0.0f;
  float orbitRadiusMultiplier = 0.0f;
  float time = 0.0f;
  float moveToTargetSpeed = 0.0f;
};

// Moves particle `index` one frame and returns its drawn position.
Vec4 OrbitParticle(GhostParticle& particle, int index, const GhostKernelValues& values);

// Registers OrbitParticle as the twin of the kernel for the CPU device;
// once per process, later calls do nothing.
void RegisterGhostCpuKernel();

}  // namespace fc
