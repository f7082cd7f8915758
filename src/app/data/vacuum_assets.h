#pragma once
// What a run of the vacuum scene reads from its data files: the scene's
// data, the bank of its sounds, and the camera's chain of full-screen
// effects with the registry the chain points into (which therefore lives
// here too and never moves).

#include <filesystem>
#include <memory>

#include "app/data/vacuum_scene_data.h"
#include "app/scenes/vacuum_scene.h"
#include "gpu/effect_registry.h"
#include "platform/audio/sound_bank.h"

namespace fc {

struct VacuumAssets {
  VacuumAssets() = default;
  VacuumAssets(const VacuumAssets&) = delete;
  VacuumAssets& operator=(const VacuumAssets&) = delete;

  VacuumSceneData data;
  std::shared_ptr<const SoundBank> sounds;
  EffectRegistry registry;
  // The chain, and the tint the character drives: the chain's first ScreenCol.
  VacuumEffects effects;
};

// Reads scenes/vacuum.json, sounds.json and the effects under
// assetsDirectory into assets. A fault is a DataError naming file, field and
// rule.
void LoadVacuumAssets(const std::filesystem::path& assetsDirectory, VacuumAssets& assets);

}  // namespace fc
