#pragma once
// The sound recipes of assets/sounds.json, read and checked: every value
// the synthesizer could not honour (a pitch above half the sample rate, an
// envelope longer than its layer, a layer that starts after its sound
// ends) is a DataError naming the field.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/sound_recipe.h"

namespace fc {

struct SoundData {
  int sampleRate = 22050;
  std::vector<SoundRecipe> sounds;
};

SoundData LoadSoundData(const std::filesystem::path& file, const std::string& displayName);

}  // namespace fc
