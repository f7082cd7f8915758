#include "app/data/firefighting_assets.h"

#include "app/data/level_assets.h"

namespace fc {

FirefightingAssets LoadFirefightingAssets(const std::filesystem::path& assetsDirectory) {
  auto load = [&](const char* relative, auto loader) {
    const std::filesystem::path file = assetsDirectory / relative;
    return loader(file, file.string());
  };
  FirefightingAssets assets;
  assets.levels = load("levels.json", LoadLevelData);
  assets.upgrades = load("upgrades.json", LoadUpgradeData);
  assets.scene = load("scenes/firefighting.json", LoadFirefightingSceneData);
  return assets;
}

}  // namespace fc
