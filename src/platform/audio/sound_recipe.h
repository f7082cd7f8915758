#pragma once
// A sound described as a small recipe that the synthesizer turns into
// samples: layers of an oscillator or noise, each with its own pitch sweep,
// amplitude envelope and filter, summed into one mono sound. The defaults
// here are the documented defaults of the recipe file.

#include <string>
#include <vector>

namespace fc {

enum class Waveform {
  Sine,
  Square,
  Triangle,
  Saw,
  Noise,    // white noise
  Crackle,  // sparse clicks of random height, `density` per second
};

enum class FilterKind { None, LowPass, HighPass };

// Attack from silence to full, decay to the sustain level, hold, and a
// release to silence that ends with the layer. attack + decay + release
// never exceed the layer's length.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.0f;
  float sustain = 1.0f;
  float release = 0.05f;
};

struct SoundLayer {
  Waveform wave = Waveform::Sine;
  // Frequency at the layer's start and end; between them the pitch sweeps
  // evenly in octaves (exponentially in hertz). Unused by Noise and Crackle.
  float startHz = 440.0f;
  float endHz = 440.0f;
  float gain = 1.0f;
  // When the layer starts within the sound, and how long it lasts
  // (0: up to the end of the sound).
  float delay = 0.0f;
  float seconds = 0.0f;
  Envelope envelope;
  // A two-pole filter whose cutoff sweeps like the pitch does.
  FilterKind filter = FilterKind::None;
  float cutoffStartHz = 1000.0f;
  float cutoffEndHz = 1000.0f;
  float density = 30.0f;  // Crackle: clicks per second
};

struct SoundRecipe {
  std::string name;
  float seconds = 0.5f;
  float gain = 1.0f;  // the sound's gain when played
  // A loop plays until stopped; its ends are joined so that it repeats
  // without a click.
  bool loop = false;
  // At most this many of the sound play at once; more are voice-stolen.
  int maxVoices = 4;
  // Positioned sounds come from a place in the world; others (the UI's)
  // sound at the listener.
  bool positional = true;
  // Each play's pitch is the recipe's times a factor within 1 +- this.
  float pitchJitter = 0.0f;
  std::vector<SoundLayer> layers;
};

}  // namespace fc
