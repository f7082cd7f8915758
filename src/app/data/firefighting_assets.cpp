/*
 * Loads the data files of the firefighting game into one FirefightingAssets and checks the
 * references between them. Each loader checks its own file; the checks here need the animators and
 * the scene together, so they follow both loads. The first fault throws, and no partly filled
 * result is returned.
 */
#include "app/data/firefighting_assets.h"

#include <algorithm>

#include "app/data/animator_data.h"
#include "app/data/data_error.h"
#include "app/data/level_assets.h"
#include "app/data/sound_data.h"
#include "game/sound_names.h"

namespace fc {

const std::vector<std::string>& FirefightingRequiredControllers() {
  static const std::vector<std::string> names = {"PausePanel", "Civilian", "Crew"};
  return names;
}

FirefightingAssets LoadFirefightingAssets(const std::filesystem::path& assetsDirectory) {
  // Gives each loader the full path and the same path as text for its error messages. The return
  // type follows the loader's.
  auto load = [&](const char* relative, auto loader) {
    const std::filesystem::path file = assetsDirectory / relative;
    return loader(file, file.string());
  };
  FirefightingAssets assets;
  assets.levels = load("levels.json", LoadLevelData);
  assets.upgrades = load("upgrades.json", LoadUpgradeData);
  assets.animators = load("animators.json", LoadAnimatorControllers);
  assets.scene = load("scenes/firefighting.json", LoadFirefightingSceneData);
  if (assets.animators.count(assets.scene.player.animator) == 0) {
    throw DataError((assetsDirectory / "scenes/firefighting.json").string(), "Player.animator",
                    "names no controller of animators.json (\"" + assets.scene.player.animator + "\")");
  }
  // These controllers are required whatever the scene file says, so a missing one is reported
  // against animators.json.
  for (const std::string& name : FirefightingRequiredControllers()) {
    if (assets.animators.count(name) == 0) {
      throw DataError((assetsDirectory / "animators.json").string(), "controllers." + name,
                      "is required: the scene's " + name + " objects use it");
    }
  }
  const std::filesystem::path soundFile = assetsDirectory / "sounds.json";
  // The loader also receives the list from FirefightingSounds, which sound_data uses alongside the
  // file.
  assets.sounds = LoadSoundBank(soundFile, soundFile.string(), FirefightingSounds());
  return assets;
}

}  // namespace fc
