#include "platform/render/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "platform/core/vec.h"

namespace fc {

namespace {

constexpr float kRadius = 0.5f;

// One ring of a solid of revolution: its radius and height, the outward
// normal's share along the radius and along y, and the ring's v.
struct ProfileRow {
  float radius;
  float y;
  float normalRadial;
  float normalY;
  float v;
};

std::uint32_t NextIndex(const MeshData& mesh) { return static_cast<std::uint32_t>(mesh.vertices.size()); }

void AddTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// The direction at `angle` around the y axis, in the heading convention
// (0 is +z, a quarter turn is +x).
Vec3 AroundY(float angle) { return {std::sin(angle), 0.0f, std::cos(angle)}; }

// Sweeps the profile once around the y axis. Rows of radius 0 (poles, an
// apex) close the surface without zero-area triangles.
void AddLathe(MeshData& mesh, const std::vector<ProfileRow>& rows, int segments) {
  const std::uint32_t first = NextIndex(mesh);
  const std::uint32_t columns = static_cast<std::uint32_t>(segments) + 1;
  for (const ProfileRow& row : rows) {
    const float length = std::sqrt(row.normalRadial * row.normalRadial + row.normalY * row.normalY);
    for (int i = 0; i <= segments; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(segments);
      const Vec3 around = AroundY(2.0f * kPi * u);
      const Vec3 normal = Vec3{around.x * row.normalRadial, row.normalY, around.z * row.normalRadial} / length;
      mesh.vertices.push_back({{around.x * row.radius, row.y, around.z * row.radius}, normal, {u, row.v}});
    }
  }
  for (std::uint32_t r = 0; r + 1 < rows.size(); ++r) {
    const bool upperClosed = rows[r].radius == 0.0f;
    const bool lowerClosed = rows[r + 1].radius == 0.0f;
    for (std::uint32_t i = 0; i + 1 < columns; ++i) {
      const std::uint32_t a = first + r * columns + i;
      const std::uint32_t b = a + 1;
      const std::uint32_t c = a + columns;
      const std::uint32_t d = c + 1;
      if (!upperClosed) AddTriangle(mesh, a, c, b);
      if (!lowerClosed) AddTriangle(mesh, b, c, d);
    }
  }
}

// A flat round cap at height y facing up (+y) or down, mapped like the disc.
void AddCap(MeshData& mesh, float y, bool facingUp, int segments) {
  const Vec3 normal{0.0f, facingUp ? 1.0f : -1.0f, 0.0f};
  const std::uint32_t centre = NextIndex(mesh);
  mesh.vertices.push_back({{0.0f, y, 0.0f}, normal, {0.5f, 0.5f}});
  for (int i = 0; i < segments; ++i) {
    const Vec3 rim = AroundY(2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments)) * kRadius;
    mesh.vertices.push_back({{rim.x, y, rim.z}, normal, {0.5f + rim.x, 0.5f + rim.z}});
  }
  const std::uint32_t count = static_cast<std::uint32_t>(segments);
  for (std::uint32_t i = 0; i < count; ++i) {
    AddTriangle(mesh, centre, centre + 1 + i, centre + 1 + (i + 1) % count);
  }
}

// Rows of a half sphere of radius 0.5 about height centreY, from its
// latitude `fromPolar` to `toPolar` (radians from the top pole), with v
// mapped linearly over heights top..bottom.
void AddSphereRows(std::vector<ProfileRow>& rows, float centreY, float fromPolar, float toPolar, int bands, float top,
                   float bottom) {
  for (int j = 0; j <= bands; ++j) {
    const float polar = fromPolar + (toPolar - fromPolar) * static_cast<float>(j) / static_cast<float>(bands);
    // A pole's radius is set to exactly 0 (sin(kPi) is not), so that the
    // lathe closes the surface there.
    const bool atPole = polar <= 0.0f || polar >= kPi;
    const float radial = atPole ? 0.0f : std::sin(polar);
    const float up = std::cos(polar);
    const float y = centreY + kRadius * up;
    rows.push_back({kRadius * radial, y, radial, up, (top - y) / (top - bottom)});
  }
}

}  // namespace

