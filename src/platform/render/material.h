#pragma once
// Surface description of a renderer: a named material with a base colour,
// an optional texture, lighting and transparency.

#include <string>

#include "platform/core/color.h"

namespace fc {

struct Material {
  std::string name;
  Rgba color = Rgba::White();
  std::string texture;  // asset path; empty for none
  bool lit = true;
  bool transparent = false;

  bool operator==(const Material&) const = default;
};

}  // namespace fc
