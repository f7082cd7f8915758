#pragma once
// A mesh that game code builds and rebuilds (a generated tube): vertices,
// triangles, normals. Clearing keeps the storage, so a mesh rebuilt each
// frame with the same sizes allocates nothing. version() rises with every
// change so the renderer uploads a mesh only when it changed.
//
// A MeshFilter draws it; the scene renderer keeps one device mesh per Mesh
// it draws and rewrites it when the version moved (mesh_filter.h).

#include <cstdint>
#include <span>

#include "platform/core/vec.h"
#include "platform/render/mesh_data.h"

namespace fc {

class Mesh {
 public:
  Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  void Clear();                                       // no vertices, no triangles; capacity kept
  void SetVertices(std::span<const Vec3> positions);  // normals zeroed, uv (0, 0)
  // Three indices per triangle, each below vertexCount(); a count that is
  // not a multiple of three or an index past the vertices is logged and
  // leaves the triangles as they were. Only sub-mesh 0 exists; others are
  // logged and ignored.
  void SetTriangles(std::span<const std::uint32_t> indices, int subMesh = 0);
  void RecalculateNormals();  // smooth: area-weighted face normals summed per vertex, normalised
  const MeshData& data() const { return data_; }
  int vertexCount() const;
  int triangleCount() const;
  std::uint64_t version() const { return version_; }
  std::uint64_t id() const { return id_; }  // unique per Mesh object for the run

 private:
  MeshData data_;
  std::uint64_t version_ = 0;
  std::uint64_t id_ = 0;
};

}  // namespace fc
