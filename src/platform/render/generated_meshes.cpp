/*
 * Lends device meshes to the Mesh objects a frame draws, moving each between the in-use map and
 * the free list; EndFrame has to follow all of a frame's Use calls.
 */
#include "platform/render/generated_meshes.h"

#include "platform/render/mesh.h"

namespace fc {

MeshId GeneratedMeshes::Use(RenderDevice& device, const Mesh& mesh) {
  if (mesh.triangleCount() == 0) return 0;
  if (auto it = inUse_.find(mesh.id()); it != inUse_.end()) {
    Entry& entry = it->second;
    entry.used = true;
    if (entry.version != mesh.version()) {
      // Refused data leaves the device mesh as it was: that shape is drawn
      // until the mesh changes again.
      if (!device.UpdateMesh(entry.device, mesh.data())) return entry.device;
      entry.version = mesh.version();
    }
    return entry.device;
  }
  MeshId id = 0;
  // Popped only after the update succeeded: a free mesh that refuses the data stays in the list
  // and a new one is made instead.
  if (!free_.empty() && device.UpdateMesh(free_.back(), mesh.data())) {
    id = free_.back();
    free_.pop_back();
  } else {
    id = device.CreateMesh(mesh.data());
    if (id == 0) return 0;
  }
  inUse_.emplace(mesh.id(), Entry{id, mesh.version(), true});
  return id;
}

void GeneratedMeshes::EndFrame() {
  for (auto it = inUse_.begin(); it != inUse_.end();) {
    if (it->second.used) {
      it->second.used = false;
      ++it;
    } else {
      free_.push_back(it->second.device);
      it = inUse_.erase(it);
    }
  }
}

}  // namespace fc
