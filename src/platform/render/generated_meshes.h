#pragma once
// The device meshes of the Mesh objects a renderer draws (MeshFilter): one
// device mesh per Mesh, made the first time it is drawn and rewritten only
// when the Mesh's version moved, so a steady frame uploads nothing. A Mesh
// that a frame did not draw gives its device mesh back at the frame's end,
// and the next new Mesh takes it over instead of making another, so meshes
// that come and go (one tube per session) do not pile up on the device.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/render_device.h"

namespace fc {

class Mesh;

class GeneratedMeshes {
 public:
  // The device mesh showing mesh as it stands, or 0 for a mesh with no
  // triangles or one the device refused.
  MeshId Use(RenderDevice& device, const Mesh& mesh);
  // Ends a frame: the device meshes of Meshes not used since the last call
  // become free for new ones.
  void EndFrame();

  // Device meshes held, in use and free.
  int deviceMeshes() const { return static_cast<int>(inUse_.size() + free_.size()); }
  int freeDeviceMeshes() const { return static_cast<int>(free_.size()); }

 private:
  struct Entry {
    MeshId device = 0;
    std::uint64_t version = 0;
    bool used = false;  // this frame
  };
  std::unordered_map<std::uint64_t, Entry> inUse_;  // by Mesh id
  std::vector<MeshId> free_;
};

}  // namespace fc
