/*
 * Builds the sprite by giving each pixel an alpha of 1 - r * r, where r is its centre's distance
 * from the middle in half-widths.
 */
#include "platform/render/soft_sprite.h"

#include <algorithm>
#include <cmath>

namespace fc {

std::vector<std::uint8_t> SoftRoundSprite(int size) {
  std::vector<std::uint8_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 255);
  const float half = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - half) / half;
      const float dy = (static_cast<float>(y) + 0.5f - half) / half;
      // The cap gives corners outside the circle alpha 0: at size 64, pixel (0, 0) has r of about
      // 1.39 before it.
      const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
      const float fall = 1.0f - r * r;  // smooth towards the rim
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
      pixels[i + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(fall, 0.0f, 1.0f) * 255.0f));
    }
  }
  return pixels;
}

}  // namespace fc
