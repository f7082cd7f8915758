// The built-in meshes: whole triangles over their own vertices, closed
// solids, unit normals pointing out, every vertex on the documented surface
// and inside the documented bounds, texture coordinates in 0..1.

#include "platform/render/mesh_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace fc {
namespace {

// Slack for float rounding, used alike for positions, normal lengths and texture coordinates. It
// is as wide as one cell of the grid in KeyOf.
constexpr float kTolerance = 1e-4f;

// Distance from the vertical axis, whatever the height: what the round shapes (cylinder, disc,
// cone) are measured by.
float RadiusAboutY(Vec3 p) { return std::sqrt(p.x * p.x + p.z * p.z); }

// One row of the table that the surface and normal tests loop over. The name is looked up through
// Named, so it has to match a built-in mesh exactly.
struct MeshExpectation {
  const char* name;
  Vec3 min;
  Vec3 max;
  bool closed;  // a solid: every edge is shared by exactly two triangles
  Vec3 inside;  // a point every outward normal points away from
  // How far a vertex lies off the documented surface.
  std::function<float(Vec3)> offSurface;
};

// The offSurface functions give 0 for a point on the shape and grow as it leaves it. A shape made
// of two pieces takes the smaller distance, since a vertex need only lie on one. The flat meshes
// have no inside, so their point sits one unit below and the normals must face up. The cone's
// point is raised to y 0.25 because its base lies at y 0: seen from the origin, a base normal
// would give a dot product of 0 and fail.
std::vector<MeshExpectation> Expectations() {
  const Vec3 half{0.5f, 0.5f, 0.5f};
  return {
      {"box", -half, half, true, Vec3::Zero(),
       [](Vec3 p) {
         // On a face the largest coordinate is 0.5 in size: (0.5, 0.1, -0.3) gives 0, while (0.4,
         // 0.4, 0.4) lies inside and gives 0.1.
         return std::fabs(0.5f - std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}));
       }},
      {"sphere", -half, half, true, Vec3::Zero(), [](Vec3 p) { return std::fabs(p.Length() - 0.5f); }},
      {"capsule",
       {-0.5f, -1.0f, -0.5f},
       {0.5f, 1.0f, 0.5f},
       true,
       Vec3::Zero(),
       [](Vec3 p) {
         // The nearest point of the core segment, which runs from y -0.5 to 0.5. The top of the
         // capsule, (0, 1, 0), clamps to 0.5 and is 0.5 away from it, so it counts as on the
         // surface.
         const float axisY = std::clamp(p.y, -0.5f, 0.5f);
         return std::fabs((p - Vec3{0.0f, axisY, 0.0f}).Length() - 0.5f);
       }},
      {"cylinder", -half, half, true, Vec3::Zero(),
       [](Vec3 p) {
         const float side = std::fabs(RadiusAboutY(p) - 0.5f);
         // Distance from the nearer cap's plane plus any overhang past the rim; without the second
         // term a point at radius 0.7 and y 0.5 would pass as part of the cap.
         const float cap = std::fabs(std::fabs(p.y) - 0.5f) + std::max(0.0f, RadiusAboutY(p) - 0.5f);
         return std::min(side, cap);
       }},
      {"plane",
       {-0.5f, 0.0f, -0.5f},
       {0.5f, 0.0f, 0.5f},
       false,
       {0.0f, -1.0f, 0.0f},
       [](Vec3 p) { return std::fabs(p.y) + std::max(0.0f, std::max(std::fabs(p.x), std::fabs(p.z)) - 0.5f); }},
      {"disc",
       {-0.5f, 0.0f, -0.5f},
       {0.5f, 0.0f, 0.5f},
       false,
       {0.0f, -1.0f, 0.0f},
       [](Vec3 p) { return std::fabs(p.y) + std::max(0.0f, RadiusAboutY(p) - 0.5f); }},
      {"cone",
       {-0.5f, 0.0f, -0.5f},
       {0.5f, 1.0f, 0.5f},
       true,
       {0.0f, 0.25f, 0.0f},
       [](Vec3 p) {
         // The radius shrinks evenly from 0.5 at the base to 0 at the tip, so at y 0.25 it should
         // be 0.375.
         const float side = std::fabs(RadiusAboutY(p) - 0.5f * (1.0f - p.y));
         const float base = std::fabs(p.y) + std::max(0.0f, RadiusAboutY(p) - 0.5f);
         return std::min(side, base);
       }},
  };
}

// Positions rounded to a grid, so that seam vertices (repeated for their
// texture coordinates) count as one point.
using PointKey = std::tuple<long, long, long>;
// Rounds to steps of 0.0001. Integer keys compare exactly and have no negative zero, so -0.0 and
// 0.0 become the same point. The box test also groups normals with it.
PointKey KeyOf(Vec3 p) {
  constexpr float kGrid = 1e4f;
  return {std::lround(p.x * kGrid), std::lround(p.y * kGrid), std::lround(p.z * kGrid)};
}

