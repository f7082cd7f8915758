#pragma once
// The dust field: numParticles grains on the floor, simulated on the
// compute device by the "Dust" program (dust_cpu_kernels.h for its C++
// twin, assets/shaders/Dust.compute.glsl for the law). At Start it lays the
// grains where the spawn map allows (InitDustKernel, once); each frame it
// runs UpdateDustKernel, which pulls grains near the nozzle's mouth into it
// while the nozzle is in dust mode and counts each grain that goes in once,
// on the device. The count comes back by asynchronous read-back: at most
// one in flight, a new one asked for only once the last has arrived, so the
// CPU never waits for the device and the count it knows lags a few frames.
//
// The grains live only on the device; the game state holds none of them.
// The consumed count is the device's, so it is reported (consumedCount())
// but is no part of the game state: it may arrive a frame earlier or later
// on another device, and nothing in play depends on it. Only the sound of
// dust going in follows it, and sound never changes a run's course.
//
// Needs the scene's ComputeContext service (the device and the program
// library). Without one, or with no grains asked for, it reports why once
// and does nothing. Whoever runs the frames ends each one on the device
// (ComputeDevice::EndFrame), which moves the read-backs on.

#include <cstdint>
#include <string>

#include "gpu/compute_context.h"
#include "gpu/compute_texture.h"
#include "platform/core/component.h"
#include "platform/core/vec.h"
#include "platform/render/compute_device.h"
#include "platform/render/indirect_mesh_renderer.h"
#include "platform/render/material.h"
#include "vacuum/dust_patter.h"
#include "vacuum/dust_spawn_map.h"

namespace fc {

class GameObject;
class VacuumHead;

// The dust field's scene values and their defaults.
struct DustManagerSettings {
  int numParticles = 0;
  float size = 0.05f;          // a grain's drawn scale
  float attractRadius = 1.0f;  // reach of the suction around the mouth
  float attractForce = 10.0f;  // pull in dust mode, units per second squared
  Vec2 spawnRegion{20, 20};    // the floor area the dust covers, for the editor guide: the field's square
  bool updateProgress = true;  // keep reading the consumed count back
  DustSpawnMapSettings spawnMapSettings;
  DustPatterSettings patter;
};

class DustManager : public Component, public DustManagerSettings {
 public:
  static constexpr const char* kTypeName = "DustManager";
  static constexpr int InitDustKernel = 0;
  static constexpr int UpdateDustKernel = 1;

  DustManager() = default;
  explicit DustManager(const DustManagerSettings& settings) : DustManagerSettings(settings) {}

  // The most grains one dispatch covers: 65535 groups of 64.
  static constexpr int kMaxParticles = 65535 * 64;
  // The largest spawn map side: far finer than grains need, and within
  // every device's image size.
  static constexpr int kMaxSpawnMapResolution = 4096;

  // The dust program on the device, shared with whoever loaded it; left 0,
  // Start loads it from the library and the field releases it when it goes.
  ComputeProgramId dustCompute = 0;
  // The attraction point and orientation; left null, the nozzle's mouth.
  GameObject* vacuumMouth = nullptr;
  VacuumHead* vacuumHead = nullptr;  // found in the scene at Start
  // One grain's look: a built-in mesh (a flat square by default: the
  // cheapest on a software GPU) drawn at every grain's position and
  // scale with the material, in one indirect instanced draw a frame.
  std::string mesh = "plane";
  Material instancedMaterial;
  // The field's draw, added to the field's object at Start (null until then,
  // and when the mesh is unknown).
  IndirectMeshRenderer* renderer = nullptr;

  // The device's resources, 0 until Start (and after the field is gone).
  ComputeTexture spawnMap;
  ComputeBufferId particleBuffer = 0;
  ComputeBufferId positionBuffer = 0;
  ComputeBufferId numParticlesConsumedBuffer = 0;
  ComputeBufferId argsBuffer = 0;
  ReadbackId readbackRequest = 0;  // the read-back in flight, or the last one

  // Grains gone in, as of the last read-back that arrived.
  std::uint32_t consumedCount() const { return consumed_; }
  int readbacksRequested() const { return readbacksRequested_; }
  int readbacksCompleted() const { return readbacksCompleted_; }
  // Whether the field runs on the device (Start found all it needs).
  bool running() const { return device_ != nullptr; }
  // The attraction the last frame gave the update kernel: attractForce in
  // dust mode, 0 otherwise.
  float appliedAttractForce() const { return appliedForce_; }
  // The indirect arguments the field is drawn with: every index of the
  // grain's mesh (none for an unknown mesh), once per grain.
  IndexedIndirectArguments DrawArguments() const;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool MakeBuffers(ComputeDevice& device);
  void SetFrameParameters(ComputeDevice& device);
  void PollConsumedCount(ComputeDevice& device);
  void AddRenderer();
  void PatterAtMouth(Vec3 mouth);
  Vec3 MouthPosition() const;
  void ReleaseAll();

  // The update's numbers by slot, found once the program is bound.
  struct FrameSlots {
    ComputeParameterSlot deltaTime;
    ComputeParameterSlot attractorPos;
    ComputeParameterSlot numParticles;
    ComputeParameterSlot size;
    ComputeParameterSlot attractPos;
    ComputeParameterSlot xAxis;
    ComputeParameterSlot attractRadius;
    ComputeParameterSlot attractForce;
  };

  ComputeDevice* device_ = nullptr;
  FrameSlots slots_;
  bool ownsProgram_ = false;
  std::uint32_t meshIndexCount_ = 0;
  // The grains the buffers were made for: the kernels run over these
  // every frame, whatever numParticles is set to later, so a larger
  // number can never take them past the buffers' ends.
  int fieldCount_ = 0;
  std::uint32_t consumed_ = 0;
  int readbacksRequested_ = 0;
  int readbacksCompleted_ = 0;
  float appliedForce_ = 0.0f;
  DustPatter patter_;
};

}  // namespace fc
