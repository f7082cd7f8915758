#pragma once
// The channels of a texel, as the channel-rearranging kernel selects them.

namespace fc {

enum class Channel { Red = 0, Green = 1, Blue = 2, Alpha = 3, Zero = 4 };

}  // namespace fc
