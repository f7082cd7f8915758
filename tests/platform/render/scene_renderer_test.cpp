// What the scene renderer hands the device for a scene: batches of mesh
// instances grouped so the draw count stays flat as objects multiply,
// composite models expanded into posed, tinted parts with a shadow,
// particles in at most two batches (the alpha one sorted far to near),
// floor patches, ribbons, and nothing for what is switched off.

#include "platform/render/scene_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/particles/particle_fixture.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/font_atlas.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/null_render_device.h"

namespace fc {
namespace {

// Builds small scenes, renders them to a device that records instead of drawing, and checks the
// recorded batches. RenderWorld holds the device, models, renderer and scene; AddRenderer and
// AddFlame fill the scene, and RenderFrame advances it one step and returns what the device
// recorded. Tests then look for batches by blend, texture or colour. Those about messages render
// twice, because a problem that lasts should be logged only once.
constexpr int kWidth = 320;
constexpr int kHeight = 180;

// A camera looking down at the floor, a device that records and a model
// library with one figure: a tinted body and an untinted head.
struct RenderWorld {
  RenderWorld() : scene(3) {
    Model figure;
    // The trailing true marks the body as tinted. The head omits it and keeps its own colour
    // whatever the material says.
    figure.parts = {{"box", ModelJoint::Hips, {0.0f, 1.0f, 0.0f}, {}, {0.5f, 1.0f, 0.3f}, Rgba{1, 1, 1, 1}, true},
                    {"sphere", ModelJoint::Head, {0.0f, 1.7f, 0.0f}, {}, {0.3f, 0.3f, 0.3f}, Rgba{1, 0.8f, 0.6f, 1}}};
    figure.shadowRadius = 0.7f;
    models.Add("figure", figure);
    renderer = std::make_unique<SceneRenderer>(device, models, DefaultFontPath());

    Scene::BuildScope build(scene);
    GameObject& cameraObject = scene.CreateObject("Camera");
    // From 10 up and 10 back, a pitch of 45 degrees points straight at the origin, so objects
    // placed there are in view.
    cameraObject.transform().setPosition({0.0f, 10.0f, -10.0f});
    cameraObject.transform().setEulerAngles({45.0f, 0.0f, 0.0f});
    camera = &cameraObject.AddComponent<Camera>();
    camera->backgroundColor = Rgba{0.2f, 0.3f, 0.4f, 1.0f};
  }

  // The name may be a built-in mesh or a model in the library; both go through the same field. The
  // reference returned lets a test change the scale, texture or enabled state before the first
  // frame.
  MeshRenderer& AddRenderer(const std::string& mesh, Vec3 at, Rgba color = Rgba::White()) {
    Scene::BuildScope build(scene);
    GameObject& object = scene.CreateObject(mesh);
    object.transform().setPosition(at);
    MeshRenderer& added = object.AddComponent<MeshRenderer>();
    added.mesh = mesh;
    added.material.color = color;
    return added;
  }

  ParticleSystem& AddFlame(Vec3 at, ParticleBlend blend, ParticleAlignment alignment = ParticleAlignment::Camera) {
    Scene::BuildScope build(scene);
    GameObject& object = scene.CreateObject("flame");
    object.transform().setPosition(at);
    ParticleSystem& emitter = object.AddComponent<ParticleSystem>();
    testing::Quiet(emitter);
    // One burst of five at time zero. The particle counts expected below are multiples of this: 3
    // emitters give 15, 6 give 30.
    emitter.emission().bursts = {{0.0f, 5}};
    emitter.main().simulationSpace = SimulationSpace::World;
    emitter.shape().enabled = true;
    emitter.shape().shapeType = ShapeType::Sphere;
    emitter.shape().radius = 2.0f;
    emitter.renderer().blend = blend;
    emitter.renderer().alignment = alignment;
    return emitter;
  }

  // The scene must step before it is drawn, since that is when the emitters release their burst.
  // The result refers to the device's own record, so a test comparing two frames has to copy what
  // it needs before rendering again.
  const NullRenderDevice::RecordedFrame& RenderFrame() {
    scene.Step(1.0f / 60.0f);
    renderer->Render(scene, kWidth, kHeight);
    return device.lastFrame();
  }

