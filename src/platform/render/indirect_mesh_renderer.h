#pragma once
// Draws a mesh once per instance with one indirect instanced draw, the
// draw's arguments and the instances' places both in compute buffers, so
// that a kernel can write them (see IndirectMeshBatch in render_device.h):
// `arguments` holds IndexedIndirectArguments at argumentsOffset bytes,
// `instances` one 4-float vector per instance (world position in xyz, a
// uniform scale in w). The buffers belong to the render device's compute
// device. The object's own pose plays no part: the places are world ones.

#include <string>

#include "platform/core/component.h"
#include "platform/render/compute_device.h"
#include "platform/render/material.h"

namespace fc {

class IndirectMeshRenderer : public Component {
 public:
  static constexpr const char* kTypeName = "IndirectMeshRenderer";

  std::string mesh;   // a built-in mesh name ("box", "sphere", ...)
  Material material;  // colour, lit and transparent are used
  ComputeBufferId arguments = 0;
  int argumentsOffset = 0;
  ComputeBufferId instances = 0;
};

}  // namespace fc
