#pragma once
// Sound for a test scene: every fire-fighting sound name as a short steady
// tone (the crackle a loop, as shipped), mixed offline so tests can count
// plays and measure what would be heard.

#include <memory>
#include <string_view>
#include <vector>

#include "game/sound_names.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/offline_mixer.h"
#include "platform/core/scene.h"

namespace fc::testing {

struct SceneSounds {
  AudioSystem* audio = nullptr;
  OfflineMixer* mixer = nullptr;

  int Plays(const char* name) const {
    auto it = audio->plays().find(name);
    return it == audio->plays().end() ? 0 : it->second;
  }
};

inline SceneSounds AttachSceneSounds(Scene& scene) {
  std::vector<SoundRecipe> recipes;
  for (const char* name : FirefightingSounds()) {
    SoundRecipe recipe;
    recipe.name = name;
    recipe.seconds = 0.3f;
    recipe.loop = std::string_view(name) == SoundNames::FireCrackle;
    recipe.maxVoices = recipe.loop ? 1 : 8;
    SoundLayer tone;
    tone.startHz = tone.endHz = 300.0f;
    tone.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    recipe.layers = {tone};
    recipes.push_back(recipe);
  }
  auto mixer = std::make_unique<OfflineMixer>();
  SceneSounds sounds;
  sounds.mixer = mixer.get();
  sounds.audio = &scene.AddSystem<AudioSystem>(std::make_shared<const SoundBank>(recipes, 8000), std::move(mixer));
  return sounds;
}

}  // namespace fc::testing
