// Which meshes have one normal at all three corners of every triangle, so
// that lighting them at their vertices draws what lighting every pixel
// draws: flat surfaces and boxes yes, rounded surfaces no.

#include <gtest/gtest.h>

#include "platform/render/mesh_builder.h"
#include "platform/render/render_device.h"

namespace fc {
namespace {

TEST(FlatFacesTest, BuiltInMeshesWithFlatFacesAreToldFromRoundedOnes) {
  const struct {
    const char* name;
    bool flat;
  } cases[] = {{"plane", true},    {"box", true},       {"disc", true}, {"sphere", false},
               {"capsule", false}, {"cylinder", false}, {"cone", false}};
  int checked = 0;
  for (const auto& [name, data] : BuiltInMeshes()) {
    for (const auto& c : cases) {
      if (name != c.name) continue;
      EXPECT_EQ(FacesAreFlat(data), c.flat) << name;
      ++checked;
    }
  }
  EXPECT_EQ(checked, static_cast<int>(std::size(cases))) << "every case names a built-in mesh";
}

TEST(FlatFacesTest, OneCornerWithAnotherNormalMakesTheMeshRounded) {
  const Vec3 up{0, 1, 0};
  MeshData square;
  square.vertices = {
      {{0, 0, 0}, up, {0, 0}}, {{1, 0, 0}, up, {1, 0}}, {{0, 0, 1}, up, {0, 1}}, {{1, 0, 1}, up, {1, 1}}};
  square.indices = {0, 1, 2, 2, 1, 3};
  EXPECT_TRUE(FacesAreFlat(square));

  // Two triangles sharing an edge may each have their own normal (a box's
  // faces do): only the corners of one triangle must agree.
  MeshData folded = square;
  folded.vertices.push_back({{1, 0, 1}, {1, 0, 0}, {1, 1}});
  folded.vertices.push_back({{1, 0, 0}, {1, 0, 0}, {1, 0}});
  folded.vertices.push_back({{1, 1, 0}, {1, 0, 0}, {1, 0}});
  folded.indices.insert(folded.indices.end(), {4, 5, 6});
  EXPECT_TRUE(FacesAreFlat(folded));

  MeshData bent = square;
  bent.vertices[3].normal = Vec3{0.1f, 1, 0}.Normalized();
  EXPECT_FALSE(FacesAreFlat(bent)) << "the second triangle's last corner leans";
}

}  // namespace
}  // namespace fc
