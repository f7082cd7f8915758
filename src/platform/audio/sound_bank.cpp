/*
 * Renders each recipe to samples when the bank is built, keeping the recipes' order, so a sound's
 * index is its recipe's place in the list.
 */
#include "platform/audio/sound_bank.h"

#include "platform/audio/synth.h"

namespace fc {

SoundBank::SoundBank(const std::vector<SoundRecipe>& recipes, int sampleRate) : sampleRate_(sampleRate) {
  sounds_.reserve(recipes.size());
  for (const SoundRecipe& recipe : recipes) {
    SoundBuffer buffer;
    buffer.recipe = recipe;
    buffer.samples = Synthesize(recipe, sampleRate);
    buffer.sampleRate = sampleRate;
    sounds_.push_back(std::move(buffer));
  }
}

double SoundBuffer::seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }

// Linear search for an exact match; of duplicate names the first wins.
std::optional<std::size_t> SoundBank::Find(std::string_view name) const {
  for (std::size_t i = 0; i < sounds_.size(); ++i) {
    if (sounds_[i].recipe.name == name) return i;
  }
  return std::nullopt;
}

}  // namespace fc
