#pragma once
// The sounds a scene can play, synthesized once from their recipes and
// looked up by name.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/sound_recipe.h"

namespace fc {

struct SoundBuffer {
  SoundRecipe recipe;          // name, gain, loop, voice limit, positioning
  std::vector<float> samples;  // mono, -1..1
  int sampleRate = 22050;
  double seconds() const;
};

class SoundBank {
 public:
  SoundBank() = default;
  // Synthesizes every recipe at the sample rate.
  SoundBank(const std::vector<SoundRecipe>& recipes, int sampleRate);

  int sampleRate() const { return sampleRate_; }
  std::size_t size() const { return sounds_.size(); }
  const SoundBuffer& at(std::size_t index) const { return sounds_[index]; }
  // The index of the named sound, if the bank has it.
  std::optional<std::size_t> Find(std::string_view name) const;

 private:
  int sampleRate_ = 22050;
  std::vector<SoundBuffer> sounds_;
};

}  // namespace fc
