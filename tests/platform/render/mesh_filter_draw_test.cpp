// The scene renderer draws each mesh filter's Mesh with its object's pose
// and material through one device mesh per Mesh: made once, rewritten only
// when the Mesh changed, and handed to a new Mesh once the old one is no
// longer drawn.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/font_atlas.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/model.h"
#include "platform/render/null_render_device.h"
#include "platform/render/scene_renderer.h"
#include "support/vec_matchers.h"

namespace fc {
namespace {

using testing::Vec3Near;

// The second corner lies at (size, 0, 0), which the tests read back from the device to tell whose
// contents it holds. Vertices go in before triangles, because a Mesh refuses indices past its
// vertices. Calling this again on the same Mesh counts as a change.
void MakeTriangle(Mesh& mesh, float size) {
  const std::array<Vec3, 3> corners = {Vec3{0, 0, 0}, Vec3{size, 0, 0}, Vec3{0, 0, size}};
  const std::array<std::uint32_t, 3> triangle = {0, 1, 2};
  mesh.Clear();
  mesh.SetVertices(corners);
  mesh.SetTriangles(triangle);
  mesh.RecalculateNormals();
}

// Runs the real scene renderer against a recording device. Tests add filters, render frames and
// then compare the device's counts of meshes made and rewritten with what the filters should have
// caused.
class MeshFilterDrawing : public ::testing::Test {
 protected:
  MeshFilterDrawing() : scene(3) {
    renderer = std::make_unique<SceneRenderer>(device, models, DefaultFontPath());
    Scene::BuildScope build(scene);
    GameObject& cameraObject = scene.CreateObject("Camera");
    // Ten up, ten back and pitched down 45 degrees, the camera looks straight at the origin,
    // around which the triangles lie.
    cameraObject.transform().setPosition({0, 10, -10});
    cameraObject.transform().setEulerAngles({45, 0, 0});
    cameraObject.AddComponent<Camera>();
    // Taken after the renderer is constructed, so that its own meshes are left out of
    // MeshesCreated. Ids count up from 1, so the first mesh made for a filter gets builtInMeshes +
    // 1.
    builtInMeshes = device.meshCount();
  }

  // The mesh may be null. The filter holds only a pointer, so the caller keeps the Mesh alive for
  // as long as the filter may be drawn.
  MeshFilter& AddFilter(Mesh* mesh, Vec3 at = {}) {
    Scene::BuildScope build(scene);
    GameObject& object = scene.CreateObject("tube");
    object.transform().setPosition(at);
    MeshFilter& filter = object.AddComponent<MeshFilter>();
    filter.mesh = mesh;
    return filter;
  }

  // The step comes first so that pending destructions have taken effect before drawing. The result
  // refers to the device's last frame: read it before rendering again.
  const NullRenderDevice::RecordedFrame& RenderFrame() {
    scene.Step(1.0f / 60.0f);
    renderer->Render(scene, 320, 180);
    return device.lastFrame();
  }

  // Device meshes made since the renderer's own built-in ones.
  int MeshesCreated() const { return device.meshCount() - builtInMeshes; }

  // The batch that draws device mesh id, or null.
  static const MeshBatch* BatchOf(const NullRenderDevice::RecordedFrame& frame, MeshId id) {
    for (const MeshBatch& batch : frame.meshes) {
      if (batch.mesh == id) return &batch;
    }
    return nullptr;
  }

