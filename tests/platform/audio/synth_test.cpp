// The synthesizer makes what a recipe declares: its length, the pitch of
// each oscillator and its sweep, the envelope's shape, a layer's start, the
// filters' effect, loops that join without a step, and the same samples
// every time.

#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace fc {
namespace {

constexpr int kRate = 22050;

SoundRecipe OneLayer(SoundLayer layer, float seconds, const char* name = "test") {
  SoundRecipe recipe;
  recipe.name = name;
  recipe.seconds = seconds;
  recipe.layers = {layer};
  return recipe;
}

SoundLayer Tone(Waveform wave, float startHz, float endHz) {
  SoundLayer layer;
  layer.wave = wave;
  layer.startHz = startHz;
  layer.endHz = endHz;
  layer.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
  return layer;
}

// Frequency from the rising zero crossings in samples [from, to).
double MeasuredHz(const std::vector<float>& s, std::size_t from, std::size_t to) {
  std::vector<double> crossings;
  for (std::size_t i = from + 1; i < to; ++i) {
    if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
      // Interpolate the crossing between the two samples.
      const double fraction =
          -static_cast<double>(s[i - 1]) / (static_cast<double>(s[i]) - static_cast<double>(s[i - 1]));
      crossings.push_back(static_cast<double>(i - 1) + fraction);
    }
  }
  if (crossings.size() < 2) return 0.0;
  return (static_cast<double>(crossings.size()) - 1.0) * kRate / (crossings.back() - crossings.front());
}

double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * static_cast<double>(s[i]);
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

std::size_t At(double seconds) { return static_cast<std::size_t>(seconds * kRate); }

TEST(SynthLengthTest, ASoundIsExactlyAsLongAsItsRecipeSays) {
  struct Case {
    float seconds;
    int rate;
    std::size_t samples;
  };
  for (const Case& c :
       {Case{0.04f, 22050, 882}, Case{0.45f, 22050, 9923}, Case{1.0f, 44100, 44100}, Case{2.0f, 8000, 16000}}) {
    SoundLayer shortLayer = Tone(Waveform::Sine, 440, 440);
    shortLayer.seconds = c.seconds / 2;  // a shorter layer leaves silence, not a shorter sound
    SoundRecipe recipe = OneLayer(shortLayer, c.seconds);
    EXPECT_EQ(Synthesize(recipe, c.rate).size(), c.samples) << c.seconds << " s at " << c.rate;
  }
}

TEST(SynthPitchTest, EachOscillatorSoundsAtItsFrequency) {
  struct Case {
    Waveform wave;
    float hz;
  };
  for (const Case& c : {Case{Waveform::Sine, 440}, Case{Waveform::Sine, 1000}, Case{Waveform::Square, 220},
                        Case{Waveform::Triangle, 660}, Case{Waveform::Saw, 330}, Case{Waveform::Sine, 3000}}) {
    const std::vector<float> s = Synthesize(OneLayer(Tone(c.wave, c.hz, c.hz), 0.5f), kRate);
    EXPECT_NEAR(MeasuredHz(s, 0, s.size()), c.hz, c.hz * 0.01f) << static_cast<int>(c.wave) << " at " << c.hz;
  }
}

TEST(SynthPitchTest, ASweepGoesFromItsStartToItsEndEvenlyInOctaves) {
  // Two octaves up over one second: one octave up at the middle.
  const std::vector<float> up = Synthesize(OneLayer(Tone(Waveform::Sine, 200, 800), 1.0f), kRate);
  EXPECT_NEAR(MeasuredHz(up, 0, At(0.05)), 200 * std::pow(4.0, 0.025), 8);
  EXPECT_NEAR(MeasuredHz(up, At(0.475), At(0.525)), 400, 8);
  EXPECT_NEAR(MeasuredHz(up, At(0.95), up.size()), 800 * std::pow(4.0, -0.025), 16);
  // And down.
  const std::vector<float> down = Synthesize(OneLayer(Tone(Waveform::Triangle, 600, 150), 1.0f), kRate);
  EXPECT_GT(MeasuredHz(down, 0, At(0.1)), 500);
  EXPECT_LT(MeasuredHz(down, At(0.9), down.size()), 170);
}

