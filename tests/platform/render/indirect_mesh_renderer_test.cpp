// The scene renderer draws each indirect mesh renderer of an active object
// with one indirect instanced draw of its mesh and buffers: opaque ones
// with the opaque meshes, see-through ones after the see-through meshes;
// one without both buffers, or of an unknown mesh, is not drawn, nor one
// that is disabled or on an inactive object.

#include "platform/render/indirect_mesh_renderer.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/null_render_device.h"
#include "platform/render/scene_renderer.h"

namespace fc {
namespace {

struct IndirectWorld {
  IndirectWorld() : renderer(device, models, "/nonexistent/font.ttf") {
    scene.CreateObject("Camera").AddComponent<Camera>();
    arguments = device.compute().CreateBuffer(1, 20, ComputeBufferKind::IndirectArguments);
    instances = device.compute().CreateBuffer(8, 16);
  }
  IndirectMeshRenderer& Add(const char* name, Rgba colour = Rgba::White()) {
    IndirectMeshRenderer& r = scene.CreateObject(name).AddComponent<IndirectMeshRenderer>();
    r.arguments = arguments;
    r.instances = instances;
    r.material.color = colour;
    return r;
  }
  const NullRenderDevice::RecordedFrame& Render() {
    renderer.Render(scene, 32, 32);
    return device.lastFrame();
  }

  NullRenderDevice device;
  ModelLibrary models;
  SceneRenderer renderer;
  Scene scene;
  ComputeBufferId arguments = 0;
  ComputeBufferId instances = 0;
};

TEST(IndirectMeshRenderer, EachDrawableRendererIsOneIndirectDraw) {
  IndirectWorld w;
  IndirectMeshRenderer& drawn = w.Add("drawn", Rgba(0.1f, 0.2f, 0.3f));
  drawn.argumentsOffset = 0;
  w.Add("no arguments").arguments = 0;
  w.Add("no instances").instances = 0;
  w.Add("unknown mesh").mesh = "teapot";
  w.Add("disabled").setEnabled(false);
  w.Add("inactive").gameObject().SetActive(false);
  const NullRenderDevice::RecordedFrame& frame = w.Render();
  ASSERT_EQ(frame.indirectMeshes.size(), 1u);
  const IndirectMeshBatch& batch = frame.indirectMeshes[0];
  EXPECT_EQ(batch.arguments, w.arguments);
  EXPECT_EQ(batch.instances, w.instances);
  EXPECT_NE(batch.mesh, 0u);
  EXPECT_EQ(batch.color, Rgba(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(batch.blend, BlendMode::Opaque);
  EXPECT_TRUE(batch.depthWrite);
  EXPECT_TRUE(batch.lit);
  EXPECT_TRUE(w.Render().indirectMeshes.size() == 1u) << "the next frame draws it again, once";
}

TEST(IndirectMeshRenderer, SeeThroughOnesBlendAndDoNotWriteDepth) {
  IndirectWorld w;
  w.Add("half", Rgba(1.0f, 1.0f, 1.0f, 0.5f));
  IndirectMeshRenderer& flagged = w.Add("flagged");
  flagged.material.transparent = true;
  flagged.material.lit = false;
  const NullRenderDevice::RecordedFrame& frame = w.Render();
  ASSERT_EQ(frame.indirectMeshes.size(), 2u);
  for (const IndirectMeshBatch& batch : frame.indirectMeshes) {
    EXPECT_EQ(batch.blend, BlendMode::Alpha);
    EXPECT_FALSE(batch.depthWrite);
  }
  EXPECT_FALSE(frame.indirectMeshes[1].lit);
}

}  // namespace
}  // namespace fc
