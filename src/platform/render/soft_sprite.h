#pragma once
// A round picture that fades from opaque in the middle to clear at the
// rim: the shadow under a character and the default particle sprite.

#include <cstdint>
#include <vector>

namespace fc {

// Size of the soft round sprite the devices draw particles of texture 0 with.
inline constexpr int kBuiltInSpriteSize = 64;

// size x size RGBA8 pixels, white, alpha falling smoothly from 1 at the
// centre to 0 at the edge of the inscribed circle.
std::vector<std::uint8_t> SoftRoundSprite(int size);

}  // namespace fc
