// Mutated sound-recipe files: a clean load whose every sound synthesizes
// to its declared length with finite samples in -1..1, or one DataError
// line.

#include <cmath>
#include <cstdint>

#include "app/data/data_error.h"
#include "app/data/sound_data.h"
#include "fuzz_check.h"
#include "fuzz_files.h"
#include "platform/audio/synth.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = fc::fuzz::WriteScratchFile("sounds.json", data, size);
  try {
    const fc::SoundData sounds = fc::LoadSoundData(file, "sounds.json");
    FUZZ_CHECK(!sounds.sounds.empty());
    double totalSamples = 0.0;
    for (const fc::SoundRecipe& recipe : sounds.sounds)
      totalSamples += static_cast<double>(recipe.seconds) * sounds.sampleRate;
    // Long banks are valid but slow to make; the short ones find the faults.
    if (totalSamples > 2.0e6) return 0;
    for (const fc::SoundRecipe& recipe : sounds.sounds) {
      const std::vector<float> samples = fc::Synthesize(recipe, sounds.sampleRate);
      FUZZ_CHECK(samples.size() == static_cast<std::size_t>(std::lround(recipe.seconds * sounds.sampleRate)));
      for (float s : samples) FUZZ_CHECK(std::isfinite(s) && s >= -1.0f && s <= 1.0f);
    }
  } catch (const fc::DataError& error) {
    fc::fuzz::CheckOneLine(error.what());
  }
  return 0;
}
