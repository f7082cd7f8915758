#pragma once
// Surface description of a renderer: a named material with a base colour,
// an optional texture, lighting and transparency.

#include <string>

#include "platform/core/color.h"

namespace fc {

struct Material {
  std::string name;
  Rgba color = Rgba::White();
  std::string texture;  // a picture's name (see SceneRenderer::AddPicture); empty for none
  // How many times the texture repeats across the mesh's texture
  // coordinates (a tiled picture's pattern over a large floor).
  float tiling = 1.0f;
  bool lit = true;
  bool transparent = false;

  bool operator==(const Material&) const = default;
};

}  // namespace fc
