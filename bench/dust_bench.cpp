// The dust update kernel over 1,048,576 grains on the GL device, against a
// copy of the grains' bytes between two buffers on the same device
// (CopyBuffer: glCopyBufferSubData), each timed to the end of its GPU work; and the
// same update on the CPU device (the kernel's C++ twin on one thread).
// Prints milliseconds per run (the median of the runs) and the ratio of
// the update to the copy. Then the cost of drawing the field: one indirect
// instanced draw of a grain mesh at 1280 x 720 seen from the vacuum
// scene's camera height, for several grain counts, to choose the count the
// scene ships; and the same draws on the GL ES 3.0 path (WebGL 2), where
// the field lives on the CPU and its instances are streamed to the GPU.
//
// The grains are laid by the init kernel over a full spawn map and the
// mouth sucks at the field's centre, so the update takes its pulling,
// resting and fading paths as in play.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gpu/gpu_particles.h"
#include "platform/core/random.h"
#include "platform/render/compute_program_library.h"
#include "platform/render/cpu/cpu_compute_device.h"
#include "platform/render/gl/gl_render_device.h"
#include "platform/render/mesh_builder.h"
#include "platform/window/headless_gl_context.h"
#include "vacuum/dust_cpu_kernels.h"
#include "vacuum/dust_spawn_map.h"

namespace {

using namespace fc;
using Clock = std::chrono::steady_clock;

constexpr int kGrains = 1 << 20;

struct Field {
  ComputeProgramId program = 0;
  ComputeBufferId particles = 0;
  ComputeBufferId positions = 0;
  ComputeBufferId counter = 0;
  ComputeImageId map = 0;
  int groups = 0;
};

Field MakeField(ComputeDevice& device, ComputeProgramLibrary& library) {
  Field f;
  f.program = device.CreateProgram(*library.Find(kDustProgramName));
  Random random(7);
  std::vector<DustParticle> grains(kGrains);
  for (DustParticle& g : grains) g.position = random.InsideUnitSphere() * 10.0f;
  f.particles = device.CreateBuffer(kGrains, sizeof(DustParticle));
  device.SetBufferData<DustParticle>(f.particles, grains);
  f.positions = device.CreateBuffer(kGrains, sizeof(Vec4));
  f.counter = device.CreateBuffer(1, 4);
  DustSpawnMapSettings map;
  map.resolution = 64;
  ComputeImageDescriptor d;
  d.width = d.height = map.resolution;
  d.format = ImageFormat::R32F;
  d.filter = TextureFilter::Point;
  f.map = device.CreateImage(d);
  device.WriteImage(f.map, MakeDustSpawnMap(map));
  for (int kernel : {0, 1}) {
    device.SetBuffer(f.program, kernel, "particles", f.particles);
    device.SetBuffer(f.program, kernel, "positions", f.positions);
  }
  device.SetImage(f.program, 0, "SpawnMap", f.map);
  device.SetBuffer(f.program, 1, "numParticlesConsumed", f.counter);
  device.SetInt(f.program, "numParticles", kGrains);
  device.SetFloat(f.program, "size", 0.05f);
  device.SetFloat(f.program, "deltaTime", 1.0f / 60.0f);
  device.SetVector(f.program, "attractPos", {0.0f, 0.3f, 0.0f, 0.0f});
  device.SetVector(f.program, "xAxis", {1.0f, 0.0f, 0.0f, 0.0f});
  device.SetFloat(f.program, "attractRadius", 1.0f);
  device.SetFloat(f.program, "attractForce", 10.0f);
  f.groups = (kGrains + device.ThreadGroupSizes(f.program, 1)->x - 1) / device.ThreadGroupSizes(f.program, 1)->x;
  device.Dispatch(f.program, 0, f.groups);
  device.WaitIdle();
  return f;
}

// The median milliseconds of `runs` runs of work, each waited for.
template <class Work>
double MedianMs(int runs, Work&& work) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const Clock::time_point start = Clock::now();
    work();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// The field drawn with one indirect batch of each grain mesh at several
// counts, at 1280 x 720 from the vacuum scene's camera height, on render.
void PrintDrawCosts(GlRenderDevice& render, const Field& f, const char* label) {
  ComputeDevice& compute = render.compute();
  FrameView view;
  view.width = 1280;
  view.height = 720;
  view.cameraPosition = {0.0f, 8.0f, 0.0f};
  view.view = Mat4::View(view.cameraPosition, Quat::Euler(90.0f, 0.0f, 0.0f));
  view.projection = Mat4::Perspective(45.0f, 1280.0f / 720.0f, 0.3f, 100.0f);
  const ComputeBufferId arguments = compute.CreateBuffer(1, 20, ComputeBufferKind::IndirectArguments);
  for (const char* name : {"box", "plane", "sphere"}) {
    MeshData data;
    for (const auto& [meshName, mesh] : BuiltInMeshes()) {
      if (meshName == name) data = mesh;
    }
    IndirectMeshBatch batch;
    batch.mesh = render.CreateMesh(data);
    batch.arguments = arguments;
    batch.instances = f.positions;
    batch.color = Rgba{0.6f, 0.55f, 0.5f, 1.0f};
    for (int count : {16384, 65536, 262144}) {
      const std::array<IndexedIndirectArguments, 1> drawn{
          IndirectArgumentsFor(data, static_cast<std::uint32_t>(count))};
      compute.SetBufferData<IndexedIndirectArguments>(arguments, drawn);
      const double frame = MedianMs(7, [&] {
        render.BeginFrame(view, 0);
        render.DrawMeshesIndirect(batch);
        render.EndFrame();
        render.Finish();
      });
      std::printf("%s draw of %d grains as \"%s\" (%zu triangles each) at 1280 x 720: %.2f ms\n", label, count, name,
                  data.indices.size() / 3, frame);
    }
  }
}

}  // namespace

