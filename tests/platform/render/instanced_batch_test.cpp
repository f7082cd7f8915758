// Objects that share a mesh and a material that differs only in colour
// (a floor of planks, each with its own tinted material copy) are drawn in
// one instanced draw with a colour and a transform per instance; anything
// else that differs in the material (texture, lighting, transparency,
// tiling) or another mesh makes a batch of its own. On the GPU the one draw
// shows every plank in its own colour.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/gl_test_bed.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/null_render_device.h"
#include "platform/render/scene_renderer.h"

namespace fc {
namespace {

constexpr int kWidth = 128;
constexpr int kHeight = 64;

Rgba PlankColour(int i) {
  return Rgba{static_cast<float>(i % 10) / 10.0f, static_cast<float>(i % 7) / 7.0f, static_cast<float>(i % 13) / 13.0f,
              1.0f};
}

// A camera at the origin looking down +z, and planks: boxes in rows, each
// with its own copy of the plank material in its own colour.
struct PlankWorld {
  explicit PlankWorld(RenderDevice& device) : renderer(device, models, "/nonexistent/font.ttf") {
    scene.CreateObject("Camera").AddComponent<Camera>();
    renderer.AddPicture("grit", PixelImage{1, 1, {200, 200, 200, 255}});
  }
  MeshRenderer& AddPlank(int i, Vec3 at, Vec3 size = {0.9f, 0.2f, 3.0f}) {
    GameObject& plank = scene.CreateObject("Plank");
    plank.transform().setPosition(at);
    plank.transform().setLocalScale(size);
    MeshRenderer& look = plank.AddComponent<MeshRenderer>();
    look.mesh = "box";
    look.material.name = "plank";
    look.material.lit = false;
    look.material.color = PlankColour(i);
    return look;
  }

  Scene scene;
  ModelLibrary models;
  SceneRenderer renderer;
};

TEST(InstancedBatch, AThousandPlanksOfDifferentColoursAreOneDrawCall) {
  NullRenderDevice device;
  PlankWorld world(device);
  constexpr int kPlanks = 1000;
  for (int i = 0; i < kPlanks; ++i) {
    world.AddPlank(i, {static_cast<float>(i % 40) - 20.0f, -2.0f, 5.0f + static_cast<float>(i / 40) * 3.0f});
  }
  world.renderer.Render(world.scene, kWidth, kHeight);
  EXPECT_EQ(device.stats().drawCalls, 1);
  EXPECT_EQ(device.stats().meshInstances, kPlanks);
  const auto& meshes = device.lastFrame().meshes;
  ASSERT_EQ(meshes.size(), 1u);
  ASSERT_EQ(meshes[0].instances.size(), static_cast<size_t>(kPlanks));
  for (int i : {0, 1, 499, 999}) {
    const MeshInstance& instance = meshes[0].instances[static_cast<size_t>(i)];
    EXPECT_EQ(instance.color, PlankColour(i)) << "plank " << i << " keeps its own colour";
    const Vec3 centre = instance.model.TransformPoint({});
    EXPECT_FLOAT_EQ(centre.x, static_cast<float>(i % 40) - 20.0f) << "plank " << i << " keeps its own place";
    const Vec3 end = instance.model.TransformPoint({0.0f, 0.0f, 0.5f});
    EXPECT_FLOAT_EQ(end.z - centre.z, 1.5f) << "and its own size";
  }
}

TEST(InstancedBatch, APlankWhoseMaterialDiffersInMoreThanColourOrMeshGetsABatchOfItsOwn) {
  struct Case {
    const char* what;
    void (*change)(MeshRenderer&);
  };
  const Case cases[] = {
      {"a texture", [](MeshRenderer& r) { r.material.texture = "grit"; }},
      {"lit", [](MeshRenderer& r) { r.material.lit = true; }},
      {"transparent", [](MeshRenderer& r) { r.material.transparent = true; }},
      {"see-through colour", [](MeshRenderer& r) { r.material.color.a = 0.5f; }},
      {"tiled", [](MeshRenderer& r) { r.material.tiling = 4.0f; }},
      {"another mesh", [](MeshRenderer& r) { r.mesh = "sphere"; }},
  };
  for (const Case& c : cases) {
    NullRenderDevice device;
    PlankWorld world(device);
    for (int i = 0; i < 10; ++i) world.AddPlank(i, {static_cast<float>(i), 0.0f, 5.0f});
    c.change(world.AddPlank(10, {0.0f, 1.0f, 5.0f}));
    world.renderer.Render(world.scene, kWidth, kHeight);
    EXPECT_EQ(device.lastFrame().meshes.size(), 2u) << c.what;
    EXPECT_EQ(device.stats().meshInstances, 11) << c.what;
  }
}

class InstancedBatchGlTest : public testing::GlDeviceTest {};

TEST_F(InstancedBatchGlTest, TheOneDrawShowsEveryPlankInItsOwnColour) {
  PlankWorld world(device());
  const Rgba colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};
  constexpr float kDepth = 8.0f;
  for (int i = 0; i < 5; ++i) {
    world.AddPlank(i, {static_cast<float>(i - 2) * 1.5f, 0.0f, kDepth}, {1.0f, 1.0f, 0.2f}).material.color = colours[i];
  }
  world.renderer.Render(world.scene, kWidth, kHeight);
  EXPECT_EQ(device().stats().drawCalls, 1);
  const PixelImage picture = device().ReadPixels(0);

  const Camera defaults;
  FrameView view = View(kWidth, kHeight);
  view.projection = Mat4::Perspective(defaults.fieldOfView, static_cast<float>(kWidth) / kHeight, defaults.nearClip,
                                      defaults.farClip);
  for (int i = 0; i < 5; ++i) {
    const Vec2 at = PixelOf(view, {static_cast<float>(i - 2) * 1.5f, 0.0f, kDepth - 0.1f});
    EXPECT_TRUE(testing::ColorNear(ColorAt(picture, at), colours[i])) << "plank " << i;
  }
}

}  // namespace
}  // namespace fc
