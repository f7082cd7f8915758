/*
 * Sweeps a circle along a polyline to make a tube mesh. CreateMesh checks its input, has
 * CalcNormals give each point a tangent and a normal, sets a ring of vertices across each tangent,
 * joins neighbouring rings with triangles and refills the mesh. The working arrays belong to the
 * calling thread and are overwritten by its next tube.
 */
#include "vacuum/cylinder_generator.h"

#include <cmath>
#include <numbers>

#include "platform/core/log.h"

namespace fc {

namespace {

// Kept between rebuilds so that a tube of the same sizes allocates nothing.
struct TubeScratch {
  std::vector<PathVertex> frames;
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> triangles;
};

TubeScratch& Scratch() {
  thread_local TubeScratch scratch;
  return scratch;
}

}  // namespace

void CylinderGenerator::CalcNormals(std::span<const Vec3> points, std::vector<PathVertex>& frames) {
  const std::size_t n = points.size();
  frames.resize(n);
  if (n < 2) {
    LogError("CylinderGenerator: frames need at least 2 points, got " + FormatInt(static_cast<long long>(n)));
    for (PathVertex& frame : frames) frame = PathVertex{};
    return;
  }
  frames[0].tangent = (points[1] - points[0]).Normalized();
  frames[n - 1].tangent = (points[n - 1] - points[n - 2]).Normalized();
  // Inner points average the two unit directions, so a long segment weighs no more than a short
  // one: (1, 0, 0) followed by (0, 0, 1) gives about (0.71, 0, 0.71).
  for (std::size_t i = 1; i + 1 < n; ++i) {
    frames[i].tangent =
        ((points[i + 1] - points[i]).Normalized() + (points[i] - points[i - 1]).Normalized()).Normalized();
  }

  // The reference vector starts across the first tangent and is carried
  // along by two reflections per step: one in the plane between the points,
  // one that takes the reflected tangent onto the next tangent. What stays
  // is the frame's turn about the path, with no twist added.
  const Vec3 up{0.0f, 1.0f, 0.0f};
  Vec3 reference = Vec3::Dot(up, frames[0].tangent) > 0.5f ? Vec3{0.0f, 0.0f, -1.0f} : up;
  frames[0].normal = Vec3::Cross(reference, frames[0].tangent).Normalized();
  for (std::size_t i = 1; i < n; ++i) {
    const Vec3 m1 = points[i] - points[i - 1];
    // The squared distance to the previous point is a divisor in both reflections below, which is
    // why consecutive points must be distinct.
    const float q1 = Vec3::Dot(m1, m1);
    const Vec3 rL = reference - m1 * ((2.0f / q1) * Vec3::Dot(m1, reference));
    const Vec3 tL = frames[i - 1].tangent - m1 * ((2.0f / q1) * Vec3::Dot(m1, frames[i - 1].tangent));
    const Vec3 m2 = frames[i].tangent - tL;
    const float q2 = Vec3::Dot(m2, m2);
    // Tangents that already agree need no second reflection.
    reference = q2 > 0.0f ? rL - m2 * ((2.0f / q2) * Vec3::Dot(m2, rL)) : rL;
    frames[i].normal = Vec3::Cross(reference, frames[i].tangent).Normalized();
  }
}

void CylinderGenerator::CreateMesh(std::unique_ptr<Mesh>& mesh, std::span<const Vec3> points, int resolutionU,
                                   float thickness) {
  const std::size_t n = points.size();
  if (n < 2 || resolutionU < 3) {
    LogError("CylinderGenerator: a tube needs at least 2 points and 3 vertices a ring, got " +
             FormatInt(static_cast<long long>(n)) + " points and " + FormatInt(resolutionU));
    return;
  }
  TubeScratch& scratch = Scratch();
  CalcNormals(points, scratch.frames);

  const auto ring = static_cast<std::size_t>(resolutionU);
  scratch.vertices.resize(n * ring);
  for (std::size_t a = 0; a < n; ++a) {
    const PathVertex& frame = scratch.frames[a];
    // side and normal are both perpendicular to the tangent, so the ring lies flat across the
    // path. With 4 vertices a ring, k = 0 to 3 fall at +side, +normal, -side and -normal.
    const Vec3 side = Vec3::Cross(frame.normal, frame.tangent).Normalized();
    for (std::size_t k = 0; k < ring; ++k) {
      const float theta = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(resolutionU);
      scratch.vertices[a * ring + k] =
          points[a] + side * (std::cos(theta) * thickness) + frame.normal * (std::sin(theta) * thickness);
    }
  }

  // Each gap between two rings has one quad per ring vertex, as two triangles: 3 points with 8
  // vertices a ring need 2 * 8 * 6 = 96 indices.
  scratch.triangles.resize((n - 1) * ring * 6);
  std::size_t out = 0;
  for (std::size_t a = 0; a + 1 < n; ++a) {
    const auto first = static_cast<std::uint32_t>(a * ring);
    for (std::size_t k = 0; k < ring; ++k) {
      const auto here = first + static_cast<std::uint32_t>(k);
      // The modulo closes the ring without a doubled vertex: with 8 vertices, k = 7 joins back to
      // vertex 0.
      const auto next = first + static_cast<std::uint32_t>((k + 1) % ring);
      const auto step = static_cast<std::uint32_t>(ring);
      scratch.triangles[out++] = here;
      scratch.triangles[out++] = next;
      scratch.triangles[out++] = here + step;
      scratch.triangles[out++] = next;
      scratch.triangles[out++] = next + step;
      scratch.triangles[out++] = here + step;
    }
  }

  if (!mesh) {
    mesh = std::make_unique<Mesh>();
  } else {
    // The old triangles must go before the vertices change, as a shorter tube would leave them
    // indexing past the end.
    mesh->Clear();
  }
  mesh->SetVertices(scratch.vertices);
  mesh->SetTriangles(scratch.triangles);
  mesh->RecalculateNormals();
}

}  // namespace fc
