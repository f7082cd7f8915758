// How a cloth is drawn: the two-sheet mesh built from its nodes, the scene
// renderer rewriting one device mesh per cloth each frame, and on the GL
// device both sides of the cloth lit by their own normals.

#include "platform/render/cloth_mesh.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/near.h"
#include "platform/core/scene.h"
#include "platform/physics/cloth.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/cloth_renderer.h"
#include "platform/render/font_atlas.h"
#include "platform/render/gl_test_bed.h"
#include "platform/render/model.h"
#include "platform/render/null_render_device.h"
#include "platform/render/scene_renderer.h"

namespace fc {
namespace {

using fc::testing::Near;

// Tests cloth drawing at three depths: the mesh built directly from nodes, the batches and meshes
// a recording device receives, and pixels from a GL device. Grid and AddCloth supply the cloths,
// and ClothDrawing adds a camera and renderer whose Frame steps the scene before drawing it. Nodes
// are numbered row by row, so a node's index is row * columns + column, and the back sheet's
// vertices follow the front's in the same order.
ClothSettings Grid(int columns, int rows) {
  ClothSettings s;
  s.columns = columns;
  s.rows = rows;
  s.size = {2.0f, 1.0f};
  return s;
}

Cloth& AddCloth(Scene& scene, const ClothSettings& settings, Vec3 at, Quat rotation = Quat::Identity()) {
  // The scope stays open until the function returns, so the settings, assigned after AddComponent,
  // are in place before it closes.
  Scene::BuildScope build(scene);
  GameObject& object = scene.CreateObject("Cloth");
  object.transform().setPosition(at);
  object.transform().setRotation(rotation);
  Cloth& cloth = object.AddComponent<Cloth>();
  cloth.settings = settings;
  return cloth;
}

TEST(ClothMeshTest, EachNodeGivesAVertexOnEachSheetAHairApartWithOppositeNormals) {
  Scene scene;
  const Cloth& cloth = AddCloth(scene, Grid(3, 2), {0, 5, 0});
  MeshData mesh;
  BuildClothMesh(cloth, mesh, 0.01f);
  // Three columns by two rows give six nodes and so twelve vertices, with the back of node i at i
  // + 6. The gap of 0.01 is split evenly, 0.005 to each side of the node.
  ASSERT_EQ(mesh.vertices.size(), 12u);
  for (int i = 0; i < 6; ++i) {
    const MeshVertex& front = mesh.vertices[static_cast<size_t>(i)];
    const MeshVertex& back = mesh.vertices[static_cast<size_t>(i + 6)];
    EXPECT_TRUE(Near(front.normal, {0, 0, 1})) << "across x down is the object's forward, node " << i;
    EXPECT_TRUE(Near(back.normal, {0, 0, -1})) << i;
    EXPECT_TRUE(Near(front.position, cloth.NodePosition(i) + Vec3{0, 0, 0.005f})) << i;
    EXPECT_TRUE(Near(back.position, cloth.NodePosition(i) - Vec3{0, 0, 0.005f})) << i;
    EXPECT_EQ(front.uv.x, back.uv.x);
    EXPECT_EQ(front.uv.y, back.uv.y);
  }
  // Vertex 2 ends the first row and vertex 3 starts the second, so the pair pins u to the columns
  // and v to the rows.
  EXPECT_EQ(mesh.vertices[2].uv.x, 1.0f);
  EXPECT_EQ(mesh.vertices[2].uv.y, 0.0f);
  EXPECT_EQ(mesh.vertices[3].uv.x, 0.0f);
  EXPECT_EQ(mesh.vertices[3].uv.y, 1.0f);
}

TEST(ClothMeshTest, EverySheetsTrianglesWindTowardsItsOwnNormal) {
  Scene scene;
  // Turned about two axes, so that normals or winding fixed to the world axes would fail.
  const Cloth& cloth = AddCloth(scene, Grid(4, 3), {1, 2, 3}, Quat::Euler(20, 40, 0));
  MeshData mesh;
  BuildClothMesh(cloth, mesh);
  ASSERT_EQ(mesh.indices.size(), 2u * 3u * 2u * 6u) << "two triangles per square per sheet";
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    const MeshVertex& a = mesh.vertices[mesh.indices[t]];
    const MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
    const MeshVertex& c = mesh.vertices[mesh.indices[t + 2]];
    // The cross product of two edges points the way the triangle winds; a triangle wound backwards
    // would give the negated normal and fail.
    const Vec3 facing = Vec3::Cross(b.position - a.position, c.position - a.position).Normalized();
    EXPECT_TRUE(Near(facing, a.normal, 1e-3f)) << "triangle " << t / 3;
  }
}

TEST(ClothMeshTest, NormalsFollowTheBentCloth) {
  Scene scene;
  scene.AddSystem<PhysicsWorld>();
  Cloth& cloth = AddCloth(scene, Grid(6, 6), {0, 5, 0});
  cloth.externalAcceleration = {0, 0, -12};
  for (int i = 0; i < 100; ++i) scene.Step(0.02f);
  MeshData mesh;
  BuildClothMesh(cloth, mesh);
  // Blown back along -z, the cloth slopes down and back: its front normal
  // turns from +z down towards -y, and each normal is square to the grid.
  const MeshVertex& middle = mesh.vertices[3 * 6 + 3];
  EXPECT_LT(middle.normal.y, -0.3f);
  EXPECT_GT(middle.normal.z, 0.3f);
  // Nodes 27 and 15 lie one row below and one row above the middle node, 21. A normal taken from
  // the neighbours on both sides is square to this line even where the cloth curves.
  const Vec3 down = cloth.NodePosition(4 * 6 + 3) - cloth.NodePosition(2 * 6 + 3);
  EXPECT_NEAR(Vec3::Dot(middle.normal, down.Normalized()), 0.0f, 1e-4f);
  EXPECT_NEAR(middle.normal.Length(), 1.0f, 1e-5f);
  const Vec3 across = cloth.NodePosition(3 * 6 + 4) - cloth.NodePosition(3 * 6 + 2);
  EXPECT_NEAR(Vec3::Dot(middle.normal, across.Normalized()), 0.0f, 1e-4f);
}

// A recording device, a camera and a scene renderer.
struct ClothDrawing {
  // Physics is added before any cloth exists, and the camera stands six units back along z at the
  // height where the tests place their cloths.
  ClothDrawing() : renderer(device, models, DefaultFontPath()) {
    scene.AddSystem<PhysicsWorld>();
    Scene::BuildScope build(scene);
    GameObject& camera = scene.CreateObject("Camera");
    camera.transform().setPosition({0, 5, -6});
    camera.AddComponent<Camera>();
  }

