#pragma once
// Small building steps that templates and scene builders share.

#include <string>

#include "platform/core/color.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/vec.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace fc {

// An empty object at a local position under parent: a marker other code
// reads the pose of.
inline GameObject& AddPoint(Scene& scene, const char* name, Transform& parent, Vec3 localPosition) {
  GameObject& object = scene.CreateObject(name, &parent);
  object.transform().setLocalPosition(localPosition);
  return object;
}

// A plain lit material of one colour.
inline Material Lit(const std::string& name, Rgba color) {
  Material material;
  material.name = name;
  material.color = color;
  return material;
}

// Draws object with mesh through material.
inline MeshRenderer& Look(GameObject& object, const char* mesh, const Material& material) {
  MeshRenderer& look = object.AddComponent<MeshRenderer>();
  look.mesh = mesh;
  look.material = material;
  return look;
}

// A drawn part at a local position under parent.
inline MeshRenderer& AddPart(Scene& scene, const char* name, Transform& parent, Vec3 localPosition, const char* mesh) {
  MeshRenderer& renderer = AddPoint(scene, name, parent, localPosition).AddComponent<MeshRenderer>();
  renderer.mesh = mesh;
  return renderer;
}

// A character model's own kinematic body with an upright capsule trigger
// from its feet up, so that the model's contacts stay its own instead of
// passing to a body above it.
inline CapsuleCollider& AddBodyTrigger(GameObject& model, float radius, float height) {
  model.AddComponent<Rigidbody>().isKinematic = true;
  CapsuleCollider& trigger = model.AddComponent<CapsuleCollider>();
  trigger.isTrigger = true;
  trigger.radius = radius;
  trigger.height = height;
  trigger.center = {0.0f, height * 0.5f, 0.0f};
  return trigger;
}

}  // namespace fc
