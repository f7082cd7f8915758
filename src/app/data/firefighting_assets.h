#pragma once
// Everything the fire-fighting scene is built from, loaded and validated in
// one go before anything else happens, so that bad data stops the program
// before it writes anything.

#include <filesystem>

#include "app/data/firefighting_scene_data.h"
#include "game/level_data.h"

namespace fc {

struct FirefightingAssets {
  LevelData levels;
  UpgradeScriptable upgrades;
  FirefightingSceneData scene;
};

// Reads levels.json, upgrades.json and scenes/firefighting.json from the
// assets folder. Throws DataError on the first violation.
FirefightingAssets LoadFirefightingAssets(const std::filesystem::path& assetsDirectory);

}  // namespace fc
