#pragma once
// A perspective camera at its object's pose. It clears the frame with its
// background colour.

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace fc {

class Camera : public Component {
 public:
  static constexpr const char* kTypeName = "Camera";

  Rgba backgroundColor = Rgba{0.19f, 0.30f, 0.47f, 1.0f};
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
};

}  // namespace fc
