// A ghost's cloud as the scene renderer draws it: one indirect instanced
// draw per ghost per frame, from the ghost's own argument and position
// buffers in its current colour, none once it is gone or when it has no
// cloud; on the GPU the cloud's particles land around the ghost.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ghost_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/gl_test_bed.h"
#include "platform/render/indirect_mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/null_render_device.h"
#include "platform/render/scene_renderer.h"

namespace fc {
namespace {

using testing::GhostTemplate;
using testing::kGhostFrame;
using testing::TestGhostSettings;

// A scene drawn through a render device whose compute device the ghosts
// use: the camera at the origin looking along +z, the character far off.
struct DrawnGhosts {
  DrawnGhosts(RenderDevice& renderDevice, bool withCompute = true)
      : device(renderDevice),
        compute(renderDevice.compute(), library),
        renderer(renderDevice, models, "/nonexistent/font.ttf") {
    if (withCompute) scene.Provide(compute);
    scene.CreateObject("Camera").AddComponent<Camera>().backgroundColor = Rgba::Black();
    scene.CreateObject("Player").transform().setPosition({0.0f, 0.0f, 200.0f});
    scene.FindObject("Player")->AddComponent<PlayerController>();
  }
  Ghost& PlaceGhost(Vec3 at, GhostSettings settings, Rgba colour) {
    GameObject& object = scene.Instantiate(GhostTemplate(settings, colour));
    object.transform().setPosition(at);
    return *object.GetComponent<Ghost>();
  }
  void Frames(int count, int size = 64) {
    for (int i = 0; i < count; ++i) {
      scene.Step(kGhostFrame);
      renderer.Render(scene, size, size);
      device.compute().EndFrame();
    }
  }

  RenderDevice& device;
  ComputeProgramLibrary library{testing::ShippedComputeProgramFolder()};
  ComputeContext compute;
  ModelLibrary models;
  SceneRenderer renderer;
  Scene scene{9};
};

GhostSettings StillGhost() {
  GhostSettings s = TestGhostSettings();
  s.moveSpeed = 0.0f;
  return s;
}

TEST(GhostDraw, EachGhostIsOneIndirectDrawOfItsOwnBuffersInItsColour) {
  NullRenderDevice device;
  DrawnGhosts world(device);
  Ghost& a = world.PlaceGhost({-1.0f, 0.0f, 6.0f}, StillGhost(), Rgba(0.2f, 0.9f, 0.3f));
  Ghost& b = world.PlaceGhost({1.0f, 0.0f, 6.0f}, StillGhost(), Rgba(0.9f, 0.2f, 0.3f, 0.5f));
  world.Frames(1);
  const std::vector<IndirectMeshBatch>& drawn = device.lastFrame().indirectMeshes;
  ASSERT_EQ(drawn.size(), 2u);
  for (const Ghost* ghost : {&a, &b}) {
    int found = 0;
    for (const IndirectMeshBatch& batch : drawn) {
      if (batch.arguments != ghost->argsBuffer) continue;
      ++found;
      EXPECT_EQ(batch.instances, ghost->positionBuffer);
      EXPECT_EQ(batch.argumentsOffset, 0);
      EXPECT_NE(batch.mesh, 0u);
      EXPECT_EQ(batch.color, ghost->materialInstance.color);
    }
    EXPECT_EQ(found, 1);
  }
  EXPECT_EQ(drawn[1].blend, BlendMode::Alpha) << "a see-through colour blends";
  world.Frames(10);
  EXPECT_EQ(device.lastFrame().indirectMeshes.size(), 2u) << "one each, every frame";
}

TEST(GhostDraw, TheDrawnColourFollowsTheAttackBlend) {
  NullRenderDevice device;
  DrawnGhosts world(device);
  world.scene.FindObject("Player")->transform().setPosition({0.0f, 0.0f, 6.2f});
  Ghost& ghost = world.PlaceGhost({0.0f, 0.0f, 6.0f}, TestGhostSettings(), Rgba(0.2f, 0.9f, 0.3f));
  world.Frames(20);
  ASSERT_TRUE(ghost.attacking);
  ASSERT_EQ(device.lastFrame().indirectMeshes.size(), 1u);
  const Rgba drawn = device.lastFrame().indirectMeshes[0].color;
  EXPECT_EQ(drawn, ghost.materialInstance.color);
  EXPECT_GT(drawn.r, 0.5f) << "turning red";
}

TEST(GhostDraw, NothingIsDrawnOnceTheGhostIsGoneOrWithoutACloud) {
  NullRenderDevice device;
  DrawnGhosts world(device);
  Ghost& ghost = world.PlaceGhost({0.0f, 0.0f, 6.0f}, StillGhost(), Rgba::White());
  world.Frames(2);
  ASSERT_EQ(device.lastFrame().indirectMeshes.size(), 1u);
  world.scene.Destroy(ghost.gameObject());
  world.Frames(1);
  EXPECT_TRUE(device.lastFrame().indirectMeshes.empty());

  NullRenderDevice other;
  DrawnGhosts withoutCompute(other, false);
  Ghost& plain = withoutCompute.PlaceGhost({0.0f, 0.0f, 6.0f}, StillGhost(), Rgba::White());
  withoutCompute.Frames(2);
  EXPECT_EQ(plain.cloudRenderer(), nullptr);
  EXPECT_TRUE(other.lastFrame().indirectMeshes.empty());
}

// On both of the GL device's paths: kernels and indirect draws on the GPU,
// or the C++ twins and plain instanced draws.
class GhostGlDraw : public testing::GlBothPathsTest {};
INSTANTIATE_TEST_SUITE_P(Paths, GhostGlDraw, ::testing::Bool(), testing::PathName);

// A grown ghost 6 ahead of the camera: its cloud's particles cover pixels
// around the middle of the picture in its colour, none further out than
// its largest orbit (1 unit, about 9 pixels at that distance) and a
// particle's size; the rest stays black.
TEST_P(GhostGlDraw, TheCloudIsDrawnAroundTheGhost) {
  DrawnGhosts world(device());
  GhostSettings settings = StillGhost();
  settings.numParticles = 400;
  settings.size = 0.25f;
  Ghost& ghost = world.PlaceGhost({0.0f, 0.0f, 6.0f}, settings, Rgba(0.0f, 1.0f, 0.0f));
  world.Frames(80);
  ASSERT_TRUE(ghost.hasCloud());
  const PixelImage picture = device().ReadPixels(0);
  int green = 0;
  int strays = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const Rgba c = picture.At(x, y);
      if (testing::ColorNear(c, Rgba::Black())) continue;
      const float fromMiddle = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f);
      if (fromMiddle > 13.0f) ++strays;
      if (c.g > 0.2f && c.r < 0.1f && c.b < 0.1f) ++green;
    }
  }
  EXPECT_GT(green, 40);
  EXPECT_EQ(strays, 0) << "pixels drawn far from the ghost";
}

}  // namespace
}  // namespace fc
