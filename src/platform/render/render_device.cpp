/*
 * Holds the checks and draw-call counts that devices share, so that they accept the same data and
 * report the same figures. The functions keep no state; the checks for indirect batches return the
 * reason as text and leave logging to the caller.
 */
#include "platform/render/render_device.h"

#include <algorithm>

namespace fc {

Rgba PixelImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Rgba::Clear();
  // Four bytes per pixel, row by row: in a picture 4 wide, x = 1, y = 2 starts at byte (2 * 4 + 1)
  // * 4 = 36.
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

int UiDrawCalls(const UiBatch& batch) {
  int calls = 0;
  for (size_t i = 0; i < batch.quads.size(); ++i) {
    // Only neighbours are compared, so textures A, A, B, A take 3 calls; the order of the quads
    // affects the count.
    if (i == 0 || batch.quads[i].texture != batch.quads[i - 1].texture) ++calls;
  }
  return calls;
}

bool MeshIsUsable(const MeshData& mesh) {
  if (mesh.vertices.empty() || mesh.indices.empty() || mesh.indices.size() % 3 != 0) return false;
  for (std::uint32_t index : mesh.indices) {
    if (index >= mesh.vertices.size()) return false;
  }
  return true;
}

// Indices are followed unchecked, so the mesh must have passed MeshIsUsable. Normals are compared
// exactly, without tolerance.
bool FacesAreFlat(const MeshData& mesh) {
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vec3 normal = mesh.vertices[mesh.indices[i]].normal;
    if (mesh.vertices[mesh.indices[i + 1]].normal != normal || mesh.vertices[mesh.indices[i + 2]].normal != normal) {
      return false;
    }
  }
  return true;
}

bool PixelsAreUsable(int width, int height, const std::vector<std::uint8_t>& rgba) {
  return width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

int ImmediateDrawCalls(const ImmediateBatch& batch) {
  int calls = 0;
  for (const ImmediateCommand& command : batch.commands) {
    // Each command counts by itself; neighbouring triangle commands are not merged.
    if (command.kind == ImmediateCommand::Kind::Triangles && command.vertices.size() >= 3) ++calls;
  }
  return calls;
}

}  // namespace fc

namespace fc {

IndexedIndirectArguments IndirectArgumentsFor(const MeshData& mesh, std::uint32_t instanceCount) {
  IndexedIndirectArguments arguments;
  arguments.indexCount = static_cast<std::uint32_t>(mesh.indices.size());
  arguments.instanceCount = instanceCount;
  return arguments;
}

// Returns the first problem found. Each buffer's validity is tested before its kind, count or
// stride is asked for.
std::optional<std::string> IndirectBatchProblem(const IndirectMeshBatch& batch, const ComputeDevice& compute) {
  if (!compute.IsBufferValid(batch.arguments)) return "its arguments buffer is unknown";
  if (compute.BufferKind(batch.arguments) != ComputeBufferKind::IndirectArguments) {
    return "its arguments buffer is not of the indirect-arguments kind";
  }
  const long long bytes =
      static_cast<long long>(compute.BufferCount(batch.arguments)) * compute.BufferStride(batch.arguments);
  if (batch.argumentsOffset < 0 || batch.argumentsOffset % 4 != 0) {
    return "its arguments offset is not a whole number of 4-byte words";
  }
  // In a buffer of 24 bytes, offset 4 just fits (4 + 20 = 24), while offset 8 would need 28 and is
  // refused.
  if (batch.argumentsOffset + static_cast<long long>(sizeof(IndexedIndirectArguments)) > bytes) {
    return "its arguments offset leaves less than 20 bytes of the buffer";
  }
  if (!compute.IsBufferValid(batch.instances)) return "its instances buffer is unknown";
  if (compute.BufferStride(batch.instances) != static_cast<int>(sizeof(Vec4))) {
    return "its instances buffer does not hold one 4-vector per element";
  }
  return std::nullopt;
}

}  // namespace fc
