// Components' drawing after the scene: the scene renderer runs every active,
// enabled component's OnRenderObject once per render of a camera (on the
// null device too, which records the result), meshes a hook submits are
// drawn with the next frame, the pixel matrix puts the origin at the bottom
// left, and debug lines last as long as they were asked to.

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/debug_lines.h"
#include "platform/render/immediate_draw.h"
#include "platform/render/model.h"
#include "platform/render/null_render_device.h"
#include "platform/render/scene_renderer.h"

namespace fc {
namespace {

// Drives after-scene drawing through three stages: a component hook run by the scene renderer onto
// a recording device, the immediate-mode recorder used by itself, and the debug line store.
// HookWorld joins the first stage together: Render hands its scene to the renderer, Scribbler's
// hook records into the ImmediateDraw it is given, and the tests read the result back from the
// device's last frame. The recorder and line lifetime tests need no device; the final test returns
// to HookWorld to see a stored line become triangles.
constexpr int kWidth = 200;
constexpr int kHeight = 100;

// Draws one pixel-space triangle per render and, when asked, submits a box.
class Scribbler : public Component {
 public:
  void OnRenderObject(ImmediateDraw& draw) override {
    ++renders;
    draw.LoadPixelMatrix();
    draw.Begin();
    draw.Color(Rgba::Black());
    draw.Vertex3(0, 0, 0);
    draw.Vertex3(10, 0, 0);
    draw.Vertex3(0, 10, 0);
    draw.End();
    // Sent after End, so the box is no part of the triangle run; it shows up among a later frame's
    // meshes instead.
    if (submitBox) draw.DrawMesh("box", {1, 2, 3}, Quat::Identity(), Material{}, 0);
  }
  int renders = 0;
  bool submitBox = false;
};

struct HookWorld {
  HookWorld() : renderer(device, models, "/nonexistent/font.ttf") {
    scene.CreateObject("Camera").AddComponent<Camera>();
    scribbler = &scene.CreateObject("Scribbler").AddComponent<Scribbler>();
  }
  void Render() { renderer.Render(scene, kWidth, kHeight); }
  const NullRenderDevice::RecordedFrame& frame() const { return device.lastFrame(); }

