#pragma once
// The repeating pictures of the floor looks. Each is a light pattern around
// white that multiplies the look's colour, so the floor keeps its colour
// and gains the detail that shows the fire-fighter moving over it:
//   floor_asphalt   fine grit
//   floor_meadow    blades and tufts of grass
//   floor_sand      wind ripples
//   floor_tiles     square tiles with grout lines

#include <string>
#include <utility>
#include <vector>

#include "platform/render/render_device.h"

namespace fc {

std::vector<std::pair<std::string, PixelImage>> FloorPatterns();

}  // namespace fc
