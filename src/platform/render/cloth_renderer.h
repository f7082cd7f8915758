#pragma once
// Draws the Cloth on its own object with a material: a mesh made anew each
// frame from the cloth's nodes as they stand (world positions, smooth
// normals, texture coordinates running 0..1 across the columns and down the
// rows). Both sides show lit by their own side's normal: each face is drawn
// twice, a hair apart, facing away from each other, so the nearer copy is
// the one that faces the camera. With no enabled Cloth on the object it
// draws nothing.

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace fc {

class ClothRenderer : public Component {
 public:
  static constexpr const char* kTypeName = "ClothRenderer";

  Material material;
};

}  // namespace fc
