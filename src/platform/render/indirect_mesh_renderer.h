#pragma once
// Draws a built-in mesh once per instance at positions a compute kernel
// wrote, with one indirect instanced draw a frame
// (RenderDevice::DrawMeshesIndirect): `arguments` holds the draw's
// IndexedIndirectArguments at argumentsOffset bytes, `instances` one Vec4
// per instance (world position in xyz, uniform scale of the mesh in w).
// Both are buffers of the compute device of the render device that draws
// the scene (the one the scene's compute runs on when it renders). The
// object's own pose plays no part: the kernel writes world positions. With
// either buffer unset (0) nothing is drawn.

#include <string>

#include "platform/core/component.h"
#include "platform/render/compute_device.h"
#include "platform/render/material.h"

namespace fc {

class IndirectMeshRenderer : public Component {
 public:
  static constexpr const char* kTypeName = "IndirectMeshRenderer";

  std::string mesh = "sphere";  // a built-in mesh name
  ComputeBufferId arguments = 0;
  int argumentsOffset = 0;
  ComputeBufferId instances = 0;
  Material material;  // its colour, lighting and transparency; no texture
};

}  // namespace fc
