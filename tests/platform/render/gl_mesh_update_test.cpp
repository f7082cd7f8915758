// A generated mesh on the GL device: rewritten in place when the new shape
// fits its buffers, given larger buffers when it grows, and drawn as it
// last stood each time.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/render/gl_test_bed.h"
#include "platform/render/mesh.h"

namespace fc::testing {
namespace {

using GlMeshUpdateTest = GlDeviceTest;

// Squares of side 1 facing the camera at the given centres, into mesh.
void BuildSquares(Mesh& mesh, const std::vector<Vec3>& centres) {
  std::vector<Vec3> corners;
  std::vector<std::uint32_t> triangles;
  for (const Vec3& c : centres) {
    // Index of this square's first corner. Triangles index the shared corner list, so the second
    // square starts at 4 and gets 4, 5, 6 and 6, 5, 7.
    const auto base = static_cast<std::uint32_t>(corners.size());
    for (const Vec3 offset : {Vec3{-0.5f, 0.5f, 0}, Vec3{0.5f, 0.5f, 0}, Vec3{-0.5f, -0.5f, 0}, Vec3{0.5f, -0.5f, 0}}) {
      corners.push_back(c + offset);
    }
    // Both triangles run the same way round, so the normals computed from them point to the same
    // side.
    triangles.insert(triangles.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
  }
  // Emptied before refilling: going from two squares to one, the old triangles would otherwise
  // index up to 7 with only four corners left.
  mesh.Clear();
  mesh.SetVertices(corners);
  mesh.SetTriangles(triangles);
  mesh.RecalculateNormals();
}

// One mesh id lives through all the steps, so each picture depends on what the earlier updates
// left in its buffers.
TEST_F(GlMeshUpdateTest, TheDrawnShapeFollowsEachUpdateWhetherItFitsOrGrows) {
  const FrameView view = View();
  const Vec3 left{-1.5f, 0, 5};
  const Vec3 right{1.5f, 0, 5};
  const Rgba red{1, 0, 0, 1};
  const auto draw = [&](MeshId id) {
    MeshBatch batch{.mesh = id, .lit = false, .instances = {}};
    // Placed at the origin because the corners already hold world positions.
    batch.instances.push_back(Placed({0, 0, 0}, red));
    return DrawFrame(view, [&](RenderDevice& d) { d.DrawMeshes(batch); });
  };
  const auto shows = [&](const PixelImage& picture, Vec3 at) {
    return ColorNear(ColorAt(picture, PixelOf(view, at)), red);
  };
  const auto empty = [&](const PixelImage& picture, Vec3 at) {
    return ColorNear(ColorAt(picture, PixelOf(view, at)), Rgba::Black());
  };

  Mesh mesh;
  BuildSquares(mesh, {left});
  // Creates the buffers from one square, four corners and six indices; the steps below are
  // measured against that size.
  const MeshId id = device().CreateMesh(mesh.data());
  ASSERT_NE(id, 0u);
  PixelImage picture = draw(id);
  EXPECT_TRUE(shows(picture, left));
  EXPECT_TRUE(empty(picture, right));

  struct Step {
    const char* name;
    std::vector<Vec3> squares;
  };
  // The order matters: the last step fits only because the second one has already grown the
  // buffers.
  const Step steps[] = {
      {"moved, the same size (written in place)", {right}},
      {"grown to two squares (new buffers)", {left, right}},
      {"shrunk to one again (written in place, fewer triangles)", {left}},
      {"back to two (fits the grown buffers)", {right, left}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    BuildSquares(mesh, step.squares);
    ASSERT_TRUE(device().UpdateMesh(id, mesh.data()));
    picture = draw(id);
    // Both places are checked after each update, so a square left over from the previous shape
    // fails as surely as a missing one.
    for (const Vec3& at : {left, right}) {
      bool wanted = false;
      for (const Vec3& square : step.squares) wanted = wanted || square == at;
      EXPECT_TRUE(wanted ? shows(picture, at) : empty(picture, at)) << "square at x " << at.x;
    }
  }
  // The last step leaves both squares drawn, so a triangle joining corners of different squares
  // could show up in this gap.
  EXPECT_TRUE(empty(picture, {0, 0, 5})) << "nothing between the squares";
}

}  // namespace
}  // namespace fc::testing
