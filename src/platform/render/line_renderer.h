#pragma once
// A ribbon through a list of points, `width` wide and turned to face the
// camera, in one colour. The points are world coordinates, or with
// useWorldSpace off local to the object (moving with it).

#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/vec.h"

namespace fc {

class LineRenderer : public Component {
 public:
  static constexpr const char* kTypeName = "LineRenderer";

  std::vector<Vec3> positions;
  float width = 0.1f;
  Rgba color = Rgba::White();
  bool useWorldSpace = true;
};

}  // namespace fc
