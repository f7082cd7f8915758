#pragma once
// The canvas the drawn pictures start from: every channel of every pixel at
// one value (0 for clear black, 255 for opaque white).

#include <cstddef>
#include <cstdint>

#include "platform/render/render_device.h"

namespace fc {

inline PixelImage BlankImage(int width, int height, std::uint8_t channels) {
  PixelImage image;
  image.width = width;
  image.height = height;
  image.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, channels);
  return image;
}

}  // namespace fc
