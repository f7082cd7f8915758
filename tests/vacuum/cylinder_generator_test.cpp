// The tube generator carries a frame along the points without twisting it
// (double reflection), puts a ring of vertices round each point, joins the
// rings into a closed, open-ended tube, and rebuilds into the same mesh.

#include "vacuum/cylinder_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/core/log.h"
#include "support/vec_matchers.h"

namespace fc {
namespace {

using testing::Vec3Near;

std::vector<Vec3> StraightLine(int count, Vec3 start, Vec3 step) {
  std::vector<Vec3> points;
  for (int i = 0; i < count; ++i) points.push_back(start + step * static_cast<float>(i));
  return points;
}

// A loose helix climbing round the y axis, `density` points per step of
// the default spacing.
std::vector<Vec3> Helix(int count, int density = 1) {
  std::vector<Vec3> points;
  for (int i = 0; i < count; ++i) {
    const float step = static_cast<float>(i) / static_cast<float>(density);
    const float a = 0.3f * step;
    points.push_back({3.0f * std::cos(a), 0.4f * step, 3.0f * std::sin(a)});
  }
  return points;
}

TEST(TubeFrames, FollowTheReflectionsOfAWorkedSmallCase) {
  // Worked step by step: reference (0, 1, 0) at the start, each frame's
  // reference reflected in the segment's plane, then onto the next tangent.
  const std::vector<Vec3> points = {{0, 0, 0}, {0, 0, 1}, {1, 1, 2}, {1, 3, 2}};
  struct Expected {
    Vec3 tangent;
    Vec3 normal;
  };
  const Expected expected[] = {
      {{0, 0, 1}, {1, 0, 0}},
      {{0.325058f, 0.325058f, 0.888074f}, {0.944037f, -0.055963f, -0.325058f}},
      {{0.325058f, 0.888074f, 0.325058f}, {0.799215f, -0.074219f, -0.596445f}},
      {{0, 1, 0}, {0.811993f, 0, -0.583667f}},
  };
  std::vector<PathVertex> frames;
  CylinderGenerator::CalcNormals(points, frames);
  ASSERT_EQ(frames.size(), points.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_THAT(frames[i].tangent, Vec3Near(expected[i].tangent, 1e-5f)) << "point " << i;
    EXPECT_THAT(frames[i].normal, Vec3Near(expected[i].normal, 1e-5f)) << "point " << i;
  }
}

TEST(TubeFrames, StayPerpendicularToTheTangentsAndDoNotTwistAlongACurve) {
  const std::vector<Vec3> points = Helix(40);
  std::vector<PathVertex> frames;
  CylinderGenerator::CalcNormals(points, frames);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_NEAR(frames[i].tangent.Length(), 1.0f, 1e-5f) << i;
    EXPECT_NEAR(frames[i].normal.Length(), 1.0f, 1e-5f) << i;
    EXPECT_NEAR(Vec3::Dot(frames[i].tangent, frames[i].normal), 0.0f, 1e-5f) << i;
  }
  // Frames that do not twist agree with those of the same helix sampled
  // eight times as densely, up to the offset the first tangent (a coarser
  // chord) starts them with: that offset must not grow along the path, as
  // any twist would make it.
  const std::vector<Vec3> dense = Helix(39 * 8 + 1, 8);
  std::vector<PathVertex> denseFrames;
  CylinderGenerator::CalcNormals(dense, denseFrames);
  const auto offset = [&](std::size_t i) {
    return std::acos(std::min(1.0f, Vec3::Dot(frames[i].normal, denseFrames[8 * i].normal)));
  };
  const float start = offset(1);
  EXPECT_LT(start, 0.1f);
  for (std::size_t i = 2; i < frames.size(); ++i) {
    EXPECT_NEAR(offset(i), start, 0.005f) << "radians apart at point " << i;
  }
}

TEST(TubeFrames, AnUpwardFirstSegmentTakesMinusZAsItsReference) {
  // With (0, 1, 0) as the reference a straight-up start would have no
  // normal at all; (0, 0, -1) x (0, 1, 0) = (1, 0, 0).
  struct Case {
    const char* name;
    Vec3 step;
    Vec3 normal;
  };
  const Case cases[] = {
      {"straight up", {0, 1, 0}, {1, 0, 0}},
      {"steeply up (dot 0.6)", {0, 0.6f, 0.8f}, Vec3::Cross({0, 0, -1}, {0, 0.6f, 0.8f}).Normalized()},
      {"up at dot 0.5 keeps (0, 1, 0)",
       {0, 0.5f, std::sqrt(0.75f)},
       Vec3::Cross({0, 1, 0}, {0, 0.5f, std::sqrt(0.75f)}).Normalized()},
      {"level", {1, 0, 0}, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    std::vector<PathVertex> frames;
    CylinderGenerator::CalcNormals(StraightLine(3, {0, 0, 0}, c.step), frames);
    EXPECT_THAT(frames[0].normal, Vec3Near(c.normal, 1e-5f)) << c.name;
  }

  std::unique_ptr<Mesh> mesh;
  CylinderGenerator::CreateMesh(mesh, StraightLine(2, {2, 0, 0}, {0, 1, 0}), 4, 0.5f);
  ASSERT_TRUE(mesh);
  // Vertex k = 0 lies along side = normal x tangent = (0, 0, 1), k = 1 (a
  // quarter turn) along the normal.
  EXPECT_THAT(mesh->data().vertices[0].position, Vec3Near({2, 0, 0.5f}));
  EXPECT_THAT(mesh->data().vertices[1].position, Vec3Near({2.5f, 0, 0}));
}

TEST(TubeMesh, RingsRoundStraightPointsAreCirclesOfTheThickness) {
  const std::vector<Vec3> points = StraightLine(6, {1, 2, 3}, {0.5f, 0, 0.5f});
  const Vec3 axis = Vec3{1, 0, 1}.Normalized();
  constexpr int kResolution = 8;
  constexpr float kThickness = 0.3f;
  std::unique_ptr<Mesh> mesh;
  CylinderGenerator::CreateMesh(mesh, points, kResolution, kThickness);
  ASSERT_TRUE(mesh);
  ASSERT_EQ(mesh->vertexCount(), 6 * kResolution);
  for (std::size_t a = 0; a < points.size(); ++a) {
    for (int k = 0; k < kResolution; ++k) {
      const Vec3 v = mesh->data().vertices[a * kResolution + static_cast<std::size_t>(k)].position;
      const Vec3 offset = v - points[a];
      EXPECT_NEAR(offset.Length(), kThickness, 1e-5f) << "ring " << a << " vertex " << k;
      EXPECT_NEAR(Vec3::Dot(offset, axis), 0.0f, 1e-5f) << "ring " << a << " vertex " << k;
    }
    // Neighbours round a ring are an eighth of a turn apart.
    const Vec3 v0 = mesh->data().vertices[a * kResolution].position - points[a];
    const Vec3 v1 = mesh->data().vertices[a * kResolution + 1].position - points[a];
    EXPECT_NEAR(std::acos(Vec3::Dot(v0, v1) / (kThickness * kThickness)), 2.0f * std::numbers::pi_v<float> / 8.0f,
                1e-3f);
  }
  // Inner rings face straight out from the axis. The end rings have
  // triangles on one side only, split unevenly round the ring, so their
  // normals lean a little round the ring, never along the axis.
  for (std::size_t a = 0; a < points.size(); ++a) {
    const bool end = a == 0 || a + 1 == points.size();
    for (int k = 0; k < kResolution; ++k) {
      const MeshVertex& v = mesh->data().vertices[a * kResolution + static_cast<std::size_t>(k)];
      const Vec3 outwards = (v.position - points[a]).Normalized();
      if (end) {
        EXPECT_NEAR(Vec3::Dot(v.normal, axis), 0.0f, 1e-5f) << a << "/" << k;
        EXPECT_GT(Vec3::Dot(v.normal, outwards), 0.98f) << a << "/" << k;
      } else {
        EXPECT_THAT(v.normal, Vec3Near(outwards, 1e-4f)) << a << "/" << k;
      }
    }
  }
}

TEST(TubeMesh, TheSeamClosesAndBothEndsStayOpen) {
  constexpr int kResolution = 5;
  std::unique_ptr<Mesh> mesh;
  CylinderGenerator::CreateMesh(mesh, StraightLine(3, {0, 0, 0}, {0, 0, 1}), kResolution, 1.0f);
  ASSERT_TRUE(mesh);
  const std::vector<std::uint32_t>& indices = mesh->data().indices;
  const auto hasTriangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
      if (indices[i] == a && indices[i + 1] == b && indices[i + 2] == c) return true;
    }
    return false;
  };
  for (std::uint32_t ring = 0; ring < 2; ++ring) {
    const std::uint32_t first = ring * kResolution;
    const std::uint32_t last = first + kResolution - 1;
    EXPECT_TRUE(hasTriangle(last, first, last + kResolution)) << "seam of ring " << ring;
    EXPECT_TRUE(hasTriangle(first, first + kResolution, last + kResolution)) << "seam of ring " << ring;
  }
  // Open ends: no triangle lies within one ring.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const std::uint32_t ringA = indices[i] / kResolution;
    const std::uint32_t ringB = indices[i + 1] / kResolution;
    const std::uint32_t ringC = indices[i + 2] / kResolution;
    EXPECT_FALSE(ringA == ringB && ringB == ringC) << "triangle " << i / 3 << " caps ring " << ringA;
  }
}

