/*
 * Simulates dust grains on a compute device and draws them from the same position buffer the
 * kernels write. Start checks the settings, gets the program, makes and binds the buffers, lays
 * the grains and asks for the first read-back. Update then sets the frame's values, dispatches the
 * update kernel, polls the consumed count and plays the sound that follows from it. device_ marks
 * a live field: while it is null, Update does nothing.
 */
#include "vacuum/dust_manager.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "gpu/compute_helper.h"
#include "gpu/gpu_particles.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/render/mesh_builder.h"
#include "vacuum/dust_cpu_kernels.h"
#include "vacuum/vacuum_head.h"
#include "vacuum/vacuum_sound_names.h"

namespace fc {

namespace {

// The grains start at random points inside a sphere of this radius about
// the world origin; the init kernel lays them on the floor from there.
constexpr float kStartRadius = 10.0f;

Vec4 Point(Vec3 v) { return {v.x, v.y, v.z, 0.0f}; }

// Returns void, so that Start can log and leave in one statement.
void Report(const std::string& why) { LogError("DustManager: " + why + "; the dust field is off"); }

}  // namespace

IndexedIndirectArguments DustManager::DrawArguments() const {
  IndexedIndirectArguments arguments;
  arguments.indexCount = meshIndexCount_;
  // Negative counts become 0 first; cast directly, -1 would turn into 4294967295 instances.
  arguments.instanceCount = static_cast<std::uint32_t>(std::max(numParticles, 0));
  return arguments;
}

void DustManager::Start() {
  // Built here and not at construction, so it takes the patter settings as they stand when the
  // field starts.
  patter_ = DustPatter(patter);
  vacuumHead = scene().FindFirst<VacuumHead>();
  if (vacuumMouth == nullptr && vacuumHead != nullptr) vacuumMouth = vacuumHead->mouth;

  ComputeContext* compute = scene().service<ComputeContext>();
  if (compute == nullptr) return Report("the scene has no compute device");
  // Accepts 1 up to 65535 * 64 = 4194240. A refusal here comes before device_ is set, so there is
  // nothing to release.
  if (numParticles < 1 || numParticles > kMaxParticles) {
    std::string why = "numParticles ";
    why += std::to_string(numParticles);
    why += " is not within 1..";
    why += std::to_string(kMaxParticles);
    return Report(why);
  }
  const int resolution = spawnMapSettings.resolution;
  if (resolution < 1 || resolution > kMaxSpawnMapResolution) {
    std::string why = "the spawn map's resolution ";
    why += std::to_string(resolution);
    why += " is not within 1..";
    why += std::to_string(kMaxSpawnMapResolution);
    return Report(why);
  }
  // Not a reason to stop: the grains are still laid and drawn, and the force stays 0.
  if (vacuumHead == nullptr) LogError("DustManager: no VacuumHead in the scene; no dust is sucked");

  ComputeDevice& device = compute->device;
  for (const auto& [name, data] : BuiltInMeshes()) {
    if (name == mesh) meshIndexCount_ = static_cast<std::uint32_t>(data.indices.size());
  }
  if (meshIndexCount_ == 0)
    LogError("DustManager: no built-in mesh named \"" + OneLineText(mesh) + "\"; the dust is not drawn");
  // Registered before the program is loaded or dispatched, so a CPU device can find the kernels by
  // program name and index.
  RegisterDustCpuKernels();
  // A valid program set from outside is used as it is and stays its owner's to release; only one
  // loaded here sets ownsProgram_.
  if (dustCompute == 0 || !device.IsProgramValid(dustCompute)) {
    dustCompute = 0;
    if (!ComputeHelper::LoadComputeShader(*compute, dustCompute, kDustProgramName)) {
      return Report("the dust program cannot run");
    }
    ownsProgram_ = true;
  }
  // Set before the buffers are made, because ReleaseAll needs it to free a partly made field when
  // MakeBuffers fails.
  device_ = &device;
  // Filled by position, so the order must match FrameSlots' members; they share one type, and a
  // swapped pair would still compile.
  slots_ = {device.ParameterSlot(dustCompute, "deltaTime"),     device.ParameterSlot(dustCompute, "attractorPos"),
            device.ParameterSlot(dustCompute, "numParticles"),  device.ParameterSlot(dustCompute, "size"),
            device.ParameterSlot(dustCompute, "attractPos"),    device.ParameterSlot(dustCompute, "xAxis"),
            device.ParameterSlot(dustCompute, "attractRadius"), device.ParameterSlot(dustCompute, "attractForce")};
  fieldCount_ = numParticles;
  if (!MakeBuffers(device)) {
    ReleaseAll();
    return Report("the device cannot hold the field");
  }

  device.SetBuffer(dustCompute, InitDustKernel, "particles", particleBuffer);
  device.SetBuffer(dustCompute, InitDustKernel, "positions", positionBuffer);
  device.SetImage(dustCompute, InitDustKernel, "SpawnMap", spawnMap.image);
  device.SetBuffer(dustCompute, UpdateDustKernel, "particles", particleBuffer);
  device.SetBuffer(dustCompute, UpdateDustKernel, "positions", positionBuffer);
  device.SetBuffer(dustCompute, UpdateDustKernel, "numParticlesConsumed", numParticlesConsumedBuffer);
  device.SetInt(dustCompute, "numParticles", numParticles);
  // The init kernel writes the drawn scale too, so the field looks right
  // before its first update.
  device.SetFloat(dustCompute, "size", size);
  // Runs after the bindings, the count and the spawn map are in place, since the kernel reads them
  // all in this single pass.
  ComputeHelper::Dispatch(device, dustCompute, numParticles, 1, 1, InitDustKernel);

  // PollConsumedCount only renews an existing request, so the chain of read-backs has to begin
  // here.
  readbackRequest = device.RequestReadback(numParticlesConsumedBuffer);
  if (readbackRequest != 0) ++readbacksRequested_;
  if (meshIndexCount_ != 0) AddRenderer();
}

void DustManager::AddRenderer() {
  renderer = &gameObject().AddComponent<IndirectMeshRenderer>();
  renderer->mesh = mesh;
  renderer->material = instancedMaterial;
  renderer->arguments = argsBuffer;
  renderer->instances = positionBuffer;
}

// Attempts every resource and checks the ids together at the end, where 0 means failure; the
// caller then releases whatever was made.
bool DustManager::MakeBuffers(ComputeDevice& device) {
  // One draw from the scene's generator seeds the field's own, so the
  // field's layout follows the run's seed and its size leaves the scene's
  // sequence alone.
  Random random(scene().random().NextU32());
  std::vector<DustParticle> grains(static_cast<std::size_t>(numParticles));
  // These positions are more than placeholders: the init kernel hashes the bits of their x and z,
  // with the grain's index, into the seed that picks its place on the floor.
  for (DustParticle& grain : grains) grain.position = random.InsideUnitSphere() * kStartRadius;
  ComputeHelper::CreateStructuredBuffer<DustParticle>(device, particleBuffer, std::span<const DustParticle>(grains));
  ComputeHelper::CreateStructuredBuffer<Vec4>(device, positionBuffer, numParticles);

  const int resolution = spawnMapSettings.resolution;
  ComputeHelper::CreateRenderTexture(device, spawnMap, resolution, resolution, TextureFilter::Point, ImageFormat::R32F,
                                     "SpawnMap");
  if (spawnMap.image != 0) device.WriteImage(spawnMap.image, MakeDustSpawnMap(spawnMapSettings));

  argsBuffer =
      device.CreateBuffer(1, static_cast<int>(sizeof(IndexedIndirectArguments)), ComputeBufferKind::IndirectArguments);
  if (argsBuffer != 0) {
    // DrawArguments uses meshIndexCount_, so Start must look up the mesh before making the
    // buffers. The arguments are written once; a later change of numParticles does not reach the
    // draw.
    const std::array<IndexedIndirectArguments, 1> arguments{DrawArguments()};
    device.SetBufferData<IndexedIndirectArguments>(argsBuffer, arguments);
  }

  // The update kernel only adds to this counter, so it has to start from a known 0.
  const std::array<std::uint32_t, 1> zero{0};
  ComputeHelper::CreateStructuredBuffer<std::uint32_t>(device, numParticlesConsumedBuffer,
                                                       std::span<const std::uint32_t>(zero));
  return particleBuffer != 0 && positionBuffer != 0 && spawnMap.image != 0 && argsBuffer != 0 &&
         numParticlesConsumedBuffer != 0;
}

void DustManager::Update() {
  if (device_ == nullptr) return;
  ComputeDevice& device = *device_;
  SetFrameParameters(device);
  // Dispatched even when nothing is sucked in: with force 0, grains in the air still fall and
  // those already taken still fade out.
  ComputeHelper::Dispatch(device, dustCompute, fieldCount_, 1, 1, UpdateDustKernel);
  PollConsumedCount(device);
  PatterAtMouth(MouthPosition());
}

void DustManager::SetFrameParameters(ComputeDevice& device) {
  // Suction needs a head, a mouth and dust mode together; with one of them lacking, the kernel is
  // given force 0.
  const bool sucking = vacuumHead != nullptr && vacuumMouth != nullptr && vacuumHead->InDustMode();
  appliedForce_ = sucking ? attractForce : 0.0f;
  const Vec3 right = vacuumMouth != nullptr ? vacuumMouth->transform().right() : Vec3::Right();
  device.SetFloat(dustCompute, slots_.deltaTime, scene().time().deltaTime());
  device.SetVector(dustCompute, slots_.attractorPos, Point(transform().position()));
  device.SetInt(dustCompute, slots_.numParticles, fieldCount_);
  device.SetFloat(dustCompute, slots_.size, size);
  device.SetVector(dustCompute, slots_.attractPos, Point(MouthPosition()));
  device.SetVector(dustCompute, slots_.xAxis, Point(right));
  device.SetFloat(dustCompute, slots_.attractRadius, attractRadius);
  device.SetFloat(dustCompute, slots_.attractForce, appliedForce_);
}

void DustManager::PollConsumedCount(ComputeDevice& device) {
  // Returns at once if the copy has not arrived. With updateProgress off, a pending request is
  // kept and is picked up when the flag comes back on.
  if (!updateProgress || readbackRequest == 0 || !device.ReadbackDone(readbackRequest)) return;
  const std::span<const std::byte> counter = device.ReadbackData(readbackRequest);
  // The counter only grows; a copy that somehow came back short keeps the
  // count the CPU had.
  if (counter.size() >= sizeof(std::uint32_t)) {
    std::uint32_t count = 0;
    std::memcpy(&count, counter.data(), sizeof(count));
    // Never lets the known count fall: with 120 known, a copy holding 90 leaves 120.
    consumed_ = std::max(consumed_, count);
  }
  ++readbacksCompleted_;
  // Released only after the count has been copied out, as counter is a view of the read-back's
  // data. The next request then takes its place, keeping one at a time.
  device.ReleaseReadback(readbackRequest);
  readbackRequest = device.RequestReadback(numParticlesConsumedBuffer);
  if (readbackRequest != 0) ++readbacksRequested_;
}

void DustManager::PatterAtMouth(Vec3 mouth) {
  // Asked every frame, even when the count has not changed, because the answer depends on the time
  // as well; a gain of 0 plays nothing.
  const float gain = patter_.Heard(consumed_, scene().time().time());
  if (gain > 0.0f) PlaySound(scene(), VacuumSoundNames::DustSucked, mouth, gain);
}

Vec3 DustManager::MouthPosition() const {
  return vacuumMouth != nullptr ? vacuumMouth->transform().position() : transform().position();
}

void DustManager::OnDestroy() { ReleaseAll(); }

// Can run twice, after a failed Start and again in OnDestroy. Clearing renderer and device_ makes
// the second run do nothing.
void DustManager::ReleaseAll() {
  if (renderer != nullptr) {
    // The field's object may outlive it: its draw goes with the buffers.
    scene().Destroy(*renderer);
    renderer = nullptr;
  }
  if (device_ == nullptr) return;
  ComputeDevice& device = *device_;
  ComputeHelper::Release(device, {particleBuffer, positionBuffer, argsBuffer, numParticlesConsumedBuffer});
  ComputeHelper::Release(device, {&spawnMap});
  if (readbackRequest != 0) device.ReleaseReadback(readbackRequest);
  // A program that came from outside is neither released nor forgotten: dustCompute is reset only
  // when the field loaded it.
  if (ownsProgram_ && dustCompute != 0) device.ReleaseProgram(dustCompute);
  particleBuffer = positionBuffer = argsBuffer = numParticlesConsumedBuffer = 0;
  spawnMap = {};
  readbackRequest = 0;
  if (ownsProgram_) dustCompute = 0;
  ownsProgram_ = false;
  device_ = nullptr;
}

}  // namespace fc