// How many triangles share each edge, by position.
std::map<std::pair<PointKey, PointKey>, int> EdgeUses(const MeshData& mesh) {
  std::map<std::pair<PointKey, PointKey>, int> uses;
  // Adding to t instead of subtracting from the size keeps the unsigned arithmetic from wrapping
  // on an empty index list.
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    for (size_t e = 0; e < 3; ++e) {
      PointKey a = KeyOf(mesh.vertices[mesh.indices[t + e]].position);
      // The modulo closes the triangle: corners 0-1, 1-2, then 2-0.
      PointKey b = KeyOf(mesh.vertices[mesh.indices[t + (e + 1) % 3]].position);
      // Neighbouring triangles may walk their common edge in opposite directions; sorting the ends
      // makes both count under one key. The direction is lost, so winding is not checked here.
      if (b < a) std::swap(a, b);
      ++uses[{a, b}];
    }
  }
  return uses;
}

// Whole triangles over the mesh's own vertices, none of them degenerate.
void ExpectWholeTriangles(const MeshData& mesh, const std::string& name) {
  ASSERT_FALSE(mesh.vertices.empty()) << name;
  ASSERT_FALSE(mesh.indices.empty()) << name;
  // This and the range check below come before the area loop, which reads three indices at a time
  // and uses each to look up a vertex.
  ASSERT_EQ(mesh.indices.size() % 3, 0u) << name;
  for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size()) << name;
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    const Vec3 a = mesh.vertices[mesh.indices[t]].position;
    const Vec3 b = mesh.vertices[mesh.indices[t + 1]].position;
    const Vec3 c = mesh.vertices[mesh.indices[t + 2]].position;
    // The cross product is twice the triangle's area, so the limit is an area of 5e-7. Slivers at
    // a pole or tip with two corners in one place fail here.
    EXPECT_GT(Vec3::Cross(b - a, c - a).Length(), 1e-6f) << name << ": triangle " << t / 3 << " has no area";
  }
}

// A count of 1 is an open border; more than 2 means extra triangles meet at the edge. Counting by
// position matters: by index, the repeated vertices along a texture seam would look like a hole.
void ExpectClosed(const MeshData& mesh, const std::string& name) {
  for (const auto& [edge, count] : EdgeUses(mesh)) {
    EXPECT_EQ(count, 2) << name << ": an edge is shared by " << count << " triangles, so the solid has a hole";
  }
}

// Returns a copy. An unknown name records a failure and gives an empty mesh, as a function that
// returns a value cannot use the ASSERT macros.
MeshData Named(const std::string& name) {
  for (auto& [meshName, mesh] : BuiltInMeshes()) {
    if (meshName == name) return mesh;
  }
  ADD_FAILURE() << "no built-in mesh " << name;
  return {};
}

// The order of the list is checked too. The refused names show that matching is exact: neither
// "Box" nor "spheres" counts.
TEST(BuiltInMeshes, AreTheSevenDocumentedNames) {
  std::vector<std::string> names;
  for (const auto& entry : BuiltInMeshes()) names.push_back(entry.first);
  EXPECT_EQ(names, (std::vector<std::string>{"box", "sphere", "capsule", "cylinder", "plane", "disc", "cone"}));
  for (const std::string& name : names) EXPECT_TRUE(IsBuiltInMesh(name)) << name;
  for (const char* other : {"", "Box", "cube", "spheres", "firefighter"}) EXPECT_FALSE(IsBuiltInMesh(other)) << other;
}

TEST(BuiltInMeshes, AreWholeClosedAndOnTheirDocumentedSurfaceAndBounds) {
  for (const MeshExpectation& expected : Expectations()) {
    SCOPED_TRACE(expected.name);
    const MeshData mesh = Named(expected.name);
    ExpectWholeTriangles(mesh, expected.name);
    if (expected.closed) ExpectClosed(mesh, expected.name);
    // Starts from a real vertex, not from zero: a cone floating above y 0 would otherwise still
    // report a lowest y of 0. The bounds complement the surface check, which half a sphere would
    // pass.
    Vec3 low = mesh.vertices.front().position;
    Vec3 high = low;
    for (const MeshVertex& v : mesh.vertices) {
      low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y), std::min(low.z, v.position.z)};
      high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y), std::max(high.z, v.position.z)};
      EXPECT_LT(expected.offSurface(v.position), kTolerance)
          << "vertex " << v.position.x << ", " << v.position.y << ", " << v.position.z << " is off the surface";
    }
    EXPECT_NEAR(low.x, expected.min.x, kTolerance);
    EXPECT_NEAR(low.y, expected.min.y, kTolerance);
    EXPECT_NEAR(low.z, expected.min.z, kTolerance);
    EXPECT_NEAR(high.x, expected.max.x, kTolerance);
    EXPECT_NEAR(high.y, expected.max.y, kTolerance);
    EXPECT_NEAR(high.z, expected.max.z, kTolerance);
  }
}