  // The renderer is built from device and models, so both must stay declared above it. The
  // scribbler pointer refers to a component of an object in the scene and is good only while that
  // object lives.
  Scene scene;
  NullRenderDevice device;
  ModelLibrary models;
  SceneRenderer renderer;
  Scribbler* scribbler = nullptr;
};

TEST(AfterRenderHook, RunsOncePerRenderAndTheNullDeviceRecordsItsTriangles) {
  HookWorld world;
  world.Render();
  world.Render();
  EXPECT_EQ(world.scribbler->renders, 2);
  // The hook ran twice, yet one batch is found, because lastFrame holds the second render alone.
  ASSERT_EQ(world.frame().immediate.size(), 1u);
  ASSERT_EQ(world.frame().immediate[0].commands.size(), 1u);
  EXPECT_EQ(world.frame().immediate[0].commands[0].vertices.size(), 3u);
  EXPECT_EQ(world.device.stats().drawCalls, 1);
}

TEST(AfterRenderHook, SkipsDisabledAndInactiveComponentsAndScenesWithoutACamera) {
  HookWorld world;
  // Each switch is turned back on before the next is thrown, so a single cause is at work in each
  // render. The counter is not reset in between, so the final zero covers all three.
  world.scribbler->setEnabled(false);
  world.Render();
  world.scribbler->setEnabled(true);
  world.scribbler->gameObject().SetActive(false);
  world.Render();
  EXPECT_EQ(world.scribbler->renders, 0);
  world.scribbler->gameObject().SetActive(true);
  world.scene.FindObject("Camera")->SetActive(false);
  world.Render();
  EXPECT_EQ(world.scribbler->renders, 0);
}

TEST(AfterRenderHook, ASubmittedMeshIsDrawnWithTheNextFrame) {
  HookWorld world;
  world.scribbler->submitBox = true;
  world.Render();
  EXPECT_TRUE(world.frame().meshes.empty());
  // Cleared before the second render so that its hook queues nothing, which is what lets the third
  // frame come out empty.
  world.scribbler->submitBox = false;
  world.Render();
  ASSERT_EQ(world.frame().meshes.size(), 1u);
  ASSERT_EQ(world.frame().meshes[0].instances.size(), 1u);
  EXPECT_EQ(world.frame().meshes[0].instances[0].model.TransformPoint({0, 0, 0}), (Vec3{1, 2, 3}));
  world.Render();
  EXPECT_TRUE(world.frame().meshes.empty());
}

TEST(ImmediateDrawing, ThePixelMatrixMapsTheBottomLeftAndTopRightCorners) {
  ImmediateDraw draw(kWidth, kHeight);
  draw.PushMatrix();
  draw.LoadPixelMatrix();
  // With a 200 by 100 target, x maps to 2x/200 - 1 and y to 2y/100 - 1, so (200, 100) lands on (1,
  // 1).
  EXPECT_EQ(draw.matrix().TransformPoint({0, 0, 0}), (Vec3{-1, -1, 0}));
  EXPECT_EQ(draw.matrix().TransformPoint({kWidth, kHeight, 0}), (Vec3{1, 1, 0}));
  draw.PopMatrix();
  EXPECT_EQ(draw.matrix().TransformPoint({5, 5, 0}), (Vec3{5, 5, 0}));
}

TEST(ImmediateDrawing, RunsKeepTheirMatrixAndBlendAndDropAPartialTriangle) {
  ImmediateDraw draw(kWidth, kHeight);
  Material seeThrough;
  seeThrough.transparent = true;
  draw.SetPass(seeThrough);
  draw.LoadPixelMatrix();
  draw.Begin();
  // Five vertices make one whole triangle from 0, 1 and 2; vertices 3 and 4 are dropped, leaving
  // three in the command.
  for (int i = 0; i < 5; ++i) draw.Vertex3(static_cast<float>(i), 0, 0);
  draw.End();
  draw.Clear(true, false, Rgba::White());
  draw.Vertex3(1, 1, 1);  // outside Begin / End: ignored
  const ImmediateBatch& batch = draw.batch();
  ASSERT_EQ(batch.commands.size(), 2u);
  EXPECT_EQ(batch.commands[0].vertices.size(), 3u);
  EXPECT_EQ(batch.commands[0].blend, BlendMode::Alpha);
  EXPECT_EQ(batch.commands[0].matrix.TransformPoint({0, 0, 0}), (Vec3{-1, -1, 0}));
  EXPECT_EQ(batch.commands[1].kind, ImmediateCommand::Kind::Clear);
  EXPECT_FALSE(batch.commands[1].clearColor);
  // Two commands but one draw call, as the clear is not counted.
  EXPECT_EQ(ImmediateDrawCalls(batch), 1);
}

TEST(DebugLineLife, AZeroSecondLineLastsUntilTheNextFrameAndATimedOneItsTime) {
  Scene scene;
  DebugLines& lines = scene.AddSystem<DebugLines>();
  // Puts the clock at 0.1 first, so the timed line runs out at 0.35, clear of the steps at 0.3 and
  // 0.4 where rounding could tip the result.
  scene.Step(0.1f);
  lines.DrawLine({0, 0, 0}, {1, 0, 0}, Rgba::White());
  lines.DrawLine({0, 0, 0}, {0, 1, 0}, Rgba::White(), 0.25f);
  EXPECT_EQ(lines.lines().size(), 2u);
  scene.Step(0.1f);  // t = 0.2
  EXPECT_EQ(lines.lines().size(), 1u);
  scene.Step(0.1f);  // t = 0.3: drawn at 0.1 for 0.25 s
  EXPECT_EQ(lines.lines().size(), 1u);
  scene.Step(0.1f);  // t = 0.4
  EXPECT_TRUE(lines.lines().empty());
}

TEST(DebugLineLife, TheRendererDrawsThemAsRibbons) {
  HookWorld world;
  DebugLines& lines = world.scene.AddSystem<DebugLines>();
  world.scene.FindObject("Camera")->transform().setPosition({0, 0, -10});
  // Drawn without a duration, so the scene must not be stepped before Render or the line would
  // already be gone.
  lines.DrawLine({0, 0, 0}, {1, 0, 0}, Rgba{1, 0, 0, 1});
  world.Render();
  ASSERT_EQ(world.frame().lines.size(), 1u);
  EXPECT_EQ(world.frame().lines[0].triangles.size(), 6u);
}

}  // namespace
}  // namespace fc
