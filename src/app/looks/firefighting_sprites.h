#pragma once
// The pictures the fire-fighting scene names: one card per power on the
// upgrade panel's buttons, each a rounded card in the power's colour with
// a symbol of what it does drawn on its left, and "flame", the tongue of
// flame on each fire particle.

#include <string>
#include <utility>
#include <vector>

#include "platform/render/render_device.h"

namespace fc {

std::vector<std::pair<std::string, PixelImage>> FirefightingSprites();

}  // namespace fc
