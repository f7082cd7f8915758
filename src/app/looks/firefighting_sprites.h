#pragma once
// The pictures the fire-fighting scene names: one card per power on the
// upgrade panel's buttons, each a rounded card in the power's colour with
// a symbol of what it does drawn on its left; "flame", the tongue of
// flame on each fire particle; and "sound_on" and "sound_off", the HUD's
// speaker button.

#include <string>
#include <utility>
#include <vector>

#include "platform/render/render_device.h"

namespace fc {

std::vector<std::pair<std::string, PixelImage>> FirefightingSprites();

}  // namespace fc
