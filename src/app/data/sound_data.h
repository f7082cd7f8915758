#pragma once
// The sound recipes of assets/sounds.json, read and checked: every value
// the synthesizer could not honour (a pitch above half the sample rate, an
// envelope longer than its layer, a layer that starts after its sound
// ends) is a DataError naming the field.

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/sound_bank.h"
#include "platform/audio/sound_recipe.h"

namespace fc {

struct SoundData {
  int sampleRate = 22050;
  std::vector<SoundRecipe> sounds;
};

SoundData LoadSoundData(const std::filesystem::path& file, const std::string& displayName);

// The recipes of the file synthesized into a bank, refusing (DataError)
// a file that lacks one of the sounds a scene plays.
std::shared_ptr<const SoundBank> LoadSoundBank(const std::filesystem::path& file, const std::string& displayName,
                                               std::span<const char* const> required);

}  // namespace fc