TEST(SynthEnvelopeTest, TheLevelFollowsAttackDecaySustainAndRelease) {
  const Envelope e{0.1f, 0.2f, 0.5f, 0.3f};
  struct Case {
    float t;
    float level;
  };
  for (const Case& c : {Case{-0.01f, 0.0f}, Case{0.0f, 0.0f}, Case{0.05f, 0.5f}, Case{0.1f, 1.0f}, Case{0.2f, 0.75f},
                        Case{0.3f, 0.5f}, Case{0.5f, 0.5f}, Case{0.7f, 0.5f}, Case{0.85f, 0.25f}, Case{1.0f, 0.0f}}) {
    EXPECT_NEAR(EnvelopeLevel(e, 1.0f, c.t), c.level, 1e-4f) << "t = " << c.t;
  }
}

TEST(SynthEnvelopeTest, TheSamplesRiseToTheirPeakHoldTheSustainAndFadeToSilence) {
  SoundLayer layer = Tone(Waveform::Sine, 1000, 1000);
  layer.envelope = {0.05f, 0.1f, 0.4f, 0.2f};
  const std::vector<float> s = Synthesize(OneLayer(layer, 1.0f), kRate);
  const double full = 1.0 / std::sqrt(2.0);                   // the rms of a full sine
  EXPECT_LT(Rms(s, 0, At(0.01)), 0.15 * full);                // starting from silence
  EXPECT_NEAR(Rms(s, At(0.045), At(0.055)), full, 0.05);      // the attack's peak
  EXPECT_NEAR(Rms(s, At(0.3), At(0.7)), 0.4 * full, 0.02);    // the sustain
  EXPECT_NEAR(Rms(s, At(0.89), At(0.91)), 0.2 * full, 0.03);  // halfway down the release
  EXPECT_LT(std::fabs(s.back()), 0.01f);                      // and silent at the end
  const auto peak = std::max_element(s.begin(), s.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
  EXPECT_NEAR(static_cast<double>(peak - s.begin()) / kRate, 0.05, 0.01);
}

TEST(SynthLayerTest, ADelayedLayerIsSilentUntilItStartsAndStopsAtItsLength) {
  SoundLayer layer = Tone(Waveform::Sine, 500, 500);
  layer.delay = 0.2f;
  layer.seconds = 0.3f;
  const std::vector<float> s = Synthesize(OneLayer(layer, 1.0f), kRate);
  EXPECT_EQ(Rms(s, 0, At(0.2)), 0.0);
  EXPECT_GT(Rms(s, At(0.25), At(0.45)), 0.5);
  EXPECT_EQ(Rms(s, At(0.5) + 1, s.size()), 0.0);
  EXPECT_NEAR(MeasuredHz(s, At(0.2), At(0.5)), 500, 5);
}

TEST(SynthLayerTest, LayersAddUpAndTheSumNeverLeavesFullScale) {
  SoundRecipe recipe = OneLayer(Tone(Waveform::Square, 100, 100), 0.2f);
  recipe.layers.push_back(Tone(Waveform::Square, 100, 100));  // 2 at every sample before clamping
  const std::vector<float> s = Synthesize(recipe, kRate);
  EXPECT_EQ(*std::max_element(s.begin(), s.end()), 1.0f);
  EXPECT_EQ(*std::min_element(s.begin(), s.end()), -1.0f);

  SoundRecipe halves = OneLayer(Tone(Waveform::Square, 100, 100), 0.2f);
  halves.layers[0].gain = 0.25f;
  halves.layers.push_back(halves.layers[0]);
  const std::vector<float> h = Synthesize(halves, kRate);
  EXPECT_FLOAT_EQ(*std::max_element(h.begin(), h.end()), 0.5f);
}

TEST(SynthFilterTest, ALowPassKeepsTheLowsAndAHighPassTheHighs) {
  SoundLayer noise;
  noise.wave = Waveform::Noise;
  noise.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
  const std::vector<float> raw = Synthesize(OneLayer(noise, 0.5f), kRate);
  SoundLayer low = noise;
  low.filter = FilterKind::LowPass;
  low.cutoffStartHz = low.cutoffEndHz = 300;
  const std::vector<float> lows = Synthesize(OneLayer(low, 0.5f), kRate);
  SoundLayer high = noise;
  high.filter = FilterKind::HighPass;
  high.cutoffStartHz = high.cutoffEndHz = 5000;
  const std::vector<float> highs = Synthesize(OneLayer(high, 0.5f), kRate);

  // Zero crossings count how high the sound is; the filters move them far.
  const double rawHz = MeasuredHz(raw, 0, raw.size());
  EXPECT_LT(MeasuredHz(lows, 0, lows.size()), rawHz / 4);
  EXPECT_GT(MeasuredHz(highs, 0, highs.size()), rawHz);
  // A tone under a low-pass cutoff passes nearly whole; one far above it does not.
  SoundLayer under = Tone(Waveform::Sine, 100, 100);
  under.filter = FilterKind::LowPass;
  under.cutoffStartHz = under.cutoffEndHz = 2000;
  SoundLayer over = under;
  over.startHz = over.endHz = 8000;
  EXPECT_GT(Rms(Synthesize(OneLayer(under, 0.5f), kRate), At(0.1), At(0.5)), 0.65);
  EXPECT_LT(Rms(Synthesize(OneLayer(over, 0.5f), kRate), At(0.1), At(0.5)), 0.1);
}

TEST(SynthNoiseTest, TheSameRecipeGivesTheSameSamplesAndAnotherNameOtherNoise) {
  SoundLayer crackle;
  crackle.wave = Waveform::Crackle;
  crackle.density = 40;
  const std::vector<float> a = Synthesize(OneLayer(crackle, 1.0f, "fire"), kRate);
  EXPECT_EQ(a, Synthesize(OneLayer(crackle, 1.0f, "fire"), kRate));
  EXPECT_NE(a, Synthesize(OneLayer(crackle, 1.0f, "other"), kRate));
  // Clicks come about `density` times a second: count the sudden onsets.
  int onsets = 0;
  for (std::size_t i = 1; i < a.size(); ++i)
    onsets += std::fabs(a[i]) > 0.2f && std::fabs(a[i - 1]) < 0.5f * std::fabs(a[i]) ? 1 : 0;
  EXPECT_GT(onsets, 25);
  EXPECT_LT(onsets, 60);
}

TEST(SynthLoopTest, ALoopsEndLeadsIntoItsStartWithoutAStep) {
  SoundLayer noise;
  noise.wave = Waveform::Noise;
  noise.filter = FilterKind::LowPass;
  noise.cutoffStartHz = noise.cutoffEndHz = 200;
  noise.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
  SoundRecipe recipe = OneLayer(noise, 1.0f);
  recipe.loop = true;
  const std::vector<float> s = Synthesize(recipe, kRate);
  ASSERT_EQ(s.size(), At(1.0));
  // Low-passed noise moves little from one sample to the next; so does the
  // repeat from the last sample to the first.
  double largestStep = 0.0;
  for (std::size_t i = 1; i < s.size(); ++i)
    largestStep = std::max(largestStep, static_cast<double>(std::fabs(s[i] - s[i - 1])));
  EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);

  recipe.loop = false;  // unjoined, the same noise ends far from where it starts
  const std::vector<float> open = Synthesize(recipe, kRate);
  EXPECT_NE(open.front(), s.front());
}

}  // namespace
}  // namespace fc
