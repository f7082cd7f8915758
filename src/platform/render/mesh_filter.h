#pragma once
// Draws a Mesh that game code owns, with its object's pose and a material.
// With no mesh, or an empty one, nothing is drawn. The mesh must outlive its
// use here: clear `mesh` before destroying it.

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace fc {

class MeshFilter : public Component {
 public:
  static constexpr const char* kTypeName = "MeshFilter";

  Mesh* mesh = nullptr;  // not owned
  Material material;
};

}  // namespace fc
