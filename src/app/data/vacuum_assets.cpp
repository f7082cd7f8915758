/*
 * Gathers the scene data, the sound bank and the effect chain for one run into a single object.
 * Scene data and registry come before the chain, which is looked up in the registry by the names
 * the scene data holds.
 */
#include "app/data/vacuum_assets.h"

#include <string>

#include "app/data/effect_assets.h"
#include "app/data/sound_data.h"
#include "gpu/screen_col.h"
#include "vacuum/vacuum_sound_names.h"

namespace fc {

namespace {

VacuumEffects ChainOf(const EffectRegistry& registry, const VacuumSceneData& data, const std::string& file) {
  VacuumEffects effects;
  effects.chain = ResolveEffects(registry, data.camera.effects, file, "camera.effects");
  for (PostProcessingEffect* effect : effects.chain) {
    // A null entry casts to null and is passed over; once a match is stored, later ones are
    // ignored.
    if (auto* tint = dynamic_cast<ScreenCol*>(effect); tint != nullptr && effects.screenCol == nullptr) {
      effects.screenCol = tint;
    }
  }
  return effects;
}

}  // namespace

void LoadVacuumAssets(const std::filesystem::path& assetsDirectory, VacuumAssets& assets) {
  const std::filesystem::path file = assetsDirectory / "scenes/vacuum.json";
  assets.data = LoadVacuumSceneData(file, file.string());
  const std::filesystem::path soundFile = assetsDirectory / "sounds.json";
  assets.sounds = LoadSoundBank(soundFile, soundFile.string(), VacuumSounds());
  assets.registry = LoadEffectAssets(assetsDirectory);
  // Resolves against assets.registry itself, not a local, so the chain's pointers refer to the
  // registry that lives on beside them.
  assets.effects = ChainOf(assets.registry, assets.data, file.string());
}

}  // namespace fc
