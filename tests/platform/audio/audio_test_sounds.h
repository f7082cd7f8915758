#pragma once
// Small banks for the audio tests: steady tones whose loudness and length
// are easy to read back from a mix.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/sound_bank.h"

namespace fc::testing {

inline constexpr int kTestRate = 8000;

// A full-scale 400 Hz sine that starts and ends at once.
inline SoundRecipe SteadyTone(std::string name, float seconds, int maxVoices = 4, bool loop = false,
                              bool positional = true) {
  SoundRecipe recipe;
  recipe.name = std::move(name);
  recipe.seconds = seconds;
  recipe.loop = loop;
  recipe.maxVoices = maxVoices;
  recipe.positional = positional;
  SoundLayer layer;
  layer.startHz = layer.endHz = 400.0f;
  layer.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
  recipe.layers = {layer};
  return recipe;
}

inline std::shared_ptr<const SoundBank> Bank(std::vector<SoundRecipe> recipes) {
  return std::make_shared<const SoundBank>(recipes, kTestRate);
}

}  // namespace fc::testing
