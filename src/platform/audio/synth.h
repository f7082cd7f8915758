#pragma once
// The synthesizer: turns a recipe into mono samples in -1..1, exactly
// recipe.seconds long. It is deterministic: noise comes from a generator of
// its own seeded by the sound's name, never from the game's random numbers,
// so the same recipe always gives the same samples.

#include <vector>

#include "platform/audio/sound_recipe.h"

namespace fc {

std::vector<float> Synthesize(const SoundRecipe& recipe, int sampleRate);

// The envelope's level (0..1) at time t seconds into a layer of the given
// length.
float EnvelopeLevel(const Envelope& envelope, float layerSeconds, float t);

}  // namespace fc
