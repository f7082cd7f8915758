// What the scene renderer draws of an indirect mesh renderer: one indirect
// instanced draw a frame with the renderer's buffers and look, opaque ones
// among the opaque meshes and see-through ones after them, nothing while
// it is switched off, and nothing but one report for an unknown mesh.

#include "platform/render/indirect_mesh_renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/font_atlas.h"
#include "platform/render/model.h"
#include "platform/render/null_render_device.h"
#include "platform/render/scene_renderer.h"

namespace fc {
namespace {

struct IndirectWorld {
  IndirectWorld() : scene(3) {
    renderer = std::make_unique<SceneRenderer>(device, models, DefaultFontPath());
    ComputeDevice& compute = device.compute();
    positions = compute.CreateBuffer(4, 16);
    arguments = compute.CreateBuffer(1, 20, ComputeBufferKind::IndirectArguments);
    Scene::BuildScope build(scene);
    GameObject& cameraObject = scene.CreateObject("Camera");
    cameraObject.transform().setPosition({0.0f, 10.0f, -10.0f});
    cameraObject.transform().setEulerAngles({45.0f, 0.0f, 0.0f});
    cameraObject.AddComponent<Camera>();
    GameObject& field = scene.CreateObject("Field");
    drawn = &field.AddComponent<IndirectMeshRenderer>();
    drawn->mesh = "sphere";
    drawn->material.color = Rgba{0.5f, 0.4f, 0.3f, 1.0f};
    drawn->material.lit = false;
    drawn->arguments = arguments;
    drawn->instances = positions;
  }

  const NullRenderDevice::RecordedFrame& RenderFrame() {
    scene.Step(1.0f / 60.0f);
    renderer->Render(scene, 160, 90);
    return device.lastFrame();
  }

  NullRenderDevice device;
  ModelLibrary models;
  std::unique_ptr<SceneRenderer> renderer;
  ComputeBufferId positions = 0;
  ComputeBufferId arguments = 0;
  Scene scene;
  IndirectMeshRenderer* drawn = nullptr;
};

TEST(IndirectMeshRenderer, IsOneIndirectDrawAFrameWithItsBuffersAndLook) {
  IndirectWorld w;
  for (int frame = 0; frame < 3; ++frame) {
    const auto& recorded = w.RenderFrame();
    ASSERT_EQ(recorded.indirectMeshes.size(), 1u);
    const IndirectMeshBatch& batch = recorded.indirectMeshes[0];
    EXPECT_EQ(batch.arguments, w.arguments);
    EXPECT_EQ(batch.instances, w.positions);
    EXPECT_EQ(batch.argumentsOffset, 0);
    EXPECT_EQ(batch.color, (Rgba{0.5f, 0.4f, 0.3f, 1.0f}));
    EXPECT_FALSE(batch.lit);
    EXPECT_EQ(batch.blend, BlendMode::Opaque);
    EXPECT_TRUE(batch.depthWrite);
    ASSERT_NE(w.device.mesh(batch.mesh), nullptr);
  }
}

TEST(IndirectMeshRenderer, SeeThroughOnesBlendAndDrawWithoutDepthWrites) {
  IndirectWorld w;
  w.drawn->material.color.a = 0.5f;
  const auto& recorded = w.RenderFrame();
  ASSERT_EQ(recorded.indirectMeshes.size(), 1u);
  EXPECT_EQ(recorded.indirectMeshes[0].blend, BlendMode::Alpha);
  EXPECT_FALSE(recorded.indirectMeshes[0].depthWrite);
}

TEST(IndirectMeshRenderer, SwitchedOffOrWithAnUnknownMeshNothingIsDrawn) {
  IndirectWorld w;
  w.drawn->setEnabled(false);
  EXPECT_TRUE(w.RenderFrame().indirectMeshes.empty());
  w.drawn->setEnabled(true);
  w.drawn->mesh = "teapot";
  LogCapture log;
  EXPECT_TRUE(w.RenderFrame().indirectMeshes.empty());
  EXPECT_TRUE(w.RenderFrame().indirectMeshes.empty());
  EXPECT_EQ(log.Count("no mesh or model named \"teapot\""), 1u);
}

}  // namespace
}  // namespace fc
