// What a particle kernel costs on each compute device: 1,048,576 particles
// of 28 bytes (position, velocity, alpha) moved one step and their drawing
// positions (a vec4 each) written, on the GL device against a copy of the
// same particle bytes on the same device, and the same step by the CPU
// device's twin. Each figure is the median of timed runs, the GPU's waited
// for; the GPU's share of the machine's cores decides its figures.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/render/cpu/cpu_compute_device.h"
#include "platform/render/cpu/cpu_kernels.h"
#include "platform/render/gl/gl_compute_device.h"
#include "platform/window/headless_gl_context.h"

namespace fc {
namespace {

constexpr int kParticles = 1 << 20;
// An odd number, so the median is one measured run: index 7 of the 15 sorted times.
constexpr int kRuns = 15;

// Seven floats without padding, in the order the kernel reads them: position at 0 to 2, velocity
// at 3 to 5, alpha at 6. A change here must be made in the kernel's offsets too.
struct Particle {
  float position[3];
  float velocity[3];
  float alpha;
};
static_assert(sizeof(Particle) == 28);

// The particles are a plain float array because std430 aligns a vec3 to 16 bytes, which would
// stretch a struct of these fields to 32 bytes. Particle 2 thus starts at float 14.
constexpr const char* kProgram = R"(
uniform int numParticles;
uniform float deltaTime;
layout(std430, binding = 0) buffer particles { float particleData[]; };
layout(std430, binding = 1) writeonly buffer positions { vec4 positionData[]; };
#pragma kernel Step 64 1 1
void main() {
  uint i = gl_GlobalInvocationID.x;
  if (i >= uint(numParticles)) return;
  uint at = i * 7u;
  vec3 p = vec3(particleData[at], particleData[at + 1u], particleData[at + 2u]);
  vec3 v = vec3(particleData[at + 3u], particleData[at + 4u], particleData[at + 5u]);
  v *= 0.98;
  p += v * deltaTime;
  particleData[at] = p.x;
  particleData[at + 1u] = p.y;
  particleData[at + 2u] = p.z;
  particleData[at + 3u] = v.x;
  particleData[at + 4u] = v.y;
  particleData[at + 5u] = v.z;
  positionData[i] = vec4(p, 0.02 * particleData[at + 6u]);
}
)";

// The name and kernel index match the program parsed in main, and the buffer and uniform names
// match those set in Prepare. The arithmetic repeats the GLSL kernel's, so a change to one belongs
// in both.
void RegisterTwin() {
  RegisterCpuKernel("ParticleStep", 0, [](CpuDispatch& d) {
    const int count = d.Int("numParticles");
    const float dt = d.Float("deltaTime");
    const std::span<Particle> particles = d.Buffer<Particle>("particles");
    const std::span<Vec4> positions = d.Buffer<Vec4>("positions");
    d.ForEachItem([&](CpuItem item) {
      // Whole groups are dispatched, so items past the count can occur and must be dropped. The
      // positions are written under this same test, which relies on that buffer being as long as
      // the particles.
      if (item.x >= static_cast<std::uint32_t>(count) || item.x >= particles.size()) return;
      Particle& p = particles[item.x];
      for (int c = 0; c < 3; ++c) {
        // Damping comes before the move: a velocity of 0.5 becomes 0.49 and, at 1/60 s, shifts the
        // particle by about 0.0082.
        p.velocity[c] *= 0.98f;
        p.position[c] += p.velocity[c] * dt;
      }
      positions[item.x] = {p.position[0], p.position[1], p.position[2], 0.02f * p.alpha};
    });
  });
}

// Sorting and taking the middle time keeps a few slow runs from moving the figure. The clock stops
// when run returns, so work queued on a GPU must be waited for inside run.
double MedianMs(const std::function<void()>& run) {
  run();  // warm: programs built, buffers touched
  std::vector<double> ms;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

struct Setup {
  ComputeProgramId program = 0;
  ComputeBufferId particles = 0;
  ComputeBufferId positions = 0;
  ComputeBufferId copy = 0;
};

// Gives either device the same starting data and bindings. The step updates the particles in
// place, so successive runs continue from one another instead of restarting.
Setup Prepare(ComputeDevice& device, const ComputeProgramSource& source) {
  Setup s;
  s.program = device.CreateProgram(source);
  s.particles = device.CreateBuffer(kParticles, sizeof(Particle));
  s.positions = device.CreateBuffer(kParticles, sizeof(Vec4));
  s.copy = device.CreateBuffer(kParticles, sizeof(Particle));
  std::vector<Particle> initial(kParticles);
  for (int i = 0; i < kParticles; ++i) {
    // The pattern repeats every 1000 particles: number 1500 gets f = 0.5, so position (0.5, 0,
    // -0.5) and velocity (0.5, 0.5, 0.25).
    const auto f = static_cast<float>(i % 1000) * 0.001f;
    initial[static_cast<size_t>(i)] = {{f, 0.0f, -f}, {0.5f, f, 0.25f}, 1.0f};
  }
  device.SetBufferData<Particle>(s.particles, initial);
  device.SetBuffer(s.program, 0, "particles", s.particles);
  device.SetBuffer(s.program, 0, "positions", s.positions);
  device.SetInt(s.program, "numParticles", kParticles);
  device.SetFloat(s.program, "deltaTime", 1.0f / 60.0f);
  return s;
}

}  // namespace
}  // namespace fc

int main() {
  using namespace fc;
  RegisterTwin();
  std::string error;
  const std::optional<ComputeProgramSource> source = ParseComputeProgram("ParticleStep", kProgram, &error);
  if (!source) {
    std::fprintf(stderr, "compute_bench: %s\n", error.c_str());
    return 1;
  }
  // Rounded up so a partial group would still be dispatched; 64 must equal the kernel's group
  // size. Here it divides evenly into 16384 groups.
  const int groups = (kParticles + 63) / 64;

  CpuComputeDevice cpu;
  const Setup onCpu = Prepare(cpu, *source);
  const double cpuMs = MedianMs([&] { cpu.Dispatch(onCpu.program, 0, groups); });

  // The GL device is tried only once a context exists. If either fails, the CPU figure is still
  // printed and the program ends with 0.
  auto context = HeadlessGlContext::Create(&error);
  std::unique_ptr<GlComputeDevice> gl = context ? GlComputeDevice::Create(&error) : nullptr;
  std::printf("particle step over %d particles of 28 bytes (+ a vec4 each), median of %d runs\n", kParticles, kRuns);
  std::printf("  cpu twin:            %8.2f ms  (%.2f ns a particle)\n", cpuMs, cpuMs * 1e6 / kParticles);
  if (!gl) {
    std::printf("  gl: not measured (%s)\n", error.c_str());
    return 0;
  }
  const Setup onGl = Prepare(*gl, *source);
  const double kernelMs = MedianMs([&] {
    gl->Dispatch(onGl.program, 0, groups);
    // A dispatch can return before the GPU has done the work; without the wait only its submission
    // would be timed.
    gl->WaitIdle();
  });
  const double copyMs = MedianMs([&] {
    gl->CopyBuffer(onGl.particles, onGl.copy);
    gl->WaitIdle();
  });
  std::printf("  gl kernel:           %8.2f ms  (%.2f ns a particle)\n", kernelMs, kernelMs * 1e6 / kParticles);
  std::printf("  gl copy of the bytes:%8.2f ms\n", copyMs);
  std::printf("  kernel / copy:       %8.2f\n", kernelMs / copyMs);
  // Releases the device while its context still exists.
  gl.reset();
  return 0;
}