TEST(TubeMesh, HasAVertexRingPerPointAndTwoTrianglesPerQuad) {
  struct Case {
    int points;
    int resolution;
    int vertices;
    int triangles;
  };
  const Case cases[] = {{40, 10, 400, 780}, {20, 5, 100, 190}, {2, 3, 6, 6}};
  for (const Case& c : cases) {
    std::unique_ptr<Mesh> mesh;
    CylinderGenerator::CreateMesh(mesh, Helix(c.points), c.resolution, 0.2f);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->vertexCount(), c.vertices) << c.points << " points";
    EXPECT_EQ(mesh->triangleCount(), c.triangles) << c.points << " points";
  }
}

TEST(TubeMesh, ARebuildKeepsTheMeshObjectItsIdAndItsStorage) {
  std::unique_ptr<Mesh> mesh;
  CylinderGenerator::CreateMesh(mesh, Helix(40), 10, 0.2f);
  ASSERT_TRUE(mesh);
  const Mesh* object = mesh.get();
  const std::uint64_t id = mesh->id();
  const std::uint64_t version = mesh->version();
  const MeshVertex* vertices = mesh->data().vertices.data();
  const std::uint32_t* indices = mesh->data().indices.data();

  std::vector<Vec3> moved = Helix(40);
  for (Vec3& p : moved) p += Vec3{0, 0, 5};
  CylinderGenerator::CreateMesh(mesh, moved, 10, 0.2f);
  EXPECT_EQ(mesh.get(), object);
  EXPECT_EQ(mesh->id(), id);
  EXPECT_GT(mesh->version(), version);
  EXPECT_EQ(mesh->data().vertices.data(), vertices);
  EXPECT_EQ(mesh->data().indices.data(), indices);
  EXPECT_NEAR(Vec3::Distance(mesh->data().vertices[0].position, moved[0]), 0.2f, 1e-5f);
}

TEST(TubeMesh, TooFewPointsOrTooFewRingVerticesAreLoggedAndLeaveTheMesh) {
  std::unique_ptr<Mesh> mesh;
  CylinderGenerator::CreateMesh(mesh, Helix(4), 6, 0.2f);
  ASSERT_TRUE(mesh);
  const std::uint64_t version = mesh->version();
  LogCapture log;
  CylinderGenerator::CreateMesh(mesh, Helix(1), 6, 0.2f);
  CylinderGenerator::CreateMesh(mesh, Helix(4), 2, 0.2f);
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_EQ(mesh->version(), version);
  EXPECT_EQ(mesh->vertexCount(), 24);

  std::unique_ptr<Mesh> none;
  CylinderGenerator::CreateMesh(none, Helix(1), 6, 0.2f);
  EXPECT_FALSE(none) << "no mesh is made for a tube that cannot be built";
}

}  // namespace
}  // namespace fc