  // The colour doubles as the cloth's tag for BatchOf, so cloths alive together need different
  // ones.
  ClothRenderer& AddDrawnCloth(Vec3 at, Rgba color) {
    Cloth& cloth = AddCloth(scene, Grid(5, 5), at);
    auto& drawn = cloth.gameObject().AddComponent<ClothRenderer>();
    drawn.material.color = color;
    return drawn;
  }

  const NullRenderDevice::RecordedFrame& Frame() {
    // Stepping comes before rendering, so the nodes a test reads after Frame returns are the ones
    // the mesh was made from.
    scene.Step(0.02f);
    renderer.Render(scene, 320, 180);
    return device.lastFrame();
  }

  // The batch whose instances have this colour.
  const MeshBatch* BatchOf(const NullRenderDevice::RecordedFrame& frame, Rgba color) const {
    for (const MeshBatch& batch : frame.meshes) {
      // Only the first instance is looked at, and empty batches are skipped before it is read.
      if (!batch.instances.empty() && batch.instances[0].color == color) return &batch;
    }
    return nullptr;
  }

  // Order matters: the renderer is constructed from device and models, and the scene, declared
  // last, is destroyed first.
  NullRenderDevice device;
  ModelLibrary models;
  SceneRenderer renderer;
  Scene scene;
};

TEST(ClothDrawingTest, TheRendererRewritesOneMeshPerClothFromItsNodesEveryFrame) {
  ClothDrawing d;
  const Rgba red{1, 0, 0, 1};
  const Rgba blue{0, 0, 1, 1};
  ClothRenderer& first = d.AddDrawnCloth({0, 5, 0}, red);
  d.AddDrawnCloth({3, 5, 0}, blue);
  const Cloth& cloth = *first.gameObject().GetComponent<Cloth>();
  // The local reference is const, so the push is set through a fresh lookup. It keeps the nodes
  // moving, so that a mesh left unwritten would fall behind them.
  cloth.gameObject().GetComponent<Cloth>()->externalAcceleration = {0, 0, 5};

  d.Frame();
  // Counted once both cloths have been drawn, so the five later frames must add nothing.
  const int meshesAfterFirstFrame = d.device.meshCount();
  for (int frame = 0; frame < 5; ++frame) {
    const NullRenderDevice::RecordedFrame& recorded = d.Frame();
    const MeshBatch* batch = d.BatchOf(recorded, red);
    ASSERT_NE(batch, nullptr);
    ASSERT_EQ(batch->instances.size(), 1u);
    EXPECT_EQ(batch->instances[0].model.m, Mat4::Identity().m) << "vertices are in world space";
    ASSERT_NE(d.BatchOf(recorded, blue), nullptr);
    EXPECT_NE(d.BatchOf(recorded, blue)->mesh, batch->mesh);
    const MeshData* mesh = d.device.mesh(batch->mesh);
    ASSERT_NE(mesh, nullptr);
    // 25 nodes on two sheets make 50 vertices; the loop below checks the front sheet, indices 0 to
    // 24.
    ASSERT_EQ(mesh->vertices.size(), 50u);
    for (int i = 0; i < 25; ++i) {
      const Vec3 node = cloth.NodePosition(i);
      // A vertex lies half the gap from its node, so a limit of the whole gap leaves room for
      // rounding.
      ASSERT_LT(Vec3::Distance(mesh->vertices[static_cast<size_t>(i)].position, node), kClothSheetGap)
          << "frame " << frame << " node " << i;
    }
  }
  EXPECT_EQ(d.device.meshCount(), meshesAfterFirstFrame) << "meshes are rewritten, not made anew";
}

TEST(ClothDrawingTest, ANewClothAfterAnotherWasDestroyedReusesItsMeshAndAClothlessRendererDrawsNothing) {
  ClothDrawing d;
  const Rgba red{1, 0, 0, 1};
  ClothRenderer& first = d.AddDrawnCloth({0, 5, 0}, red);
  d.Frame();
  const int meshes = d.device.meshCount();
  d.scene.Destroy(first.gameObject());
  // Frame steps the scene after the Destroy call and before it draws.
  EXPECT_EQ(d.BatchOf(d.Frame(), red), nullptr);

  ClothRenderer& second = d.AddDrawnCloth({0, 5, 0}, red);
  EXPECT_NE(d.BatchOf(d.Frame(), red), nullptr);
  // Equal to the count before the first cloth was destroyed: a mesh made anew for the second would
  // raise it by one.
  EXPECT_EQ(d.device.meshCount(), meshes);

  // Switches off the Cloth and leaves its ClothRenderer enabled, so the renderer component has to
  // check the cloth it draws.
  second.gameObject().GetComponent<Cloth>()->setEnabled(false);
  EXPECT_EQ(d.BatchOf(d.Frame(), red), nullptr) << "a disabled cloth is not drawn";
  {
    Scene::BuildScope build(d.scene);
    // Green, because the red cloth's object is still in the scene and the search goes by colour.
    d.scene.CreateObject("Bare").AddComponent<ClothRenderer>().material.color = Rgba{0, 1, 0, 1};
  }
  EXPECT_EQ(d.BatchOf(d.Frame(), Rgba{0, 1, 0, 1}), nullptr);
}

TEST(ClothDrawingTest, TheDeviceRefusesToRewriteAnUnknownMeshOrBadData) {
  NullRenderDevice device;
  LogCapture log;
  // Nothing has been created on this device yet, so id 1 names no mesh.
  EXPECT_FALSE(device.UpdateMesh(1, MeshData{}));
  const MeshId id = device.CreateMesh(fc::testing::FacingSquare());
  MeshData broken = fc::testing::FacingSquare();
  // A seventh index no longer divides into triangles. The update is refused whole, so the stored
  // mesh keeps its six.
  broken.indices.push_back(9);
  EXPECT_FALSE(device.UpdateMesh(id, broken));
  EXPECT_EQ(device.mesh(id)->indices.size(), 6u) << "left as it was";
  // One error for each refused update, and none from the CreateMesh between them.
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

using GlClothTest = fc::testing::GlDeviceTest;

// A cloth square one unit across, three units ahead of the camera, facing
// it with its front or its back.
TEST_F(GlClothTest, BothSidesOfAClothAreLitByTheirOwnSide) {
  // The front normal is the object's forward, so at yaw 0 it points away from the camera and the
  // back sheet is seen; at 180 the front sheet is.
  for (const float yaw : {0.0f, 180.0f}) {
    Scene scene;
    ClothSettings s = Grid(4, 4);
    s.size = {1.0f, 1.0f};
    // Raised half a unit because the rows run down from the object, which centres the unit square
    // on the sampled pixel.
    const Cloth& cloth = AddCloth(scene, s, {0, 0.5f, 3}, Quat::Euler(0, yaw, 0));
    MeshData data;
    BuildClothMesh(cloth, data);
    const MeshId mesh = device().CreateMesh(data);
    ASSERT_NE(mesh, 0u);
    MeshBatch batch;
    batch.mesh = mesh;
    batch.instances.push_back({Mat4::Identity(), Rgba{0.8f, 0.2f, 0.2f, 1}});
    // Light travels the way the camera looks: a face turned to the camera is
    // fully lit, one turned away would be black.
    const PixelImage picture = DrawFrame([&](RenderDevice& d) { d.DrawMeshes(batch); });
    EXPECT_TRUE(fc::testing::ColorNear(picture.At(32, 32), Rgba{0.8f, 0.2f, 0.2f, 1}, 0.02f))
        << "yaw " << yaw << ": " << fc::testing::Describe(picture.At(32, 32));
  }
}

TEST_F(GlClothTest, ARewrittenMeshDrawsItsNewShape) {
  const MeshId mesh = device().CreateMesh(fc::testing::FacingSquare());
  MeshData moved = fc::testing::FacingSquare();
  // Moved far enough to uncover the middle, so the old shape and the new one give different
  // colours at both sampled points.
  for (MeshVertex& v : moved.vertices) v.position.x += 0.75f;
  ASSERT_TRUE(device().UpdateMesh(mesh, moved));
  MeshBatch batch;
  batch.mesh = mesh;
  // Unlit, so the pixel can be compared with the plain instance colour.
  batch.lit = false;
  batch.instances.push_back(fc::testing::Placed({0, 0, 3}, Rgba{0, 1, 0, 1}));
  const PixelImage picture = DrawFrame([&](RenderDevice& d) { d.DrawMeshes(batch); });
  EXPECT_TRUE(fc::testing::ColorNear(picture.At(32, 32), Rgba{0, 0, 0, 1})) << "the middle is empty now";
  // The instance offset (0, 0, 3) plus the 0.75 added to the vertices gives the square's new
  // centre, projected here to its pixel.
  const Vec2 shifted = PixelOf(View(), {0.75f, 0, 3});
  EXPECT_TRUE(
      fc::testing::ColorNear(picture.At(static_cast<int>(shifted.x), static_cast<int>(shifted.y)), Rgba{0, 1, 0, 1}));
}

}  // namespace
}  // namespace fc