MeshData BuildBox() {
  struct Face {
    Vec3 normal;
    Vec3 u;  // along the face's u
    Vec3 v;  // along the face's v
  };
  const Face faces[] = {
      {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}},
  };
  MeshData mesh;
  for (const Face& face : faces) {
    const std::uint32_t first = NextIndex(mesh);
    for (int corner = 0; corner < 4; ++corner) {
      const float s = corner == 1 || corner == 2 ? 1.0f : 0.0f;
      const float t = corner >= 2 ? 1.0f : 0.0f;
      const Vec3 position = (face.normal + face.u * (2.0f * s - 1.0f) + face.v * (2.0f * t - 1.0f)) * 0.5f;
      mesh.vertices.push_back({position, face.normal, {s, t}});
    }
    AddTriangle(mesh, first, first + 1, first + 2);
    AddTriangle(mesh, first, first + 2, first + 3);
  }
  return mesh;
}

MeshData BuildSphere(int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<ProfileRow> rows;
  AddSphereRows(rows, 0.0f, 0.0f, kPi, rings, kRadius, -kRadius);
  MeshData mesh;
  AddLathe(mesh, rows, segments);
  return mesh;
}

MeshData BuildCapsule(int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  constexpr float kHalfSide = 0.5f;  // half the straight part between the half spheres
  constexpr float kTop = kHalfSide + kRadius;
  std::vector<ProfileRow> rows;
  AddSphereRows(rows, kHalfSide, 0.0f, 0.5f * kPi, rings, kTop, -kTop);
  // The band between the two equators is the straight side.
  AddSphereRows(rows, -kHalfSide, 0.5f * kPi, kPi, rings, kTop, -kTop);
  MeshData mesh;
  AddLathe(mesh, rows, segments);
  return mesh;
}

MeshData BuildCylinder(int segments) {
  segments = std::max(segments, 3);
  MeshData mesh;
  AddLathe(mesh, {{kRadius, 0.5f, 1.0f, 0.0f, 0.0f}, {kRadius, -0.5f, 1.0f, 0.0f, 1.0f}}, segments);
  AddCap(mesh, 0.5f, true, segments);
  AddCap(mesh, -0.5f, false, segments);

  return mesh;
}

MeshData BuildPlane() {
  const Vec3 up{0.0f, 1.0f, 0.0f};
  MeshData mesh;
  mesh.vertices = {{{-0.5f, 0.0f, -0.5f}, up, {0.0f, 0.0f}},
                   {{0.5f, 0.0f, -0.5f}, up, {1.0f, 0.0f}},
                   {{0.5f, 0.0f, 0.5f}, up, {1.0f, 1.0f}},
                   {{-0.5f, 0.0f, 0.5f}, up, {0.0f, 1.0f}}};
  mesh.indices = {0, 2, 1, 0, 3, 2};
  return mesh;
}

MeshData BuildDisc(int segments) {
  MeshData mesh;
  AddCap(mesh, 0.0f, true, std::max(segments, 3));
  return mesh;
}

MeshData BuildCone(int segments) {
  segments = std::max(segments, 3);
  constexpr float kHeight = 1.0f;
  // The side's normal tilts up by the slope: perpendicular to (-radius, height).
  MeshData mesh;
  AddLathe(mesh, {{0.0f, kHeight, kHeight, kRadius, 0.0f}, {kRadius, 0.0f, kHeight, kRadius, 1.0f}}, segments);
  AddCap(mesh, 0.0f, false, segments);
  return mesh;
}

std::vector<std::pair<std::string, MeshData>> BuiltInMeshes() {
  std::vector<std::pair<std::string, MeshData>> meshes;
  meshes.emplace_back("box", BuildBox());
  meshes.emplace_back("sphere", BuildSphere());
  meshes.emplace_back("capsule", BuildCapsule());
  meshes.emplace_back("cylinder", BuildCylinder());
  meshes.emplace_back("plane", BuildPlane());
  meshes.emplace_back("disc", BuildDisc());
  meshes.emplace_back("cone", BuildCone());
  return meshes;
}

bool IsBuiltInMesh(std::string_view name) {
  constexpr std::string_view kNames[] = {"box", "sphere", "capsule", "cylinder", "plane", "disc", "cone"};
  return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

}  // namespace fc
