#pragma once
// Draws its object's mesh with a material. The render device reads these
// components; the null device only records them.

#include <string>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace fc {

class MeshRenderer : public Component {
 public:
  static constexpr const char* kTypeName = "MeshRenderer";

  std::string mesh;  // a built-in mesh name ("box", "plane", ...) or a generated one
  Material material;
};

}  // namespace fc
