#pragma once
// One look of the floor: its material and the camera's background colour.

#include "platform/core/color.h"
#include "platform/render/material.h"

namespace fc {

struct BackgroundMaterialObject {
  Material bgMaterial;
  Rgba bgColor;
};

}  // namespace fc
