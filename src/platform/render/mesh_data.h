#pragma once
// Geometry as the device takes it: triangles over vertices with positions,
// normals and texture coordinates. Winding is not relied on (the device
// draws both faces), so generated meshes need only correct normals.

#include <cstdint>
#include <vector>

#include "platform/core/vec.h"

namespace fc {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
};

}  // namespace fc
