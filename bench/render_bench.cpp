// Frame cost of the GL device on the headless context at 1280 x 720: a
// game-sized frame of 40 mesh batches (400 boxes), 20 000 particles in an
// alpha and an additive batch, and 300 UI quads in three texture runs.
// The frame is timed to the GPU's end; reading the picture back is timed
// on its own and with the frame. Every C++ allocation is counted, so the
// figures also show that a warm frame allocates nothing. An indirect draw
// of 10 000 boxes at places in a compute buffer is timed on each of the
// device's paths: GPU compute with glDrawElementsIndirect, and the GL ES
// 3.0 path that reads the CPU compute device's buffers and streams the
// instances into a plain instanced draw.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "platform/core/random.h"
#include "platform/render/gl/gl_render_device.h"
#include "platform/window/headless_gl_context.h"

namespace {

using fc::BlendMode;
using fc::ComputeBufferId;
using fc::ComputeBufferKind;
using fc::FrameView;
using fc::GlDeviceOptions;
using fc::GlRenderDevice;
using fc::HeadlessGlContext;
using fc::IndexedIndirectArguments;
using fc::IndirectMeshBatch;
using fc::Mat4;
using fc::MeshBatch;
using fc::MeshData;
using fc::MeshId;
using fc::ParticleBatch;
using fc::Quat;
using fc::Random;
using fc::Rgba;
using fc::TextureId;
using fc::UiBatch;
using fc::UiQuad;
using fc::Vec2;
using fc::Vec3;
using fc::Vec4;

// Which parts of the frame a run draws (the clear is always there).
enum Parts : int { kMeshPart = 1, kParticlePart = 2, kUiPart = 4, kWholeFrame = kMeshPart | kParticlePart | kUiPart };

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kMeshBatches = 40;
constexpr int kBoxesPerBatch = 10;
constexpr int kParticles = 20000;
constexpr int kUiQuads = 300;

MeshData Box() {
  MeshData box;
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    const Vec3 up = std::fabs(n.y) > 0.5f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    const Vec3 right = Vec3::Cross(up, -n);
    const auto base = static_cast<std::uint32_t>(box.vertices.size());
    for (const auto& [u, v] : {std::pair{-0.5f, 0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}}) {
      box.vertices.push_back({n * 0.5f + right * u + up * v, n, {u + 0.5f, 0.5f - v}});
    }
    box.indices.insert(box.indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
  }
  return box;
}

// The device and one frame's batches, made once for every benchmark.
struct RenderBench {
  std::unique_ptr<HeadlessGlContext> context;
  std::unique_ptr<GlRenderDevice> device;
  std::string error;
  FrameView view;
  std::vector<MeshBatch> meshes;
  ParticleBatch alphaParticles;
  ParticleBatch additiveParticles;
  UiBatch ui;

  RenderBench() {
    context = HeadlessGlContext::Create(&error);
    if (!context) return;
    device = GlRenderDevice::Create(&error);
    if (!device) return;

    view.width = kWidth;
    view.height = kHeight;
    const Vec3 eye{0, 12, -24};
    view.view = Mat4::View(eye, Quat::Euler(25, 0, 0));
    view.projection = Mat4::Perspective(60.0f, static_cast<float>(kWidth) / kHeight, 0.3f, 200.0f);
    view.cameraPosition = eye;
    view.background = Rgba{0.19f, 0.30f, 0.47f, 1.0f};

    Random random(7);
    const MeshId box = device->CreateMesh(Box());
    for (int b = 0; b < kMeshBatches; ++b) {
      MeshBatch batch{.mesh = box, .instances = {}};
      for (int i = 0; i < kBoxesPerBatch; ++i) {
        const Vec3 at{random.Range(-20, 20), random.Range(0, 2), random.Range(-5, 30)};
        batch.instances.push_back({Mat4::TRS(at, Quat::Euler(0, random.Range(0, 360), 0), Vec3::One() * 1.5f),
                                   Rgba{random.Value(), random.Value(), random.Value(), 1}});
      }
      meshes.push_back(std::move(batch));
    }
    alphaParticles.blend = BlendMode::Alpha;
    additiveParticles.blend = BlendMode::Additive;
    for (int i = 0; i < kParticles; ++i) {
      ParticleBatch& batch = i % 2 == 0 ? alphaParticles : additiveParticles;
      batch.particles.push_back({{random.Range(-15, 15), random.Range(0, 6), random.Range(0, 25)},
                                 random.Range(0.3f, 1.2f),
                                 Rgba{1, random.Value(), 0.2f, 0.5f},
                                 random.Range(0, 360)});
    }
    const std::vector<std::uint8_t> white(std::size_t{16} * 16 * 4, 255);
    const TextureId panel = device->CreateTexture(16, 16, white, true);
    const TextureId glyphs = device->CreateTexture(16, 16, white, true);
    for (int i = 0; i < kUiQuads; ++i) {
      UiQuad quad;
      quad.min = {random.Range(0, kWidth - 40), random.Range(0, kHeight - 40)};
      quad.max = quad.min + Vec2{random.Range(8, 40), random.Range(8, 40)};
      quad.color = Rgba{1, 1, 1, 0.8f};
      quad.texture = i < 20 ? 0 : (i < 60 ? panel : glyphs);
      ui.quads.push_back(quad);
    }
  }

