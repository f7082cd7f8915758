#pragma once
// The fire-fighting scene's canvas: the title view, the HUD along the top,
// the upgrade panel with its power buttons, the level-up and game-over
// screens, the black fade and the focus-paused screen. Their layout,
// colours and words come from the scene data's "hud" section.

#include "app/data/firefighting_assets.h"
#include "platform/core/scene.h"
#include "ui/ui_manager.h"

namespace fc {

UIManager& BuildFirefightingHud(Scene& scene, const FirefightingAssets& assets);

}  // namespace fc