TEST(BuiltInMeshes, HaveUnitOutwardNormalsThatFollowTheirFaces) {
  for (const MeshExpectation& expected : Expectations()) {
    SCOPED_TRACE(expected.name);
    const MeshData mesh = Named(expected.name);
    for (const MeshVertex& v : mesh.vertices) {
      EXPECT_NEAR(v.normal.Length(), 1.0f, kTolerance);
      // A positive dot product means the normal points away from the inside point.
      EXPECT_GT(Vec3::Dot(v.normal, v.position - expected.inside), 0.0f)
          << "the normal at " << v.position.x << ", " << v.position.y << ", " << v.position.z << " points inwards";
    }
    // A vertex's normal stands (nearly) square on every triangle it belongs
    // to: a normal taken from the wrong vertex or the wrong face fails.
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
      const MeshVertex& a = mesh.vertices[mesh.indices[t]];
      const MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
      const MeshVertex& c = mesh.vertices[mesh.indices[t + 2]];
      const Vec3 face = Vec3::Cross(b.position - a.position, c.position - a.position).Normalized();
      for (const MeshVertex* v : {&a, &b, &c}) {
        // The absolute value accepts either winding. The 0.9 allows about 26 degrees between a
        // smooth normal and its flat facet, while a box normal from a neighbouring face would give
        // 0.
        EXPECT_GT(std::fabs(Vec3::Dot(face, v->normal)), 0.9f) << "triangle " << t / 3;
      }
    }
  }
}

TEST(BuiltInMeshes, TextureCoordinatesStayWithinZeroToOne) {
  for (const auto& [name, mesh] : BuiltInMeshes()) {
    for (const MeshVertex& v : mesh.vertices) {
      EXPECT_GE(v.uv.x, -kTolerance) << name;
      EXPECT_LE(v.uv.x, 1.0f + kTolerance) << name;
      EXPECT_GE(v.uv.y, -kTolerance) << name;
      EXPECT_LE(v.uv.y, 1.0f + kTolerance) << name;
    }
  }
}

// The centre maps to (0.5, 0.5) and the rim point (0.5, 0, 0) to (1, 0.5), so u follows x and v
// follows z.
TEST(BuiltInMeshes, TheDiscMapsARoundSpriteOntoItsCircle) {
  const MeshData disc = BuildDisc();
  for (const MeshVertex& v : disc.vertices) {
    EXPECT_NEAR(v.uv.x, 0.5f + v.position.x, kTolerance);
    EXPECT_NEAR(v.uv.y, 0.5f + v.position.z, kTolerance);
  }
}

TEST(BuiltInMeshes, EachBoxFaceCarriesTheWholeTexture) {
  const MeshData box = BuildBox();
  // Starts inside out, low at 1 and high at 0, so that the first coordinates seen replace both
  // ends.
  struct Span {
    Vec2 low{1, 1};
    Vec2 high{0, 0};
  };
  std::map<PointKey, Span> faces;  // by face normal
  for (const MeshVertex& v : box.vertices) {
    // A normal seen for the first time gets a fresh Span. Flat shading gives every corner of a
    // face the same normal, which is what makes it usable as the face's key.
    Span& span = faces[KeyOf(v.normal)];
    span.low = {std::min(span.low.x, v.uv.x), std::min(span.low.y, v.uv.y)};
    span.high = {std::max(span.high.x, v.uv.x), std::max(span.high.y, v.uv.y)};
  }
  ASSERT_EQ(faces.size(), 6u) << "flat normals: one per face";
  for (const auto& [normal, span] : faces) {
    EXPECT_EQ(span.low, (Vec2{0, 0}));
    EXPECT_EQ(span.high, (Vec2{1, 1}));
  }
}

// Fewer than three sides enclose nothing, so counts from -4 to 2 must still yield triangles with
// area and, for the solids, no open edge. The disc is exempt from the closed check because its rim
// is a border.
TEST(BuiltInMeshes, SegmentCountsAreHonouredAndTooFewAreRaisedToASolid) {
  const struct {
    const char* name;
    std::function<MeshData(int)> build;
    bool closed;
  } builders[] = {
      {"sphere", [](int n) { return BuildSphere(n, n); }, true},
      {"capsule", [](int n) { return BuildCapsule(n, n); }, true},
      {"cylinder", [](int n) { return BuildCylinder(n); }, true},
      {"disc", [](int n) { return BuildDisc(n); }, false},
      {"cone", [](int n) { return BuildCone(n); }, true},
  };
  for (const auto& builder : builders) {
    for (int count : {-4, 0, 1, 2}) {
      const std::string name = std::string(builder.name) + " with " + std::to_string(count);
      const MeshData mesh = builder.build(count);
      ExpectWholeTriangles(mesh, name);
      if (builder.closed) ExpectClosed(mesh, name);
    }
    // Guards against a builder that ignores its argument, which the small counts alone would not
    // reveal.
    EXPECT_GT(builder.build(32).indices.size(), builder.build(8).indices.size())
        << builder.name << ": more segments give more triangles";
  }
}

}  // namespace
}  // namespace fc
