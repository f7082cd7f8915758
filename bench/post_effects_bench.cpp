// The GPU cost of the plank floor and of the full-screen effect chain on
// the headless context at 1280 x 720.
//
// Planks: a floor of 1000 boxes, each with its own colour, drawn as the
// scene renderer draws them (one instanced batch with a colour per
// instance) and, for comparison, as one draw per plank. The drawCalls
// counter is the device's own count for the frame.
//
// Chain: the shipped effects (FXAA with calculated luminance, then
// ScreenCol) over a rendered picture, as the camera's PostProcessingManager
// runs them each frame, against the plain copy an empty chain makes. The
// passes counter is the frame's full-screen passes; texturesMade counts
// the temporary textures a run made rather than took from the pool.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/data/effect_assets.h"
#include "gpu/fxaa_effect.h"
#include "gpu/post_processing_manager.h"
#include "gpu/screen_col.h"
#include "platform/core/random.h"
#include "platform/render/gl/gl_render_device.h"
#include "platform/render/graphics.h"
#include "platform/render/mesh_builder.h"
#include "platform/window/headless_gl_context.h"

namespace {

using namespace fc;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kPlanks = 1000;

struct Bench {
  std::unique_ptr<HeadlessGlContext> context;
  std::unique_ptr<GlRenderDevice> device;
  std::unique_ptr<Graphics> graphics;
  std::string error;
  FrameView view;
  MeshBatch floor;  // every plank in one batch
  std::vector<MeshBatch> perPlank;
  EffectRegistry effects;

  Bench() {
    context = HeadlessGlContext::Create(&error);
    if (!context) return;
    device = GlRenderDevice::Create(&error);
    if (!device) return;
    graphics = std::make_unique<Graphics>(*device);
    view.width = kWidth;
    view.height = kHeight;
    const Vec3 eye{0, 30, -10};
    view.view = Mat4::View(eye, Quat::Euler(70, 0, 0));
    view.projection = Mat4::Perspective(60.0f, static_cast<float>(kWidth) / kHeight, 0.3f, 200.0f);
    view.cameraPosition = eye;

    MeshId box = 0;
    for (const auto& [name, data] : BuiltInMeshes()) {
      if (name == "box") box = device->CreateMesh(data);
    }
    Random random(7);
    floor.mesh = box;
    floor.lit = true;
    for (int i = 0; i < kPlanks; ++i) {
      const Vec3 at{static_cast<float>(i % 40) - 20.0f, 0.0f, static_cast<float>(i / 40) * 1.0f};
      const MeshInstance plank{Mat4::TRS(at, Quat::Identity(), {0.95f, 0.1f, 0.95f}),
                               Rgba{0.5f + 0.2f * random.Value(), 0.35f, 0.2f, 1.0f}};
      floor.instances.push_back(plank);
      MeshBatch single = floor;
      single.instances = {plank};
      perPlank.push_back(std::move(single));
    }
    try {
      effects = LoadEffectAssets(FIRECREW_SOURCE_ASSETS);
    } catch (const std::exception& e) {
      error = e.what();
      device.reset();
    }
  }
};

Bench& Shared() {
  static Bench bench;
  return bench;
}

void DrawPlanks(benchmark::State& state, bool batched) {
  Bench& b = Shared();
  if (!b.device) {
    state.SkipWithError(b.error.c_str());
    return;
  }
  for (auto _ : state) {
    b.device->BeginFrame(b.view, 0);
    if (batched) {
      b.device->DrawMeshes(b.floor);
    } else {
      for (const MeshBatch& plank : b.perPlank) b.device->DrawMeshes(plank);
    }
    b.device->EndFrame();
    b.device->Finish();
  }
  state.counters["drawCalls"] = b.device->stats().drawCalls;
}

void BM_PlankFloorOneInstancedBatch(benchmark::State& state) { DrawPlanks(state, true); }
void BM_PlankFloorOneDrawPerPlank(benchmark::State& state) { DrawPlanks(state, false); }
BENCHMARK(BM_PlankFloorOneInstancedBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlankFloorOneDrawPerPlank)->Unit(benchmark::kMillisecond);

void RunChain(benchmark::State& state, std::vector<PostProcessingEffect*> chain) {
  Bench& b = Shared();
  if (!b.device) {
    state.SkipWithError(b.error.c_str());
    return;
  }
  PostProcessingManager manager;
  manager.effects = std::move(chain);
  const int madeBefore = b.graphics->pool().created();
  for (auto _ : state) {
    const RenderTexture rendered = b.graphics->GetTemporary({.width = kWidth, .height = kHeight});
    b.device->BeginFrame(b.view, rendered.id);
    b.device->DrawMeshes(b.floor);
    manager.OnRenderImage(*b.graphics, rendered, RenderTarget{0, kWidth, kHeight});
    b.graphics->ReleaseTemporary(rendered);
    b.device->RetargetFrame(0);
    b.device->EndFrame();
    b.graphics->EndFrame();
    b.device->Finish();
  }
  state.counters["passes"] = b.device->stats().fullScreenPasses;
  // Textures this run had to make (the rest came from the pool).
  state.counters["texturesMade"] = b.graphics->pool().created() - madeBefore;
}

void BM_ChainEmpty(benchmark::State& state) { RunChain(state, {}); }
void BM_ChainFxaaThenScreenCol(benchmark::State& state) {
  Bench& b = Shared();
  RunChain(state, {b.effects.Find("fxaa"), b.effects.Find("screen_col")});
}
void BM_ChainScreenCol(benchmark::State& state) { RunChain(state, {Shared().effects.Find("screen_col")}); }
void BM_ChainFxaa(benchmark::State& state) { RunChain(state, {Shared().effects.Find("fxaa")}); }
// The same FXAA with the luminance already in alpha (one pass) and with the
// short edge search, each on its own.
void BM_ChainFxaaVariant(benchmark::State& state) {
  FXAAEffect fxaa;
  fxaa.shader = Shared().effects.Find("fxaa") != nullptr ? Shared().effects.Find("fxaa")->shader : nullptr;
  fxaa.luminanceSource = state.range(0) == 0 ? FXAAEffect::LuminanceMode::Alpha : FXAAEffect::LuminanceMode::Calculate;
  fxaa.lowQuality = state.range(0) == 1;
  RunChain(state, {&fxaa});
}
BENCHMARK(BM_ChainEmpty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainScreenCol)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainFxaa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainFxaaVariant)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainFxaaThenScreenCol)->Unit(benchmark::kMillisecond);

}  // namespace
