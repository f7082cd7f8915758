// A Mesh takes positions and triangles, refuses triangles it cannot hold,
// computes smooth area-weighted normals, keeps its storage when cleared and
// counts every change in its version.

#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/log.h"
#include "support/vec_matchers.h"

namespace fc {
namespace {

using testing::Vec3Near;

// Two triangles folded along the x axis: one in the floor plane, one
// standing up, the standing one four times the area.
const std::array<Vec3, 4> kFold = {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 0, -1}, Vec3{0, 2, 0}};
// Both triangles use vertices 0 and 1, the fold; vertex 2 belongs only to the floor triangle and
// vertex 3 only to the standing one.
const std::array<std::uint32_t, 6> kFoldTriangles = {0, 1, 2, 0, 3, 1};

// Setting triangles does not compute normals: they stay zero until RecalculateNormals is called.
TEST(MeshContents, HoldsPositionsWithZeroNormalsAndUvsAndTheTriangles) {
  Mesh mesh;
  mesh.SetVertices(kFold);
  mesh.SetTriangles(kFoldTriangles);
  ASSERT_EQ(mesh.vertexCount(), 4);
  EXPECT_EQ(mesh.triangleCount(), 2);
  for (int i = 0; i < 4; ++i) {
    const MeshVertex& v = mesh.data().vertices[static_cast<std::size_t>(i)];
    EXPECT_THAT(v.position, Vec3Near(kFold[static_cast<std::size_t>(i)]));
    EXPECT_THAT(v.normal, Vec3Near({0, 0, 0}));
    EXPECT_EQ(v.uv.x, 0.0f);
    EXPECT_EQ(v.uv.y, 0.0f);
  }
  EXPECT_EQ(mesh.data().indices, std::vector<std::uint32_t>(kFoldTriangles.begin(), kFoldTriangles.end()));
}

TEST(MeshContents, NormalsAreAreaWeightedFaceNormalsSummedAndNormalised) {
  Mesh mesh;
  mesh.SetVertices(kFold);
  mesh.SetTriangles(kFoldTriangles);
  mesh.RecalculateNormals();
  // Floor triangle (0,1,2): (1,0,0) x (0,0,-1) = (0,1,0), area 0.5.
  // Standing triangle (0,3,1): (0,2,0) x (1,0,0) = (0,0,-2), area 1.
  const Vec3 shared = Vec3{0, 1, -2}.Normalized();
  // The face normals of length 1 and 2 add up to (0, 1, -2), about (0, 0.447, -0.894) once
  // normalised. Equal weights would give (0, 0.707, -0.707) and fail.
  EXPECT_THAT(mesh.data().vertices[0].normal, Vec3Near(shared));
  EXPECT_THAT(mesh.data().vertices[1].normal, Vec3Near(shared));
  EXPECT_THAT(mesh.data().vertices[2].normal, Vec3Near({0, 1, 0}));
  EXPECT_THAT(mesh.data().vertices[3].normal, Vec3Near({0, 0, -1}));
}

TEST(MeshContents, AVertexOnNoTriangleKeepsAZeroNormal) {
  Mesh mesh;
  const std::array<Vec3, 4> points = {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 1}, Vec3{5, 5, 5}};
  const std::array<std::uint32_t, 3> triangle = {0, 1, 2};
  mesh.SetVertices(points);
  mesh.SetTriangles(triangle);
  mesh.RecalculateNormals();
  // No face adds to this vertex, and a zero sum has no direction: it has to stay zero and not turn
  // into NaN through a division by its length. Vertex 0 below shows that the normals were
  // computed.
  EXPECT_THAT(mesh.data().vertices[3].normal, Vec3Near({0, 0, 0}));
  EXPECT_NEAR(mesh.data().vertices[0].normal.Length(), 1.0f, 1e-5f);
}

// Each case breaks one rule only; index 4, for instance, is the first one past the four vertices.
// The cases can share a mesh because a refused call leaves both triangles and version as they
// were.
TEST(MeshContents, TrianglesItCannotHoldAreLoggedAndLeaveTheOldOnes) {
  Mesh mesh;
  mesh.SetVertices(kFold);
  mesh.SetTriangles(kFoldTriangles);
  const std::uint64_t version = mesh.version();
  struct Case {
    const char* name;
    std::vector<std::uint32_t> indices;
    int subMesh;
  };
  const Case cases[] = {
      {"not a multiple of three", {0, 1}, 0},
      {"index past the vertices", {0, 1, 4}, 0},
      {"another sub-mesh", {0, 1, 2}, 1},
  };
  for (const Case& c : cases) {
    // A new capture per case, so each count covers a single call.
    LogCapture log;
    mesh.SetTriangles(c.indices, c.subMesh);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.name;
    EXPECT_EQ(mesh.triangleCount(), 2) << c.name;
    EXPECT_EQ(mesh.version(), version) << c.name;
  }
}

TEST(MeshStorage, ClearingEmptiesTheMeshButKeepsItsCapacity) {
  Mesh mesh;
  mesh.SetVertices(kFold);
  mesh.SetTriangles(kFoldTriangles);
  // Kept to compare addresses after the refill. A vector that is cleared keeps its capacity, so
  // putting back the same number of elements needs no new allocation.
  const auto* vertexStorage = mesh.data().vertices.data();
  const auto* indexStorage = mesh.data().indices.data();
  mesh.Clear();
  EXPECT_EQ(mesh.vertexCount(), 0);
  EXPECT_EQ(mesh.triangleCount(), 0);
  EXPECT_GE(mesh.data().vertices.capacity(), 4u);
  EXPECT_GE(mesh.data().indices.capacity(), 6u);
  mesh.SetVertices(kFold);
  mesh.SetTriangles(kFoldTriangles);
  EXPECT_EQ(mesh.data().vertices.data(), vertexStorage) << "refilled in the same storage";
  EXPECT_EQ(mesh.data().indices.data(), indexStorage);
}

TEST(MeshIdentity, EveryChangeRaisesTheVersionAndEachMeshHasItsOwnId) {
  Mesh mesh;
  std::uint64_t last = mesh.version();
  // Moves the mark forward after each check, so every change is measured against the one just
  // before it, not against the new mesh.
  const auto expectRaised = [&](const char* what) {
    EXPECT_GT(mesh.version(), last) << what;
    last = mesh.version();
  };
  mesh.SetVertices(kFold);
  expectRaised("vertices");
  mesh.SetTriangles(kFoldTriangles);
  expectRaised("triangles");
  mesh.RecalculateNormals();
  expectRaised("normals");
  mesh.Clear();
  expectRaised("clear");

  // Left empty on purpose: a Mesh has its own non-zero id from construction, before it holds
  // anything.
  const Mesh other;
  EXPECT_NE(mesh.id(), other.id());
  EXPECT_NE(mesh.id(), 0u);
  EXPECT_NE(other.id(), 0u);
}

}  // namespace
}  // namespace fc
