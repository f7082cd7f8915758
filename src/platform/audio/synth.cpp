#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

namespace fc {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// How long the end of a loop is blended into its start.
constexpr float kLoopJoinSeconds = 0.05f;
// A crackle's click dies away over about this long.
constexpr float kClickSeconds = 0.002f;
constexpr float kButterworthQ = 0.70710678f;

// The synthesizer's own noise: xorshift32 seeded from the sound's name, so a
// recipe always sounds the same and the game's random numbers are untouched.
class NoiseSource {
 public:
  explicit NoiseSource(std::uint32_t seed) : state_(seed == 0 ? 0x9e3779b9u : seed) {}
  // Uniform in -1..1.
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }
  // Uniform in 0..1.
  float Unit() { return 0.5f * (Next() + 1.0f); }

 private:
  std::uint32_t state_;
};

std::uint32_t NameSeed(const std::string& name, std::size_t layer) {
  std::uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return (h ^ static_cast<std::uint32_t>(layer)) * 16777619u;
}

// Even sweep in octaves from a to b over 0..1.
float Sweep(float a, float b, float fraction) {
  if (a <= 0.0f || b <= 0.0f) return a + (b - a) * fraction;
  return a * std::pow(b / a, fraction);
}

// A two-pole (RBJ) filter with a Butterworth Q, its coefficients updated as
// the cutoff moves.
class Biquad {
 public:
  void Tune(FilterKind kind, float cutoffHz, int sampleRate) {
    const float nyquistSafe = 0.45f * static_cast<float>(sampleRate);
    const float f = std::clamp(cutoffHz, 10.0f, nyquistSafe);
    const float w = kTwoPi * f / static_cast<float>(sampleRate);
    const float cosw = std::cos(w);
    const float alpha = std::sin(w) / (2.0f * kButterworthQ);
    const float a0 = 1.0f + alpha;
    if (kind == FilterKind::LowPass) {
      b0_ = (1.0f - cosw) / 2.0f / a0;
      b1_ = (1.0f - cosw) / a0;
      b2_ = b0_;
    } else {
      b0_ = (1.0f + cosw) / 2.0f / a0;
      b1_ = -(1.0f + cosw) / a0;
      b2_ = b0_;
    }
    a1_ = -2.0f * cosw / a0;
    a2_ = (1.0f - alpha) / a0;
  }
  float Process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  float b0_ = 1.0f, b1_ = 0.0f, b2_ = 0.0f, a1_ = 0.0f, a2_ = 0.0f;
  float x1_ = 0.0f, x2_ = 0.0f, y1_ = 0.0f, y2_ = 0.0f;
};

float Oscillator(Waveform wave, float phase) {
  switch (wave) {
    case Waveform::Sine:
      return std::sin(kTwoPi * phase);
    case Waveform::Square:
      return phase < 0.5f ? 1.0f : -1.0f;
    case Waveform::Triangle:
      return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    case Waveform::Saw:
      return 2.0f * phase - 1.0f;
    default:
      return 0.0f;
  }
}

// Adds one layer into out, which covers `rendered` samples; a loop renders
// past its length (the envelope starting over) so that its end can be
// blended into its start.
void AddLayer(const SoundRecipe& recipe, std::size_t layerIndex, int sampleRate, std::vector<float>& out) {
  const SoundLayer& layer = recipe.layers[layerIndex];
  const float rate = static_cast<float>(sampleRate);
  const float soundSeconds = recipe.seconds;
  const float layerSeconds =
      layer.seconds > 0.0f ? std::min(layer.seconds, soundSeconds - layer.delay) : soundSeconds - layer.delay;
  if (layerSeconds <= 0.0f) return;
  const auto first = static_cast<std::size_t>(std::lround(layer.delay * rate));
  NoiseSource noise(NameSeed(recipe.name, layerIndex));
  Biquad filter;
  double phase = 0.0;
  float click = 0.0f;
  const float clickDecay = std::exp(-1.0f / (kClickSeconds * rate));
  const float clickChance = layer.density / rate;

  for (std::size_t i = first; i < out.size(); ++i) {
    float t = static_cast<float>(i - first) / rate;
    if (t >= layerSeconds) {
      if (!recipe.loop) break;
      t = std::fmod(t, layerSeconds);
    }
    const float fraction = t / layerSeconds;
    float sample = 0.0f;
    if (layer.wave == Waveform::Noise) {
      sample = noise.Next();
    } else if (layer.wave == Waveform::Crackle) {
      if (noise.Unit() < clickChance) click = (noise.Next() < 0.0f ? -1.0f : 1.0f) * (0.3f + 0.7f * noise.Unit());
      sample = click;
      click *= clickDecay;
    } else {
      sample = Oscillator(layer.wave, static_cast<float>(phase));
      phase += static_cast<double>(Sweep(layer.startHz, layer.endHz, fraction)) / static_cast<double>(rate);
      phase -= std::floor(phase);
    }
    if (layer.filter != FilterKind::None) {
      // Retuning every few samples is as smooth as every sample to the ear.
      if ((i - first) % 16 == 0) {
        filter.Tune(layer.filter, Sweep(layer.cutoffStartHz, layer.cutoffEndHz, fraction), sampleRate);
      }
      sample = filter.Process(sample);
    }
    out[i] += sample * layer.gain * EnvelopeLevel(layer.envelope, layerSeconds, t);
  }
}

}  // namespace

float EnvelopeLevel(const Envelope& envelope, float layerSeconds, float t) {
  if (t < 0.0f || t >= layerSeconds) return 0.0f;
  float level = 1.0f;
  if (t < envelope.attack) {
    level = t / envelope.attack;
  } else if (t < envelope.attack + envelope.decay) {
    level = 1.0f - (1.0f - envelope.sustain) * (t - envelope.attack) / envelope.decay;
  } else {
    level = envelope.sustain;
  }
  const float releaseStart = layerSeconds - envelope.release;
  if (envelope.release > 0.0f && t > releaseStart) level *= (layerSeconds - t) / envelope.release;
  return level;
}

std::vector<float> Synthesize(const SoundRecipe& recipe, int sampleRate) {
  const auto length = static_cast<std::size_t>(std::lround(recipe.seconds * static_cast<float>(sampleRate)));
  const std::size_t join =
      recipe.loop ? std::min(length / 4, static_cast<std::size_t>(kLoopJoinSeconds * static_cast<float>(sampleRate)))
                  : 0;
  std::vector<float> out(length + join, 0.0f);
  for (std::size_t layer = 0; layer < recipe.layers.size(); ++layer) AddLayer(recipe, layer, sampleRate, out);
  // The loop's first samples fade from what would follow its last sample,
  // so the repeat joins without a step.
  for (std::size_t i = 0; i < join; ++i) {
    const float w = static_cast<float>(i) / static_cast<float>(join);
    out[i] = out[i] * w + out[length + i] * (1.0f - w);
  }
  out.resize(length);
  for (float& sample : out) sample = std::clamp(sample, -1.0f, 1.0f);
  return out;
}

}  // namespace fc
