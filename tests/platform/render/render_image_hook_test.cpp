// Post-processing of the rendered picture: a camera whose object has a
// component that post-processes renders the scene into a temporary
// texture of the frame's size and hands it to that component with the
// frame's target; several such components are chained; the UI goes on the
// target after them; every temporary texture is given back each frame; a
// camera without one renders straight to the target as before.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/immediate_draw.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/null_render_device.h"
#include "platform/render/scene_renderer.h"

namespace fc {
namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 100;
constexpr RenderTargetId kScreen = 0;

// Copies its source to its destination and remembers what it was given.
class Copier : public Component {
 public:
  bool PostProcessesImage() const override { return true; }
  void OnRenderImage(Graphics& graphics, const RenderTexture& source, const RenderTarget& destination) override {
    sources.push_back(source);
    destinations.push_back(destination);
    if (takeScratch) graphics.GetTemporary(source.descriptor);  // and forgets to give it back
    graphics.Blit(source, destination);
  }
  std::vector<RenderTexture> sources;
  std::vector<RenderTarget> destinations;
  bool takeScratch = false;
};

// Counts the after-render drawing of the scene, which comes first.
class Marker : public Component {
 public:
  void OnRenderObject(ImmediateDraw& /*draw*/) override { ++renders; }
  int renders = 0;
};

struct HookWorld {
  HookWorld() : renderer(device, models, "/nonexistent/font.ttf") {
    cameraObject = &scene.CreateObject("Camera");
    cameraObject->AddComponent<Camera>();
    marker = &scene.CreateObject("Marker").AddComponent<Marker>();
    GameObject& box = scene.CreateObject("Box");
    box.AddComponent<MeshRenderer>().mesh = "box";
  }
  const NullRenderDevice::RecordedFrame& Render() {
    renderer.Render(scene, kWidth, kHeight, kScreen);
    return device.lastFrame();
  }

  Scene scene;
  NullRenderDevice device;
  ModelLibrary models;
  SceneRenderer renderer;
  GameObject* cameraObject = nullptr;
  Marker* marker = nullptr;
};

TEST(RenderImageHook, ACameraWithoutPostProcessingDrawsStraightToTheTarget) {
  HookWorld world;
  const auto& frame = world.Render();
  EXPECT_EQ(frame.target, kScreen);
  EXPECT_EQ(frame.finalTarget, kScreen);
  EXPECT_TRUE(frame.blits.empty());
  EXPECT_EQ(world.device.renderTargetsCreated(), 0) << "no temporary texture is made";
  EXPECT_EQ(world.renderer.graphics().pool().size(), 0);
}

TEST(RenderImageHook, TheSceneIsRenderedIntoATemporaryTextureAndHandedToTheComponent) {
  HookWorld world;
  Copier& copier = world.cameraObject->AddComponent<Copier>();
  const auto& frame = world.Render();

  ASSERT_EQ(copier.sources.size(), 1u);
  const RenderTexture& source = copier.sources[0];
  EXPECT_EQ(frame.target, source.id) << "the scene's batches went into the texture";
  EXPECT_FALSE(frame.meshes.empty());
  EXPECT_EQ(world.marker->renders, 1);
  EXPECT_EQ(source.descriptor, (RenderTextureDescriptor{.width = kWidth, .height = kHeight, .depthBufferBits = 24}));
  EXPECT_EQ(copier.destinations[0].id, kScreen);
  EXPECT_EQ(copier.destinations[0].width, kWidth);
  EXPECT_EQ(copier.destinations[0].height, kHeight);
  EXPECT_EQ(frame.finalTarget, kScreen) << "the UI is drawn on the frame's target";
  ASSERT_EQ(frame.blits.size(), 1u);
  EXPECT_EQ(frame.blits[0].pass.source, source.texture);
}

TEST(RenderImageHook, SeveralComponentsAreChainedInOrderTheLastWritingTheTarget) {
  HookWorld world;
  Copier& first = world.cameraObject->AddComponent<Copier>();
  Copier& second = world.cameraObject->AddComponent<Copier>();
  world.Render();
  ASSERT_EQ(first.destinations.size(), 1u);
  ASSERT_EQ(second.sources.size(), 1u);
  EXPECT_NE(first.destinations[0].id, kScreen);
  EXPECT_EQ(second.sources[0].id, first.destinations[0].id);
  EXPECT_EQ(second.destinations[0].id, kScreen);
}

TEST(RenderImageHook, AComponentSwitchedOffOrOnAnotherObjectIsNotCalled) {
  HookWorld world;
  Copier& off = world.cameraObject->AddComponent<Copier>();
  off.setEnabled(false);
  Copier& elsewhere = world.scene.CreateObject("Elsewhere").AddComponent<Copier>();
  const auto& frame = world.Render();
  EXPECT_TRUE(off.sources.empty());
  EXPECT_TRUE(elsewhere.sources.empty());
  EXPECT_EQ(frame.target, kScreen);
}

TEST(RenderImageHook, NoTemporaryTextureLivesIntoTheNextFrameAndThePoolStaysTheSame) {
  HookWorld world;
  world.cameraObject->AddComponent<Copier>();
  world.cameraObject->AddComponent<Copier>().takeScratch = true;
  LogCapture log;
  int poolSize = 0;
  for (int frame = 0; frame < 100; ++frame) {
    world.Render();
    EXPECT_EQ(world.renderer.graphics().pool().inUse(), 0) << "frame " << frame;
    if (frame == 0) poolSize = world.renderer.graphics().pool().size();
    EXPECT_EQ(world.renderer.graphics().pool().size(), poolSize) << "frame " << frame;
  }
  EXPECT_EQ(world.renderer.graphics().pool().created(), poolSize);
  EXPECT_EQ(log.Count("not given back"), 1u) << "the forgotten texture is reported once";
}

}  // namespace
}  // namespace fc
