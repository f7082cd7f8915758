#pragma once
// Four floats, as compute kernels take them: a position with a spare
// component, a colour, a channel mask. 16 bytes with no padding, so arrays
// of it upload as they are.

namespace fc {

struct Vec4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr bool operator==(const Vec4&) const = default;
};
static_assert(sizeof(Vec4) == 16);

}  // namespace fc