  void DrawFrame(int parts = kWholeFrame) {
    device->BeginFrame(view, 0);
    if (parts & kMeshPart) {
      for (const MeshBatch& batch : meshes) device->DrawMeshes(batch);
    }
    if (parts & kParticlePart) {
      device->DrawParticles(alphaParticles);
      device->DrawParticles(additiveParticles);
    }
    if (parts & kUiPart) device->DrawUi(ui);
    device->EndFrame();
  }
};

RenderBench& Bench() {
  static RenderBench bench;
  return bench;
}

bool Ready(benchmark::State& state) {
  if (Bench().device) return true;
  state.SkipWithError(Bench().error.c_str());
  return false;
}

// The argument picks the parts: the whole frame, then each part alone
// (over the clear) to show where the time goes.
void BM_GlFrame(benchmark::State& state) {
  if (!Ready(state)) return;
  const int parts = static_cast<int>(state.range(0));
  // Two frames warm the stream buffers up to this frame's size.
  Bench().DrawFrame(parts);
  Bench().DrawFrame(parts);
  Bench().device->Finish();
  const long long allocationsBefore = fc::bench::AllocationCount();
  for (auto _ : state) {
    Bench().DrawFrame(parts);
    Bench().device->Finish();
  }
  state.counters["allocationsPerFrame"] =
      static_cast<double>(fc::bench::AllocationCount() - allocationsBefore) / static_cast<double>(state.iterations());
  state.SetLabel(parts == kWholeFrame     ? "whole frame"
                 : parts == kMeshPart     ? "400 boxes in 40 batches"
                 : parts == kParticlePart ? "20000 particles"
                                          : "300 UI quads");
  state.counters["drawCalls"] = Bench().device->stats().drawCalls;
}
BENCHMARK(BM_GlFrame)
    ->Arg(kWholeFrame)
    ->Arg(kMeshPart)
    ->Arg(kParticlePart)
    ->Arg(kUiPart)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_GlFrameWithReadPixels(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    Bench().DrawFrame();
    benchmark::DoNotOptimize(Bench().device->ReadPixels(0));
  }
}
BENCHMARK(BM_GlFrameWithReadPixels)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GlReadPixels(benchmark::State& state) {
  if (!Ready(state)) return;
  Bench().DrawFrame();
  Bench().device->Finish();
  for (auto _ : state) benchmark::DoNotOptimize(Bench().device->ReadPixels(0));
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(BM_GlReadPixels)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kIndirectInstances = 10000;

// 10 000 boxes in a 100 x 100 grid in front of the camera, drawn with one
// indirect batch; the argument picks the path (1: GL ES 3.0).
void BM_GlIndirectFrame(benchmark::State& state) {
  if (!Ready(state)) return;
  std::string error;
  auto device = GlRenderDevice::Create(GlDeviceOptions{.es30Only = state.range(0) != 0}, &error);
  if (!device) {
    state.SkipWithError(error.c_str());
    return;
  }
  fc::ComputeDevice& compute = device->compute();
  const MeshId box = device->CreateMesh(Box());
  std::vector<Vec4> places;
  for (int i = 0; i < kIndirectInstances; ++i) {
    places.push_back({static_cast<float>(i % 100) * 0.4f - 20.0f, 0.5f, static_cast<float>(i / 100) * 0.4f, 0.3f});
  }
  const ComputeBufferId instances = compute.CreateBuffer(kIndirectInstances, sizeof(Vec4));
  compute.SetBufferData<Vec4>(instances, places);
  const ComputeBufferId arguments =
      compute.CreateBuffer(1, sizeof(IndexedIndirectArguments), ComputeBufferKind::IndirectArguments);
  const std::vector<IndexedIndirectArguments> drawAll = {
      fc::IndirectArgumentsFor(Box(), static_cast<std::uint32_t>(kIndirectInstances))};
  compute.SetBufferData<IndexedIndirectArguments>(arguments, drawAll);
  IndirectMeshBatch batch;
  batch.mesh = box;
  batch.arguments = arguments;
  batch.instances = instances;
  batch.color = Rgba{0.6f, 0.55f, 0.5f, 1.0f};
  const FrameView& view = Bench().view;
  const auto frame = [&] {
    device->BeginFrame(view, 0);
    device->DrawMeshesIndirect(batch);
    device->EndFrame();
    compute.EndFrame();
    device->Finish();
  };
  frame();
  frame();
  const long long allocationsBefore = fc::bench::AllocationCount();
  for (auto _ : state) frame();
  state.counters["allocationsPerFrame"] =
      static_cast<double>(fc::bench::AllocationCount() - allocationsBefore) / static_cast<double>(state.iterations());
  state.counters["drawCalls"] = device->stats().drawCalls;
  state.SetLabel(device->computesOnGpu() ? "GPU compute, indirect draw" : "GL ES 3.0: CPU compute, instanced draw");
}
BENCHMARK(BM_GlIndirectFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
