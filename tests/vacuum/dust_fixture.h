#pragma once
// A dust field in the small nozzle scene, on the CPU compute device: the
// scene is given a compute context over the device and the shipped
// programs, and a system ends each frame on the device, as the program's
// frame loop does. The field's object stands at the world origin; the
// mouth is the nozzle's (0.3 above the floor, 1.8 ahead of the character).

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "gpu/compute_context.h"
#include "gpu/compute_toolkit_support.h"
#include "gpu/gpu_particles.h"
#include "nozzle_fixture.h"
#include "platform/core/scene_system.h"
#include "platform/render/cpu/cpu_compute_device.h"
#include "vacuum/dust_manager.h"

namespace fc::testing {

// Ends each frame's compute work on the device.
class ComputeFrameEnd final : public SceneSystem {
 public:
  explicit ComputeFrameEnd(ComputeDevice& device) : device_(device) {}
  void EndFrame(Scene& /*scene*/) override { device_.EndFrame(); }

 private:
  ComputeDevice& device_;
};

template <class T>
std::vector<T> BufferElements(const CpuComputeDevice& device, ComputeBufferId buffer) {
  const std::span<const std::byte> bytes = device.BufferContents(buffer);
  std::vector<T> elements(bytes.size() / sizeof(T));
  if (!elements.empty()) std::memcpy(elements.data(), bytes.data(), elements.size() * sizeof(T));
  return elements;
}

// Settings for a small field that lies everywhere and sucks hard.
inline DustManagerSettings SmallField(int grains = 4000) {
  DustManagerSettings s;
  s.numParticles = grains;
  s.size = 0.05f;
  s.attractRadius = 1.5f;
  s.attractForce = 20.0f;
  s.spawnMapSettings.resolution = 32;
  return s;
}

struct DustScene {
  explicit DustScene(const DustManagerSettings& settings = SmallField(), bool provideCompute = true) {
    if (provideCompute) nozzle.scene->Provide(context);
    nozzle.scene->AddSystem<ComputeFrameEnd>(device);
    Scene::BuildScope build(*nozzle.scene);
    GameObject& field = nozzle.scene->CreateObject("Dust");
    dust = &field.AddComponent<DustManager>(settings);
  }

  void Frames(int count) { nozzle.Frames(count); }
  std::vector<DustParticle> grains() const { return BufferElements<DustParticle>(device, dust->particleBuffer); }
  std::vector<Vec4> positions() const { return BufferElements<Vec4>(device, dust->positionBuffer); }
  // The counter as the device holds it now (not as read back).
  std::uint32_t deviceCount() const {
    const std::vector<std::uint32_t> counter = BufferElements<std::uint32_t>(device, dust->numParticlesConsumedBuffer);
    return counter.empty() ? 0u : counter[0];
  }

  // Declared first: the device and the context outlive the scene.
  CpuComputeDevice device;
  ComputeProgramLibrary library{ShippedComputeProgramFolder()};
  ComputeContext context{device, library};
  NozzleScene nozzle;
  DustManager* dust = nullptr;
};

}  // namespace fc::testing