int main() {
  RegisterDustCpuKernels();
  ComputeProgramLibrary library(std::string(FIRECREW_SOURCE_ASSETS) + "/shaders");

  std::string error;
  std::unique_ptr<HeadlessGlContext> context = HeadlessGlContext::Create(&error);
  std::unique_ptr<GlRenderDevice> render = context ? GlRenderDevice::Create(&error) : nullptr;
  ComputeDevice* gl = render ? &render->compute() : nullptr;
  if (gl) {
    const Field f = MakeField(*gl, library);
    const ComputeBufferId copy = gl->CreateBuffer(kGrains, sizeof(DustParticle));
    const double update = MedianMs(21, [&] {
      gl->Dispatch(f.program, 1, f.groups);
      gl->WaitIdle();
    });
    const double copied = MedianMs(21, [&] {
      gl->CopyBuffer(f.particles, copy);
      gl->WaitIdle();
    });
    std::printf("gl  dust update, %d grains: %.2f ms\n", kGrains, update);
    std::printf("gl  buffer copy of the same %zu bytes: %.2f ms\n", kGrains * sizeof(DustParticle), copied);
    std::printf("gl  update / copy: %.2f\n", copied > 0.0 ? update / copied : 0.0);

    PrintDrawCosts(*render, f, "gl ");
    // The GL ES 3.0 path: the field on the device's CPU compute device,
    // drawn as a plain instanced draw of the instances it streams.
    std::unique_ptr<GlRenderDevice> es30 = GlRenderDevice::Create(GlDeviceOptions{.es30Only = true}, &error);
    if (es30) PrintDrawCosts(*es30, MakeField(es30->compute(), library), "es30");
  } else {
    std::printf("gl  skipped: %s\n", error.c_str());
  }

  CpuComputeDevice cpu;
  const Field f = MakeField(cpu, library);
  const double update = MedianMs(11, [&] { cpu.Dispatch(f.program, 1, f.groups); });
  std::printf("cpu dust update, %d grains: %.2f ms\n", kGrains, update);
  return 0;
}
