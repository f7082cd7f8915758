// The sound recipes: the shipped file loads, defines every sound the scene
// plays and synthesizes them at start-up; every rule the synthesizer needs
// is enforced with one line naming the file, the field and the rule.

#include "app/data/sound_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/data/data_error.h"
#include "app/data/firefighting_assets.h"
#include "asset_copy.h"
#include "game/sound_names.h"
#include "vacuum/vacuum_sound_names.h"

namespace fc {
namespace {

using nlohmann::json;

// The names come from the two lists the code keeps, not from the file, so a name added to either
// list needs a recipe before this passes. Each sound is looked up, then measured for length and
// loudness.
TEST(ShippedSounds, EverySoundTheScenesNameIsSynthesizedAtItsDeclaredLength) {
  const FirefightingAssets assets = LoadFirefightingAssets(FIRECREW_TEST_ASSETS);
  ASSERT_NE(assets.sounds, nullptr);
  const SoundBank& bank = *assets.sounds;
  // Held in locals so that begin and end below belong to one and the same container.
  const auto firefighting = FirefightingSounds();
  const auto vacuum = VacuumSounds();
  std::vector<const char*> names(firefighting.begin(), firefighting.end());
  names.insert(names.end(), vacuum.begin(), vacuum.end());
  for (const char* name : names) {
    const auto index = bank.Find(name);
    ASSERT_TRUE(index.has_value()) << name;
    const SoundBuffer& sound = bank.at(*index);
    // The length is rounded, not cut: 0.0125 s at 22050 Hz would be 275.625 samples, which gives
    // 276.
    EXPECT_EQ(sound.samples.size(), static_cast<std::size_t>(std::lround(sound.recipe.seconds * bank.sampleRate())))
        << name;
    // The comparison goes by magnitude, so a deep trough counts as much as a crest. Samples 0.2,
    // -0.6 and 0.4 pick -0.6, and the outer fabs turns that into a peak of 0.6.
    const float peak = std::fabs(*std::max_element(sound.samples.begin(), sound.samples.end(),
                                                   [](float a, float b) { return std::fabs(a) < std::fabs(b); }));
    EXPECT_GT(peak, 0.05f) << name << " is all but silent";
    EXPECT_LE(peak, 1.0f) << name;
  }
  const SoundBuffer& crackle = bank.at(*bank.Find(SoundNames::FireCrackle));
  EXPECT_TRUE(crackle.recipe.loop);
  EXPECT_EQ(crackle.recipe.maxVoices, 1);
  EXPECT_FALSE(bank.at(*bank.Find(SoundNames::ButtonClick)).recipe.positional) << "the UI's sounds are not placed";
}

TEST(ShippedSounds, DefaultsHoldWhereARecipeIsSilent) {
  testing::AssetCopy copy;
  json document = copy.Read("sounds.json");
  // The layer is present but empty, because a recipe without layers is rejected. Every layer value
  // checked below therefore comes from a default.
  document["sounds"].push_back(json{{"name", "bare"}, {"seconds", 0.5}, {"layers", json::array({json::object()})}});
  copy.Write("sounds.json", document);
  const SoundData data = LoadSoundData(copy.file("sounds.json"), "sounds.json");
  // The recipe was appended last, so back() finds it as long as the loader keeps the order of the
  // file.
  const SoundRecipe& bare = data.sounds.back();
  // Gain and voices are compared with a default-built recipe and follow a change to it. The
  // layer's values are written out below, so changing those defaults fails the test.
  const SoundRecipe defaults;
  EXPECT_EQ(bare.gain, defaults.gain);
  EXPECT_EQ(bare.maxVoices, defaults.maxVoices);
  EXPECT_TRUE(bare.positional);
  EXPECT_FALSE(bare.loop);
  ASSERT_EQ(bare.layers.size(), 1u);
  EXPECT_EQ(bare.layers[0].wave, Waveform::Sine);
  EXPECT_EQ(bare.layers[0].startHz, 440.0f);
  EXPECT_EQ(bare.layers[0].endHz, 440.0f) << "no sweep unless asked";
  EXPECT_EQ(bare.layers[0].filter, FilterKind::None);
}

// One broken edit and the error it must cause. The pointer is a JSON pointer to the value replaced
// or added, except when the value is discarded: then it is the plain name of the sound to remove.
struct BadSoundCase {
  const char* name;
  const char* pointer;
  json value;
  const char* field;
  // Matched as a part of the rule's text, so an empty string accepts whatever wording is given.
  const char* rule;
};

class BadSounds : public ::testing::TestWithParam<BadSoundCase> {};

TEST_P(BadSounds, AreRejectedWithFileFieldAndRuleOnOneLine) {
  const BadSoundCase& c = GetParam();
  testing::AssetCopy copy;
  if (c.value.is_discarded()) {
    json document = copy.Read("sounds.json");
    auto& sounds = document["sounds"];
    // Removal goes by name, so the sound may stand anywhere in the list. Reading a key of a const
    // json requires that key to exist, so each shipped sound must have a name.
    sounds.erase(std::remove_if(sounds.begin(), sounds.end(), [&](const json& s) { return s["name"] == c.pointer; }),
                 sounds.end());
    copy.Write("sounds.json", document);
  } else {
    copy.Edit("sounds.json", c.pointer, c.value);
  }
  try {
    LoadFirefightingAssets(copy.directory());
    FAIL() << "accepted " << c.name;
  } catch (const DataError& error) {
    const std::string message = error.what();
    // The field must match exactly, while the rule and the file are searched for a part of their
    // text.
    EXPECT_EQ(error.field(), c.field) << message;
    EXPECT_NE(error.rule().find(c.rule), std::string::npos) << message;
    EXPECT_NE(error.file().find("sounds.json"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos);
  }
}

// A discarded value works as a marker because it is not something a JSON file can hold, unlike
// null.
const json kRemoveSound = json::value_t::discarded;

// The rows lean on the shipped file: its second sound needs a second layer, and 12000 Hz exceeds
// half the sample rate only while that rate is below 24000. The field blamed can differ from the
// one edited: a later delay is reported against the layer's seconds, a longer release against the
// whole envelope.
INSTANTIATE_TEST_SUITE_P(
    Rules, BadSounds,
    ::testing::Values(BadSoundCase{"an unknown wave", "/sounds/0/layers/0/wave", "organ", "sounds[0].layers[0].wave",
                                   "must be sine, square"},
                      BadSoundCase{"an unknown filter", "/sounds/0/layers/0/filter", "bandPass",
                                   "sounds[0].layers[0].filter", "must be none, lowPass or highPass"},
                      BadSoundCase{"a pitch above half the sample rate", "/sounds/1/layers/1/startHz", 12000,
                                   "sounds[1].layers[1].startHz", "must be in"},
                      BadSoundCase{"a sample rate too low", "/sampleRate", 4000, "sampleRate", "must be in"},
                      BadSoundCase{"a sound of no length", "/sounds/0/seconds", 0, "sounds[0].seconds", "must be in"},
                      BadSoundCase{"an envelope longer than its layer", "/sounds/1/layers/1/envelope/release", 0.2,
                                   "sounds[1].layers[1].envelope", "must not exceed the layer's length"},
                      BadSoundCase{"a layer past its sound's end", "/sounds/1/layers/1/delay", 0.15,
                                   "sounds[1].layers[1].seconds", "must not exceed the sound's seconds"},
                      BadSoundCase{"a layer starting after its sound", "/sounds/0/layers/0/delay", 1.0,
                                   "sounds[0].layers[0].delay", "must be shorter than the sound's seconds"},
                      BadSoundCase{"a gain above full", "/sounds/0/gain", 1.5, "sounds[0].gain", "must be in"},
                      BadSoundCase{"more voices than the mixer has", "/sounds/0/maxVoices", 100, "sounds[0].maxVoices",
                                   "must be in"},
                      BadSoundCase{"no layers", "/sounds/0/layers", json::array(), "sounds[0].layers", "at least 1"},
                      BadSoundCase{"a misspelt key", "/sounds/0/layers/0/atack", 0.1, "sounds[0].layers[0].atack", ""},
                      BadSoundCase{"two sounds of one name", "/sounds/1/name", "waterThrow", "sounds[1].name",
                                   "names another sound already"},
                      BadSoundCase{"a sound the scene plays is missing", "fireOut", kRemoveSound, "sounds",
                                   "must define the sound \"fireOut\""}),
    [](const ::testing::TestParamInfo<BadSoundCase>& param) {
      std::string name = param.param.name;
      // GoogleTest wants names of letters, digits and underscores, unique within the suite, so "a
      // misspelt key" becomes a_misspelt_key. Labels that differ only in punctuation would
      // collide.
      std::replace_if(
          name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
      return name;
    });

}  // namespace
}  // namespace fc
