#pragma once
// Everything the fire-fighting scene is built from, loaded and validated in
// one go before anything else happens, so that bad data stops the program
// before it writes anything.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/data/firefighting_scene_data.h"
#include "game/level_data.h"
#include "platform/anim/animator_controller.h"
#include "platform/audio/sound_bank.h"

namespace fc {

struct FirefightingAssets {
  LevelData levels;
  UpgradeScriptable upgrades;
  FirefightingSceneData scene;
  std::map<std::string, std::shared_ptr<const AnimatorController>> animators;  // by controller name
  std::shared_ptr<const SoundBank> sounds;                                     // synthesized from sounds.json at load
};

// Controllers of animators.json that the scene builds objects with, besides
// the fire-fighter's own (Player.animator).
const std::vector<std::string>& FirefightingRequiredControllers();

// Reads levels.json, upgrades.json, animators.json, sounds.json (and
// synthesizes its sounds, each of the scene's names required) and
// scenes/firefighting.json from the assets folder; the scene's controller
// names must exist. Throws DataError on the first violation.
FirefightingAssets LoadFirefightingAssets(const std::filesystem::path& assetsDirectory);

}  // namespace fc
