// The dust field as it is drawn: one indirect instanced draw a frame of
// the grain mesh at the positions the kernels wrote, with arguments for
// every index of the mesh once per grain; an unknown grain mesh is
// reported and the field, still simulated, is not drawn; and the draw goes
// with the field.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dust_fixture.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/font_atlas.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/model.h"
#include "platform/render/null_render_device.h"
#include "platform/render/scene_renderer.h"

namespace fc {
namespace {

// The nozzle scene with a dust field on the recording device's compute
// device, and a camera above it.
struct DrawnDust {
  explicit DrawnDust(const std::string& mesh = "plane") {
    nozzle.scene->Provide(context);
    nozzle.scene->AddSystem<testing::ComputeFrameEnd>(device.compute());
    renderer = std::make_unique<SceneRenderer>(device, models, DefaultFontPath());
    Scene::BuildScope build(*nozzle.scene);
    GameObject& camera = nozzle.scene->CreateObject("Camera");
    camera.transform().setPosition({0.0f, 12.0f, 0.0f});
    camera.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    camera.AddComponent<Camera>();
    GameObject& field = nozzle.scene->CreateObject("Dust");
    dust = &field.AddComponent<DustManager>(testing::SmallField(800));
    dust->mesh = mesh;
    dust->instancedMaterial.color = Rgba{0.6f, 0.55f, 0.5f, 1.0f};
  }

  const NullRenderDevice::RecordedFrame& Frame() {
    nozzle.Frames(1);
    renderer->Render(*nozzle.scene, 160, 90);
    return device.lastFrame();
  }

  NullRenderDevice device;
  ModelLibrary models;
  ComputeProgramLibrary library{testing::ShippedComputeProgramFolder()};
  ComputeContext context{device.compute(), library};
  std::unique_ptr<SceneRenderer> renderer;
  testing::NozzleScene nozzle;
  DustManager* dust = nullptr;
};

std::uint32_t PlaneIndices() {
  for (const auto& [name, data] : BuiltInMeshes()) {
    if (name == "plane") return static_cast<std::uint32_t>(data.indices.size());
  }
  return 0;
}

TEST(DustDraw, TheFieldIsOneIndirectDrawAFrameAtTheKernelsPositions) {
  DrawnDust w;
  for (int frame = 0; frame < 3; ++frame) {
    const auto& recorded = w.Frame();
    ASSERT_EQ(recorded.indirectMeshes.size(), 1u) << frame;
    const IndirectMeshBatch& batch = recorded.indirectMeshes[0];
    EXPECT_EQ(batch.arguments, w.dust->argsBuffer);
    EXPECT_EQ(batch.instances, w.dust->positionBuffer);
    EXPECT_EQ(batch.color, (Rgba{0.6f, 0.55f, 0.5f, 1.0f}));
  }
  const std::vector<IndexedIndirectArguments> arguments =
      testing::BufferElements<IndexedIndirectArguments>(w.device.compute(), w.dust->argsBuffer);
  ASSERT_EQ(arguments.size(), 1u);
  ASSERT_GT(PlaneIndices(), 0u);
  EXPECT_EQ(arguments[0].indexCount, PlaneIndices());
  EXPECT_EQ(arguments[0].instanceCount, 800u);
  EXPECT_EQ(arguments[0].firstIndex, 0u);
  EXPECT_EQ(arguments[0].baseVertex, 0u);
  EXPECT_EQ(arguments[0].firstInstance, 0u);
  EXPECT_EQ(w.device.compute().stats().dispatches, 1);
}

TEST(DustDraw, AnUnknownGrainMeshIsReportedAndTheFieldIsNotDrawn) {
  LogCapture log;
  DrawnDust w("teapot");
  EXPECT_TRUE(w.Frame().indirectMeshes.empty());
  EXPECT_TRUE(w.Frame().indirectMeshes.empty());
  EXPECT_EQ(log.Count("no built-in mesh named \"teapot\""), 1u);
  EXPECT_TRUE(w.dust->running()) << "the dust is still simulated and sucked";
}

TEST(DustDraw, TheDrawGoesWithTheField) {
  DrawnDust w;
  w.Frame();
  w.nozzle.scene->Destroy(*w.dust);
  EXPECT_TRUE(w.Frame().indirectMeshes.empty());
  EXPECT_TRUE(w.nozzle.scene->FindAll<IndirectMeshRenderer>().empty());
}

}  // namespace
}  // namespace fc
