/*
 * Turns a cloth's node grid into a two-sheet triangle mesh in two passes. The first fills both
 * halves of the vertices from the node positions; the second lists triangles purely by grid index,
 * so it relies on the row-by-row vertex order of the first.
 */
#include "platform/render/cloth_mesh.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/physics/cloth.h"

namespace fc {

void BuildClothMesh(const Cloth& cloth, MeshData& out, float gap) {
  const int columns = cloth.columns();
  const int rows = cloth.rows();
  const auto count = static_cast<size_t>(columns) * static_cast<size_t>(rows);
  // Scratch storage kept between calls, one per thread so that threads do not share it.
  thread_local std::vector<Vec3> nodes;
  cloth.NodePositions(nodes);
  const auto indexOf = [columns](int c, int r) {
    return static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c);
  };
  const auto at = [&](int c, int r) { return nodes[indexOf(c, r)]; };

  out.vertices.resize(2 * count);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // Central differences inside the grid, one-sided at its edges.
      const Vec3 across = at(std::min(c + 1, columns - 1), r) - at(std::max(c - 1, 0), r);
      const Vec3 down = at(c, std::min(r + 1, rows - 1)) - at(c, std::max(r - 1, 0));
      const Vec3 normal = Vec3::Cross(down, across).Normalized();
      const Vec3 p = at(c, r);
      // Needs at least two columns and two rows, or the divisor is zero.
      const Vec2 uv{static_cast<float>(c) / static_cast<float>(columns - 1),
                    static_cast<float>(r) / static_cast<float>(rows - 1)};
      const size_t index = indexOf(c, r);
      out.vertices[index] = {p + normal * (gap * 0.5f), normal, uv};
      out.vertices[index + count] = {p - normal * (gap * 0.5f), -normal, uv};
    }
  }

  out.indices.clear();
  out.indices.reserve(12 * static_cast<size_t>(columns - 1) * static_cast<size_t>(rows - 1));
  const auto back = static_cast<std::uint32_t>(count);
  for (int r = 0; r + 1 < rows; ++r) {
    for (int c = 0; c + 1 < columns; ++c) {
      // Corners of one cell: with 3 columns, cell (1, 0) has a = 1, b = 2, d = 4, e = 5. Its four
      // triangles take 12 indices, as reserved above.
      const auto a = static_cast<std::uint32_t>(r * columns + c);
      const std::uint32_t b = a + 1;
      const auto d = a + static_cast<std::uint32_t>(columns);
      const std::uint32_t e = d + 1;
      // The front sheet, then the back one with the opposite winding.
      for (std::uint32_t i : {a, d, b, b, d, e}) out.indices.push_back(i);
      for (std::uint32_t i : {a, b, d, b, e, d}) out.indices.push_back(i + back);
    }
  }
}

}  // namespace fc
