/*
 * Edits a vertex and an index array, raising version_ with each accepted change. Vertices go in
 * first, because SetTriangles checks indices against the current count, and RecalculateNormals
 * comes last, because it reads the triangles and SetVertices zeroes the normals.
 */
#include "platform/render/mesh.h"

#include <atomic>

#include "platform/core/log.h"

namespace fc {

namespace {

// Relaxed order is enough: the atomic increment alone makes ids distinct across threads, and no
// other data is published through it. Ids start at 1.
std::uint64_t NextMeshId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

void Mesh::Clear() {
  data_.vertices.clear();
  data_.indices.clear();
  ++version_;
}

void Mesh::SetVertices(std::span<const Vec3> positions) {
  data_.vertices.resize(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    data_.vertices[i] = MeshVertex{positions[i], Vec3::Zero(), Vec2{0.0f, 0.0f}};
  }
  ++version_;
}

void Mesh::SetTriangles(std::span<const std::uint32_t> indices, int subMesh) {
  if (subMesh != 0) {
    LogError("Mesh: only sub-mesh 0 exists, got " + FormatInt(subMesh) + "; triangles ignored");
    return;
  }
  if (indices.size() % 3 != 0) {
    LogError("Mesh: " + FormatInt(static_cast<long long>(indices.size())) +
             " triangle indices is not a multiple of 3; triangles ignored");
    return;
  }
  // The whole list is checked before anything is stored, so a bad index at the end still leaves
  // the old triangles and the version untouched. With 4 vertices, index 3 passes and 4 is refused.
  for (const std::uint32_t index : indices) {
    if (index >= data_.vertices.size()) {
      LogError("Mesh: triangle index " + FormatInt(index) + " is past the " +
               FormatInt(static_cast<long long>(data_.vertices.size())) + " vertices; triangles ignored");
      return;
    }
  }
  data_.indices.assign(indices.begin(), indices.end());
  ++version_;
}

void Mesh::RecalculateNormals() {
  // The sums below add to what is there, so without this reset a second call would mix the
  // previous normals into the new ones.
  for (MeshVertex& v : data_.vertices) v.normal = Vec3::Zero();
  // The cross product of two edges is twice the triangle's area long, so
  // summing it weights each face by its area.
  for (std::size_t i = 0; i + 2 < data_.indices.size(); i += 3) {
    MeshVertex& a = data_.vertices[data_.indices[i]];
    MeshVertex& b = data_.vertices[data_.indices[i + 1]];
    MeshVertex& c = data_.vertices[data_.indices[i + 2]];
    const Vec3 face = Vec3::Cross(b.position - a.position, c.position - a.position);
    a.normal += face;
    b.normal += face;
    c.normal += face;
  }
  for (MeshVertex& v : data_.vertices) {
    // A vertex on no triangle, or only on degenerate ones, keeps a zero normal.
    if (v.normal.SqrLength() > 0.0f) v.normal = v.normal.Normalized();
  }
  ++version_;
}

int Mesh::vertexCount() const { return static_cast<int>(data_.vertices.size()); }

int Mesh::triangleCount() const { return static_cast<int>(data_.indices.size() / 3); }

}  // namespace fc