  // Counts instances rather than batches, because objects that look alike may share one batch.
  int InstancesOf(const NullRenderDevice::RecordedFrame& frame, BlendMode blend) const {
    int count = 0;
    for (const MeshBatch& batch : frame.meshes)
      count += batch.blend == blend ? static_cast<int>(batch.instances.size()) : 0;
    return count;
  }

  // Members are destroyed in reverse order, so the scene goes first, then the renderer, and the
  // models and device it was built on last. Keep them declared before it.
  NullRenderDevice device;
  ModelLibrary models;
  std::unique_ptr<SceneRenderer> renderer;
  Scene scene;
  Camera* camera = nullptr;
};

// Inheriting the world gives each test a fresh one and lets it call the helpers directly.
class SceneRendererTest : public ::testing::Test, public RenderWorld {};

TEST_F(SceneRendererTest, TheDrawCountDoesNotGrowWithTheNumberOfObjects) {
  struct Case {
    int fires;
    int drawCalls = 0;
    int particles = 0;
  };
  Case cases[] = {{3}, {300}};
  // Taken by reference because the measured figures are written back into the array and compared
  // after the loop.
  for (Case& c : cases) {
    RenderWorld fixture;
    for (int i = 0; i < c.fires; ++i) {
      // Rows of 20, three units apart: fire 47 stands at x = 7 * 3 = 21 and z = 2 * 3 = 6. The 300
      // fires fill 15 rows.
      const Vec3 at{static_cast<float>(i % 20) * 3.0f, 0.0f, static_cast<float>(i / 20) * 3.0f};
      fixture.AddRenderer("box", at, Rgba{0.4f, 0.3f, 0.2f, 1.0f});
      // Alternating gives both blends even with three fires. With only one of them the two draw
      // counts would not be comparable.
      fixture.AddFlame(at, i % 2 == 0 ? ParticleBlend::Additive : ParticleBlend::Alpha);
      fixture.AddRenderer("figure", at + Vec3{1.0f, 0.0f, 0.0f});
    }
    const auto& frame = fixture.RenderFrame();
    c.drawCalls = fixture.device.stats().drawCalls;
    c.particles = fixture.device.stats().particles;
    EXPECT_EQ(frame.particles.size(), 2u) << c.fires << " fires: one alpha and one additive batch";
  }
  EXPECT_EQ(cases[0].drawCalls, cases[1].drawCalls);
  // Three emitters of five particles, all in view.
  EXPECT_EQ(cases[0].particles, 15);
  // The 300 fires reach beyond the view, whose particles are left out.
  EXPECT_GT(cases[1].particles, 15 * 20);
  // All 300 emitters together hold 300 * 5 = 1500, so staying below it proves that some were left
  // out.
  EXPECT_LT(cases[1].particles, 1500);
}

TEST_F(SceneRendererTest, AModelIsDrawnAsItsPosedPartsTintedWhereMarkedWithASoftShadowAtItsFeet) {
  AddRenderer("figure", {2.0f, 0.5f, 3.0f}, Rgba{0.2f, 0.4f, 1.0f, 1.0f});
  const auto& frame = RenderFrame();

  std::vector<Rgba> opaqueColours;
  for (const MeshBatch& batch : frame.meshes) {
    // The shadow is an alpha batch and would otherwise add a third colour.
    if (batch.blend != BlendMode::Opaque) continue;
    for (const MeshInstance& instance : batch.instances) opaqueColours.push_back(instance.color);
  }
  ASSERT_EQ(opaqueColours.size(), 2u);
  // The body's own colour is white, so multiplying by the material colour returns exactly that
  // colour and plain equality works.
  const bool tintedBody = std::any_of(opaqueColours.begin(), opaqueColours.end(),
                                      [](Rgba c) { return c.r == 0.2f && c.g == 0.4f && c.b == 1.0f; });
  const bool untintedHead = std::any_of(opaqueColours.begin(), opaqueColours.end(),
                                        [](Rgba c) { return c.r == 1.0f && c.g == 0.8f && c.b == 0.6f; });
  EXPECT_TRUE(tintedBody) << "the tinted body takes the material colour";
  EXPECT_TRUE(untintedHead) << "the head keeps its own colour";

  const MeshBatch* shadow = nullptr;
  for (const MeshBatch& batch : frame.meshes) {
    // Nothing labels a batch as a shadow, so it is recognised by its traits: blended, textured and
    // not writing depth. Another batch with the same traits in this scene would be mistaken for
    // it.
    if (batch.blend == BlendMode::Alpha && !batch.depthWrite && batch.texture != 0) shadow = &batch;
  }
  ASSERT_NE(shadow, nullptr);
  ASSERT_EQ(shadow->instances.size(), 1u);
  const Vec3 centre = shadow->instances[0].model.TransformPoint({});
  EXPECT_NEAR(centre.x, 2.0f, 1e-4f);
  EXPECT_NEAR(centre.z, 3.0f, 1e-4f);
  EXPECT_GT(centre.y, 0.5f) << "just above the surface it stands on";
  EXPECT_LT(centre.y, 0.6f);
  // The point lies half a unit from the centre in the disc's own space. For a shadow radius of 0.7
  // the matrix must scale by 1.4, which puts the rim at x = 2.7.
  const Vec3 rim = shadow->instances[0].model.TransformPoint({0.5f, 0.0f, 0.0f});
  EXPECT_NEAR(rim.x - centre.x, 0.7f, 1e-4f) << "the disc's radius is the model's shadow radius";
}

TEST_F(SceneRendererTest, SwitchedOffObjectsAndRenderersAreNotDrawn) {
  AddRenderer("box", {0.0f, 0.0f, 0.0f});
  // Two separate switches are covered: the component's own, and on the next line that of the whole
  // object.
  AddRenderer("box", {1.0f, 0.0f, 0.0f}).setEnabled(false);
  AddRenderer("box", {2.0f, 0.0f, 0.0f}).gameObject().SetActive(false);
  const auto& frame = RenderFrame();
  EXPECT_EQ(InstancesOf(frame, BlendMode::Opaque), 1);
}

TEST_F(SceneRendererTest, SeeThroughMaterialsAreBlendedAfterTheOpaqueOnes) {
  // Created before the opaque sphere, so creation order alone would give the wrong result. An
  // alpha below 1 in the colour is all that makes the material see-through.
  AddRenderer("box", {0.0f, 0.0f, 0.0f}, Rgba{1, 1, 1, 0.5f});
  AddRenderer("sphere", {1.0f, 0.0f, 0.0f});
  const auto& frame = RenderFrame();
  ASSERT_EQ(frame.meshes.size(), 2u);
  EXPECT_EQ(frame.meshes[0].blend, BlendMode::Opaque);
  EXPECT_EQ(frame.meshes[1].blend, BlendMode::Alpha);
  EXPECT_FALSE(frame.meshes[1].depthWrite);
}

TEST_F(SceneRendererTest, OpaqueBatchesGoSmallestFirstSoTheFloorIsDrawnAfterWhatStandsOnIt) {
  // Each batch is told by its colour. The floor is made first, as scenes
  // make theirs.
  const Rgba floorGrey{0.5f, 0.5f, 0.5f, 1};
  const Rgba seeThrough{1, 1, 1, 0.5f};
  const Rgba bigBlue{0, 0, 1, 1};
  const Rgba red{1, 0, 0, 1};
  const Rgba green{0, 1, 0, 1};
  AddRenderer("plane", {0.0f, 0.0f, 0.0f}, floorGrey).transform().setLocalScale({1600.0f, 1.0f, 1600.0f});
  AddRenderer("box", {0.0f, 0.0f, 0.0f}, seeThrough);  // blended: after every opaque batch
  // Made before the sphere and the cone but three times their scale, so it has to move behind them
  // in the opaque order.
  AddRenderer("cylinder", {3.0f, 0.0f, 0.0f}, bigBlue).transform().setLocalScale({3.0f, 3.0f, 3.0f});
  AddRenderer("sphere", {1.0f, 0.0f, 0.0f}, red);
  AddRenderer("cone", {2.0f, 0.0f, 0.0f}, green);
  const auto& frame = RenderFrame();

  std::vector<Rgba> order;
  for (const MeshBatch& batch : frame.meshes) {
    // Five different meshes cannot share a batch, so each colour stands for one whole batch.
    ASSERT_EQ(batch.instances.size(), 1u);
    order.push_back(batch.instances[0].color);
  }
  // Equal sizes keep the order they were made in.
  EXPECT_EQ(order, (std::vector<Rgba>{red, green, bigBlue, floorGrey, seeThrough}));
}

TEST_F(SceneRendererTest, AlphaParticlesAreSortedFarToNearAlongTheCameraView) {
  // The emitters are 4 apart in z, about 2.8 along the tilted view, while each spreads its
  // particles over a radius of 2. Their depth ranges can overlap, so ordering whole emitters would
  // not be enough.
  for (int i = 0; i < 6; ++i) AddFlame({0.0f, 0.0f, static_cast<float>(i) * 4.0f}, ParticleBlend::Alpha);
  const auto& frame = RenderFrame();
  ASSERT_EQ(frame.particles.size(), 1u);
  const auto& particles = frame.particles[0].particles;
  ASSERT_EQ(particles.size(), 30u);
  const Vec3 eye = camera->transform().position();
  const Vec3 forward = camera->transform().forward();
  for (size_t i = 1; i < particles.size(); ++i) {
    // Depth is measured along the view direction, not as distance from the eye. Equal depths may
    // come in either order.
    EXPECT_GE(Vec3::Dot(particles[i - 1].position - eye, forward), Vec3::Dot(particles[i].position - eye, forward))
        << "particle " << i;
  }
}

TEST_F(SceneRendererTest, ParticlesWhollyOutOfViewAreLeftOutOfTheFrame) {
  // The camera looks at the origin; x = 500 is far off its right side.
  AddFlame({0.0f, 0.0f, 0.0f}, ParticleBlend::Alpha);
  AddFlame({500.0f, 0.0f, 0.0f}, ParticleBlend::Alpha);
  // Floor-aligned particles are handed over as mesh instances, so this pair is checked in the
  // meshes and does not add to the particle batch.
  AddFlame({0.0f, 0.14f, 0.0f}, ParticleBlend::Alpha, ParticleAlignment::Floor);
  AddFlame({500.0f, 0.14f, 0.0f}, ParticleBlend::Alpha, ParticleAlignment::Floor);
  const auto& frame = RenderFrame();
  ASSERT_EQ(frame.particles.size(), 1u);
  EXPECT_EQ(frame.particles[0].particles.size(), 5u) << "the flame in view, not the one beyond the edge";
  for (const ParticleInstance& p : frame.particles[0].particles) EXPECT_LT(p.position.x, 100.0f);
  ASSERT_EQ(frame.meshes.size(), 1u);
  EXPECT_EQ(frame.meshes[0].instances.size(), 5u) << "floor patches too";
}

TEST_F(SceneRendererTest, FloorParticlesLieFlatAsSoftPatchesInsteadOfFacingTheCamera) {
  AddFlame({0.0f, 0.14f, 0.0f}, ParticleBlend::Alpha, ParticleAlignment::Floor);
  const auto& frame = RenderFrame();
  EXPECT_TRUE(frame.particles.empty());
  ASSERT_EQ(frame.meshes.size(), 1u);
  const MeshBatch& patches = frame.meshes[0];
  EXPECT_EQ(patches.instances.size(), 5u);
  EXPECT_FALSE(patches.depthWrite);
  for (const MeshInstance& patch : patches.instances) {
    // With the patch's up direction having no x or z part, its surface is level wherever the
    // camera looks from.
    const Vec3 up = patch.model.TransformDirection(Vec3::Up());
    EXPECT_NEAR(up.x, 0.0f, 1e-5f);
    EXPECT_NEAR(up.z, 0.0f, 1e-5f) << "flat on the x-z plane";
  }
}

TEST_F(SceneRendererTest, ALineRendererBecomesARibbonOfTwoTrianglesPerSegmentAsWideAsAsked) {
  Scene::BuildScope build(scene);
  LineRenderer& line = scene.CreateObject("line").AddComponent<LineRenderer>();
  // Three points make two segments, each of two triangles with three corners: 2 * 2 * 3 = 12
  // vertices.
  line.positions = {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 4.0f}};
  line.width = 0.5f;
  line.color = Rgba{0.1f, 0.5f, 1.0f, 1.0f};
  const auto& frame = RenderFrame();
  ASSERT_EQ(frame.lines.size(), 1u);
  const auto& triangles = frame.lines[0].triangles;
  ASSERT_EQ(triangles.size(), 12u);
  // The first two vertices lie on opposite edges of the ribbon, so their difference is its width.
  // This check depends on the order in which the vertices are emitted.
  const Vec3 across = triangles[1].position - triangles[0].position;
  EXPECT_NEAR(across.Length(), 0.5f, 1e-4f);
  EXPECT_NEAR(Vec3::Dot(across, {1.0f, 0.0f, 0.0f}), 0.0f, 1e-4f) << "the width is across the segment";
}

TEST_F(SceneRendererTest, TheFrameTakesTheCameraBackgroundAndSize) {
  RenderFrame();
  const FrameView& view = device.lastFrame().view;
  EXPECT_EQ(view.width, kWidth);
  EXPECT_EQ(view.height, kHeight);
  EXPECT_EQ(view.background, camera->backgroundColor);
  // A point straight ahead of the camera lands in the middle of the frame.
  const Vec3 ahead = camera->transform().position() + camera->transform().forward() * 5.0f;
  // The view is applied first and the projection second, so the product is written right to left.
  // A depth strictly between -1 and 1 means the point is between the near and far planes.
  const Vec3 ndc = (view.projection * view.view).ProjectPoint(ahead);
  EXPECT_NEAR(ndc.x, 0.0f, 1e-4f);
  EXPECT_NEAR(ndc.y, 0.0f, 1e-4f);
  EXPECT_GT(ndc.z, -1.0f);
  EXPECT_LT(ndc.z, 1.0f);
}

TEST_F(SceneRendererTest, AnUnknownMeshIsReportedOnceAndSkipped) {
  LogCapture log;
  AddRenderer("teapot", {});
  AddRenderer("box", {});
  RenderFrame();
  // The second frame meets the unknown name again, which is what puts the single message to the
  // test.
  const auto& frame = RenderFrame();
  EXPECT_EQ(InstancesOf(frame, BlendMode::Opaque), 1);
  EXPECT_EQ(log.Count("no mesh or model named \"teapot\""), 1u);
}

TEST_F(SceneRendererTest, WithNoCameraOnlyTheInterfaceIsDrawnAndThatIsSaidOnce) {
  camera->setEnabled(false);
  AddRenderer("box", {});
  LogCapture log;
  RenderFrame();
  const auto& frame = RenderFrame();
  EXPECT_TRUE(frame.meshes.empty());
  EXPECT_EQ(log.Count("no enabled camera"), 1u);
}

TEST_F(SceneRendererTest, AMaterialTextureNamesAnAddedPictureAndAnUnknownOneIsReportedOnce) {
  PixelImage checker;
  checker.width = 2;
  checker.height = 2;
  // Two by two pixels of four bytes each.
  checker.rgba.assign(16, 200);
  renderer->AddPicture("checker", checker);
  renderer->AddTiledPicture("pattern", checker);
  AddRenderer("box", {0.0f, 0.0f, 0.0f}).material.texture = "checker";
  MeshRenderer& floor = AddRenderer("plane", {0.0f, 0.0f, 0.0f});
  floor.material.texture = "pattern";
  floor.material.tiling = 200.0f;
  // The unknown picture falls back to no texture, so this box joins the plain one below in a batch
  // of two.
  AddRenderer("box", {2.0f, 0.0f, 0.0f}).material.texture = "missing";
  AddRenderer("box", {4.0f, 0.0f, 0.0f});
  LogCapture log;
  RenderFrame();
  const auto& frame = RenderFrame();
  ASSERT_EQ(frame.meshes.size(), 3u) << "textured and untextured boxes are two batches, the floor a third";
  size_t textured = 0;
  size_t plain = 0;
  for (const MeshBatch& batch : frame.meshes) {
    // Only the floor has this tiling, so it serves to pick out the floor's batch and keep it from
    // being counted with the boxes.
    if (batch.uvScale.x == 200.0f) {
      EXPECT_NE(batch.texture, 0u);
      EXPECT_EQ(batch.uvScale.y, 200.0f) << "the floor's pattern repeats 200 times each way";
      continue;
    }
    (batch.texture != 0 ? textured : plain) += batch.instances.size();
  }
  EXPECT_EQ(textured, 1u);
  EXPECT_EQ(plain, 2u) << "the unknown picture draws untextured";
  EXPECT_EQ(log.Count("no picture named \"missing\""), 1u);
}

TEST_F(SceneRendererTest, ParticlesShareABatchPerBlendAndSpriteWithAlphaBatchesDrawnFirst) {
  PixelImage tongue;
  tongue.width = 2;
  tongue.height = 2;
  tongue.rgba.assign(16, 255);
  renderer->AddPicture("tongue", tongue);
  for (int i = 0; i < 4; ++i) {
    // Every other flame uses the picture, so four flames make two alpha batches of 2 * 5 = 10
    // particles.
    AddFlame({static_cast<float>(i), 0.0f, 0.0f}, ParticleBlend::Alpha).renderer().sprite = i % 2 == 0 ? "tongue" : "";
  }
  AddFlame({0.0f, 0.0f, 5.0f}, ParticleBlend::Additive);
  const auto& frame = RenderFrame();
  ASSERT_EQ(frame.particles.size(), 3u);
  EXPECT_EQ(frame.particles[0].blend, BlendMode::Alpha);
  EXPECT_EQ(frame.particles[1].blend, BlendMode::Alpha);
  EXPECT_EQ(frame.particles[2].blend, BlendMode::Additive);
  // Which of the two alpha batches comes first is left open; they only have to differ in texture.
  EXPECT_NE(frame.particles[0].texture, frame.particles[1].texture);
  EXPECT_EQ(frame.particles[0].particles.size(), 10u);
  EXPECT_EQ(frame.particles[1].particles.size(), 10u);
}

// A figure with one leg, on an object whose parent plays a walk: the leg
// swings as the clip plays, and a "Spine" child's turn turns the body.
TEST_F(SceneRendererTest, ModelsArePosedByTheNearestAnimatorAndTheirAimJoints) {
  Model walker;
  walker.parts = {{"box", ModelJoint::LegLeft, {-0.1f, 0.1f, 0.0f}, {}, {0.1f, 0.1f, 0.1f}},
                  {"box", ModelJoint::Spine, {0.0f, 1.2f, 0.3f}, {}, {0.1f, 0.1f, 0.1f}}};
  // The renderer already exists at this point, so it has to look the model up in the library when
  // it draws rather than keep a list from its construction.
  models.Add("walker", walker);
  auto controller = std::make_shared<AnimatorController>();
  controller->states = {{"Walk", AnimationClip{"walk", 1.0f, true, PoseKind::Walk, {}}, 1.0f}};
  controller->defaultState = "Walk";
  GameObject* model = nullptr;
  {
    Scene::BuildScope build(scene);
    GameObject& root = scene.CreateObject("Walker");
    // The animator sits on the parent and the mesh renderer on the child, so the pose has to be
    // found by searching up the hierarchy.
    root.AddComponent<Animator>().controller = controller;
    model = &scene.CreateObject("Model", &root.transform());
    model->AddComponent<MeshRenderer>().mesh = "walker";
    // The renderer finds this child by its name and takes the upper body's turn from its rotation,
    // so renaming it would break the link.
    scene.CreateObject("Spine", &model->transform());
  }
  // Each call also advances the scene by one step. The centres are copied out because the next
  // frame replaces the record, and they follow the order of the model's parts: leg at 0, spine
  // part at 1.
  const auto partCentres = [&] {
    const auto& frame = RenderFrame();
    std::vector<Vec3> centres;
    for (const MeshBatch& batch : frame.meshes) {
      if (batch.blend != BlendMode::Opaque) continue;
      for (const MeshInstance& instance : batch.instances) centres.push_back(instance.model.TransformPoint({}));
    }
    return centres;
  };
  const std::vector<Vec3> first = partCentres();
  // These 14 steps and the one inside the next call put 15 / 60 = 0.25 seconds between the two
  // samples.
  for (int i = 0; i < 14; ++i) scene.Step(1.0f / 60.0f);
  const std::vector<Vec3> later = partCentres();
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(later.size(), 2u);
  EXPECT_GT((later[0] - first[0]).Length(), 0.02f) << "the foot moves with the walk";

  model->transform().Find("Spine")->setLocalRotation(Quat::Euler(0.0f, 90.0f, 0.0f));
  const std::vector<Vec3> turned = partCentres();
  // The spine part is 0.3 in front of the axis, so a full quarter turn moves it by about 0.3 in x.
  // The bound of 0.2 leaves room for what the walk itself adds.
  EXPECT_GT(turned[1].x - later[1].x, 0.2f) << "what was in front of the chest is now to its right";
}

}  // namespace
}  // namespace fc
