#pragma once
// The convex outline that holds every visible texel of a sprite, so that a
// particle is drawn as that polygon instead of its whole square: the
// texels left outside are fully transparent and add nothing to the frame
// in any blend mode, yet a square would still pay to blend them.
//
// Corners are in quad units, as the particle quad is laid out: x to the
// right, y up, the square spanning -0.5..0.5 each way, so corner (x, y)
// shows the picture at u = x + 0.5, v = 0.5 - y (v = 0 the top row). They
// go round counter-clockwise and can be drawn as a triangle fan.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/vec.h"

namespace fc {

struct SpriteOutline {
  // Eight sides: each corner adds a triangle to the fan, and a software
  // rasterizer shades the blocks along every inner edge once per triangle
  // that touches them, so a sixteen-sided fan cost more than the whole
  // square it saved half of. Eight sides hold a round sprite in 0.88 of its
  // square with six triangles.
  static constexpr int kMostCorners = 8;
  std::array<Vec2, kMostCorners> corners{};
  int count = 0;  // 0: the sprite shows nothing

  // The whole square.
  static SpriteOutline FullQuad();
  // Shoelace area in quad units (the full quad is 1).
  float Area() const;
};

// The tightest polygon, with edges in kMostCorners fixed directions, around
// every texel whose alpha is above zero, widened by one texel all round so
// that linear filtering at its edge reads only transparent texels. Pixels
// that are not width x height x 4 bytes give the full quad.
SpriteOutline VisibleOutline(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace fc
