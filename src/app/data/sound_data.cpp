/*
 * Turns a JSON list of sound recipes into checked data and, for a scene, into a synthesized bank.
 * LoadSoundBank calls LoadSoundData, which reads the sample rate first because the pitch limits of
 * the layers depend on it, then a sound's length before its layers, which must fit inside it. The
 * names a scene requires are checked before the bank is made.
 */
#include "app/data/sound_data.h"

#include <algorithm>
#include <set>

#include "app/data/data_error.h"
#include "app/data/json_reader.h"
#include "platform/audio/audio_system.h"

namespace fc {

namespace {

// Lengths are compared with a little slack for decimal fractions.
constexpr float kSlack = 1e-4f;

// The text starts as sine, so a layer without the key gets a sine wave. Matching is exact,
// including case: "Sine" is refused. Fail ends the read with an error, which is why no return
// follows it.
Waveform ReadWave(JsonObject& layer) {
  std::string text = "sine";
  layer.Read("wave", text);
  if (text == "sine") return Waveform::Sine;
  if (text == "square") return Waveform::Square;
  if (text == "triangle") return Waveform::Triangle;
  if (text == "saw") return Waveform::Saw;
  if (text == "noise") return Waveform::Noise;
  if (text == "crackle") return Waveform::Crackle;
  layer.Fail("wave", "must be sine, square, triangle, saw, noise or crackle");
}

FilterKind ReadFilter(JsonObject& layer) {
  std::string text = "none";
  layer.Read("filter", text);
  if (text == "none") return FilterKind::None;
  if (text == "lowPass") return FilterKind::LowPass;
  if (text == "highPass") return FilterKind::HighPass;
  layer.Fail("filter", "must be none, lowPass or highPass");
}

SoundLayer ReadLayer(JsonObject& object, const SoundRecipe& sound, int sampleRate) {
  SoundLayer layer;
  layer.wave = ReadWave(object);
  // Pitches stay below half the sample rate, where they can still be made.
  const NumberRange audible = Range(20, 0.45 * sampleRate);
  // At a rate of 22050 the upper limit is 0.45 * 22050 = 9922.5 Hz, at 8000 it is 3600 Hz, so a
  // pitch accepted at one rate can fail at a lower one.
  object.Read("startHz", layer.startHz, audible);
  // Copied after startHz is read and before endHz is, so a layer with no endHz holds one steady
  // pitch.
  layer.endHz = layer.startHz;
  object.Read("endHz", layer.endHz, audible);
  object.Read("gain", layer.gain, Range(0, 1));
  object.Read("delay", layer.delay, Range(0, 10));
  if (layer.delay >= sound.seconds) object.Fail("delay", "must be shorter than the sound's seconds");
  object.Read("seconds", layer.seconds, Range(0, 10));
  if (layer.delay + layer.seconds > sound.seconds + kSlack) {
    object.Fail("seconds", "delay + seconds must not exceed the sound's seconds");
  }
  // Zero seconds means the rest of the sound: with a 2 second sound and a delay of 0.5, length is
  // 1.5. The delay check above keeps the result above zero.
  const float length = layer.seconds > 0.0f ? layer.seconds : sound.seconds - layer.delay;
  if (object.Optional("envelope")) {
    JsonObject envelope = object.Object("envelope");
    envelope.Read("attack", layer.envelope.attack, Range(0, 10));
    envelope.Read("decay", layer.envelope.decay, Range(0, 10));
    envelope.Read("sustain", layer.envelope.sustain, Range(0, 1));
    envelope.Read("release", layer.envelope.release, Range(0, 10));
    envelope.RejectUnknownKeys();
  }
  const Envelope& e = layer.envelope;
  // Runs even when the section is absent, since the default envelope must fit a short layer too.
  // In a 0.5 second layer, 0.1 + 0.2 + 0.2 fits and 0.1 + 0.3 + 0.2 fails. Sustain is a level, not
  // a time, so it isn't added.
  if (e.attack + e.decay + e.release > length + kSlack) {
    object.Fail("envelope", "attack + decay + release must not exceed the layer's length");
  }
  layer.filter = ReadFilter(object);
  object.Read("cutoffStartHz", layer.cutoffStartHz, audible);
  // Same order as for the pitch: without cutoffEndHz the cutoff stays where it starts.
  layer.cutoffEndHz = layer.cutoffStartHz;
  object.Read("cutoffEndHz", layer.cutoffEndHz, audible);
  object.Read("density", layer.density, Range(1, 5000));
  object.RejectUnknownKeys();
  return layer;
}

}  // namespace

SoundData LoadSoundData(const std::filesystem::path& file, const std::string& displayName) {
  const nlohmann::json document = ReadJsonFile(file, displayName);
  JsonObject root(document, displayName, "");
  SoundData data;
  root.Read("sampleRate", data.sampleRate, Range(8000, 48000));
  std::set<std::string> names;
  for (JsonObject& object : root.Objects("sounds", 1, 64)) {
    SoundRecipe sound;
    sound.name = object.String("name");
    if (sound.name.empty()) object.Fail("name", "must not be empty");
    // The second member is false when the name is already in the set, so the later of two equal
    // names is the one refused.
    if (!names.insert(sound.name).second) {
      std::string rule = "names another sound already (\"";
      rule += sound.name;
      rule += "\")";
      object.Fail("name", rule);
    }
    sound.seconds = object.Float("seconds", Range(0.01, 10));
    object.Read("gain", sound.gain, Range(0, 1));
    object.Read("loop", sound.loop);
    object.Read("maxVoices", sound.maxVoices, Range(1, AudioSystem::kMaxVoices));
    object.Read("positional", sound.positional);
    object.Read("pitchJitter", sound.pitchJitter, Range(0, 0.5));
    for (JsonObject& layer : object.Objects("layers", 1, 8))
      sound.layers.push_back(ReadLayer(layer, sound, data.sampleRate));
    object.RejectUnknownKeys();
    data.sounds.push_back(std::move(sound));
  }
  root.RejectUnknownKeys();
  return data;
}

std::shared_ptr<const SoundBank> LoadSoundBank(const std::filesystem::path& file, const std::string& displayName,
                                               std::span<const char* const> required) {
  const SoundData sounds = LoadSoundData(file, displayName);
  for (const char* name : required) {
    const bool defined = std::any_of(sounds.sounds.begin(), sounds.sounds.end(),
                                     [name](const SoundRecipe& recipe) { return recipe.name == name; });
    if (!defined) {
      std::string rule = "must define the sound \"";
      rule += name;
      rule += "\", which the scene plays";
      // The error names the whole list, because no single entry is at fault, and reports the first
      // missing name.
      throw DataError(displayName, "sounds", rule);
    }
  }
  return std::make_shared<const SoundBank>(sounds.sounds, sounds.sampleRate);
}

}  // namespace fc