  // The device and models are declared before the renderer built with them, so they are destroyed
  // after it.
  NullRenderDevice device;
  ModelLibrary models;
  std::unique_ptr<SceneRenderer> renderer;
  Scene scene;
  int builtInMeshes = 0;
};

TEST_F(MeshFilterDrawing, DrawsTheMeshWithItsObjectsPoseAndMaterial) {
  Mesh mesh;
  MakeTriangle(mesh, 2.0f);
  MeshFilter& filter = AddFilter(&mesh, {1, 2, 3});
  filter.material.color = Rgba{0.2f, 0.4f, 0.6f, 1.0f};
  filter.material.lit = false;
  const auto& frame = RenderFrame();
  ASSERT_EQ(MeshesCreated(), 1);
  // Exactly one mesh was made since the built-in ones, so the newest id equals the count.
  const MeshId id = static_cast<MeshId>(device.meshCount());
  const MeshBatch* batch = BatchOf(frame, id);
  ASSERT_NE(batch, nullptr);
  EXPECT_FALSE(batch->lit);
  EXPECT_EQ(batch->blend, BlendMode::Opaque);
  ASSERT_EQ(batch->instances.size(), 1u);
  EXPECT_EQ(batch->instances[0].color, filter.material.color);
  EXPECT_THAT(batch->instances[0].model.TransformPoint({0, 0, 0}), Vec3Near({1, 2, 3}));
  ASSERT_NE(device.mesh(id), nullptr);
  EXPECT_THAT(device.mesh(id)->vertices[1].position, Vec3Near({2, 0, 0}));

  filter.material.transparent = true;
  // The material is read anew each frame: the same device mesh now blends, with no change to the
  // Mesh itself.
  EXPECT_EQ(BatchOf(RenderFrame(), id)->blend, BlendMode::Alpha);
}

TEST_F(MeshFilterDrawing, NoMeshOrAnEmptyOneDrawsNothing) {
  Mesh empty;
  AddFilter(nullptr);
  AddFilter(&empty);
  const auto& frame = RenderFrame();
  EXPECT_EQ(MeshesCreated(), 0);
  EXPECT_EQ(device.meshUpdates(), 0);
  // Any batch present must use one of the renderer's own meshes, whose ids go up to builtInMeshes.
  for (const MeshBatch& batch : frame.meshes) EXPECT_LE(batch.mesh, static_cast<MeshId>(builtInMeshes));
}

TEST_F(MeshFilterDrawing, TheDeviceMeshIsMadeOnceAndRewrittenOnlyWhenTheMeshChanged) {
  Mesh mesh;
  MakeTriangle(mesh, 1.0f);
  AddFilter(&mesh);
  RenderFrame();
  RenderFrame();
  RenderFrame();
  EXPECT_EQ(MeshesCreated(), 1);
  EXPECT_EQ(device.meshUpdates(), 0) << "steady frames upload nothing";

  // Clearing, setting vertices and triangles and recalculating normals each raise the Mesh's
  // version, yet the next frame makes a single upload of the final state, and the frame after it
  // none.
  MakeTriangle(mesh, 5.0f);
  RenderFrame();
  RenderFrame();
  EXPECT_EQ(MeshesCreated(), 1) << "updated, not re-created";
  EXPECT_EQ(device.meshUpdates(), 1);
  EXPECT_THAT(device.mesh(static_cast<MeshId>(device.meshCount()))->vertices[1].position, Vec3Near({5, 0, 0}));
}

TEST_F(MeshFilterDrawing, AMeshNoLongerDrawnHandsItsDeviceMeshToTheNextOne) {
  // Three sessions in turn, each with its own tube mesh and filter.
  for (int session = 0; session < 3; ++session) {
    auto mesh = std::make_unique<Mesh>();
    MakeTriangle(*mesh, 1.0f + static_cast<float>(session));
    MeshFilter& filter = AddFilter(mesh.get());
    RenderFrame();
    RenderFrame();
    // The same id is expected in every session. The sizes differ, so leftover contents would show:
    // the last session must read x = 3.
    const MeshId id = static_cast<MeshId>(builtInMeshes + 1);
    ASSERT_NE(BatchOf(device.lastFrame(), id), nullptr) << "session " << session;
    EXPECT_THAT(device.mesh(id)->vertices[1].position, Vec3Near({1.0f + static_cast<float>(session), 0, 0}));
    // The order matters: the filter goes first, then a frame without it frees the device mesh for
    // reuse, and only then is the Mesh deleted, when nothing points at it any more.
    scene.Destroy(filter.gameObject());
    RenderFrame();  // the destruction takes effect, the mesh goes unused
    mesh.reset();
  }
  EXPECT_EQ(MeshesCreated(), 1);
}

TEST_F(MeshFilterDrawing, TwoMeshesDrawnAtOnceHaveADeviceMeshEach) {
  Mesh a;
  Mesh b;
  MakeTriangle(a, 1.0f);
  MakeTriangle(b, 2.0f);
  AddFilter(&a);
  MeshFilter& second = AddFilter(&b);
  RenderFrame();
  EXPECT_EQ(MeshesCreated(), 2);
  second.setEnabled(false);
  // This frame draws only a, which is what releases the device mesh of b. Filling it with c is
  // then the one update counted below.
  RenderFrame();
  Mesh c;
  MakeTriangle(c, 3.0f);
  second.mesh = &c;
  second.setEnabled(true);
  RenderFrame();
  EXPECT_EQ(MeshesCreated(), 2) << "the device mesh b left was reused for c";
  EXPECT_EQ(device.meshUpdates(), 1);
}

}  // namespace
}  // namespace fc
