#pragma once
// One colour step of one gradient key: the key's current colour and its
// place on the gradient. Every hit on a fire darkens its steps in place.

#include "platform/core/color.h"

namespace fc {

struct ColorContainer {
  ColorContainer(Rgba col, float t) : color(col), time(t) {}

  Rgba color;
  float time = 0.0f;  // 0..1
};

}  // namespace fc
