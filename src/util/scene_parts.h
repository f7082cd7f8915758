#pragma once
// Small building steps that templates and scene builders share.

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/vec.h"
#include "platform/render/mesh_renderer.h"

namespace fc {

// An empty object at a local position under parent: a marker other code
// reads the pose of.
inline GameObject& AddPoint(Scene& scene, const char* name, Transform& parent, Vec3 localPosition) {
  GameObject& object = scene.CreateObject(name, &parent);
  object.transform().setLocalPosition(localPosition);
  return object;
}

// A drawn part at a local position under parent.
inline MeshRenderer& AddPart(Scene& scene, const char* name, Transform& parent, Vec3 localPosition, const char* mesh) {
  MeshRenderer& renderer = AddPoint(scene, name, parent, localPosition).AddComponent<MeshRenderer>();
  renderer.mesh = mesh;
  return renderer;
}

}  // namespace fc
