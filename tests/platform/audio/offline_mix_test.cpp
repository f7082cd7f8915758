// The offline mix: a sound to the listener's right is louder on the right,
// far sounds are quieter by the distance rule, a higher pitch plays
// faster, the master gain scales everything, loud sums are limited below
// full scale, and the WAV file holds what was mixed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "audio_test_sounds.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/offline_mixer.h"
#include "platform/core/scratch_directory.h"

namespace fc {
namespace {

struct Wav {
  int rate = 0;
  int channels = 0;
  int bits = 0;
  std::vector<std::int16_t> samples;  // interleaved left, right
};

std::uint32_t U32(const std::vector<char>& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

Wav ReadWav(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Wav wav;
  if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVEfmt ", 8) != 0) {
    ADD_FAILURE() << "not a WAV file";
    return wav;
  }
  EXPECT_EQ(U32(b, 4), b.size() - 8);
  EXPECT_EQ(U32(b, 40), b.size() - 44);
  wav.channels = static_cast<int>(U32(b, 22) & 0xffff);
  wav.rate = static_cast<int>(U32(b, 24));
  wav.bits = static_cast<int>(U32(b, 34) & 0xffff);
  wav.samples.resize((b.size() - 44) / 2);
  std::memcpy(wav.samples.data(), b.data() + 44, wav.samples.size() * 2);
  return wav;
}

// A system mixing offline, the listener at the origin looking along +z.
struct MixBed {
  explicit MixBed(std::vector<SoundRecipe> recipes) {
    auto owned = std::make_unique<OfflineMixer>();
    mixer = owned.get();
    audio = std::make_unique<AudioSystem>(testing::Bank(std::move(recipes)), std::move(owned));
    audio->SetListener({{0, 0, 0}, {0, 0, 1}, {0, 1, 0}});
  }
  OfflineMixer* mixer = nullptr;
  std::unique_ptr<AudioSystem> audio;
};

double ChannelRms(const Wav& wav, int channel, std::size_t fromFrame, std::size_t toFrame) {
  double sum = 0.0;
  for (std::size_t f = fromFrame; f < toFrame; ++f) {
    const double s = wav.samples[2 * f + static_cast<std::size_t>(channel)] / 32767.0;
    sum += s * s;
  }
  return std::sqrt(sum / static_cast<double>(toFrame - fromFrame));
}

TEST(OfflineMixTest, TheFileHoldsTheMixAsSixteenBitStereoOfTheRunsLength) {
  testing::ScratchDirectory scratch("offline-mix");
  MixBed bed({testing::SteadyTone("tone", 0.25f)});
  ASSERT_TRUE(bed.mixer->OpenFile(scratch.path() / "run.wav", testing::kTestRate, nullptr));
  bed.audio->Play("tone", {0, 0, 5});
  for (int frame = 0; frame < 30; ++frame) bed.audio->Advance(1.0 / 60.0);
  ASSERT_TRUE(bed.mixer->Finish(nullptr));

  const Wav wav = ReadWav(scratch.path() / "run.wav");
  EXPECT_EQ(wav.channels, 2);
  EXPECT_EQ(wav.bits, 16);
  EXPECT_EQ(wav.rate, testing::kTestRate);
  ASSERT_EQ(wav.samples.size(), 2u * 4000u);  // half a second
  // The tone, centred, for its quarter second; silence after it.
  EXPECT_NEAR(ChannelRms(wav, 0, 0, 2000), 0.5, 0.01);
  EXPECT_NEAR(ChannelRms(wav, 1, 0, 2000), 0.5, 0.01);
  EXPECT_EQ(ChannelRms(wav, 0, 2001, 4000), 0.0);
  const MixFigures figures = bed.mixer->figures();
  EXPECT_NEAR(figures.seconds, 0.5, 1e-9);
  EXPECT_NEAR(figures.rms, 0.5 / std::sqrt(2.0), 0.01);
  EXPECT_NEAR(figures.peak, 0.7071, 0.001);
}

TEST(OfflineMixTest, ASoundToTheListenersRightIsLouderOnTheRight) {
  struct Case {
    Vec3 source;
    Vec3 forward;
    float left;
    float right;
  };
  // The world is left-handed: looking along +z, +x is to the right.
  for (const Case& c : {Case{{10, 0, 0}, {0, 0, 1}, 0.0f, 1.0f}, Case{{-10, 0, 0}, {0, 0, 1}, 1.0f, 0.0f},
                        Case{{0, 0, 10}, {0, 0, 1}, 0.7071f, 0.7071f}, Case{{10, 0, 0}, {0, 0, -1}, 1.0f, 0.0f},
                        Case{{0, 0, 10}, {1, 0, 0}, 1.0f, 0.0f}}) {
    MixBed bed({testing::SteadyTone("tone", 1.0f)});
    bed.audio->SetListener({{0, 0, 0}, c.forward, {0, 1, 0}});
    bed.audio->Play("tone", c.source);
    bed.audio->Advance(0.5);
    const StereoGains pan = PanGains(bed.audio->listener(), c.source);
    EXPECT_NEAR(pan.left, c.left, 1e-3f) << c.source.x << "," << c.source.z;
    EXPECT_NEAR(pan.right, c.right, 1e-3f) << c.source.x << "," << c.source.z;
  }
  // And in the mix itself.
  testing::ScratchDirectory scratch("offline-mix");
  MixBed bed({testing::SteadyTone("tone", 1.0f)});
  ASSERT_TRUE(bed.mixer->OpenFile(scratch.path() / "right.wav", testing::kTestRate, nullptr));
  bed.audio->Play("tone", {8, 0, 8});
  bed.audio->Advance(0.5);
  ASSERT_TRUE(bed.mixer->Finish(nullptr));
  const Wav wav = ReadWav(scratch.path() / "right.wav");
  EXPECT_GT(ChannelRms(wav, 1, 0, 4000), 2.0 * ChannelRms(wav, 0, 0, 4000));
}

TEST(OfflineMixTest, DistanceLowersTheGainByTheInverseDistanceRule) {
  struct Case {
    float distance;
    float gain;
  };
  const DistanceModel model;  // full up to 30, then 30 / d, held beyond 300
  for (const Case& c :
       {Case{0, 1}, Case{15, 1}, Case{30, 1}, Case{60, 0.5f}, Case{120, 0.25f}, Case{300, 0.1f}, Case{1000, 0.1f}}) {
    EXPECT_NEAR(DistanceGain(model, c.distance), c.gain, 1e-5f) << c.distance;
  }
  MixBed near({testing::SteadyTone("tone", 1.0f)});
  MixBed far({testing::SteadyTone("tone", 1.0f)});
  near.audio->Play("tone", {0, 0, 20});
  far.audio->Play("tone", {0, 0, 120});
  near.audio->Advance(0.5);
  far.audio->Advance(0.5);
  EXPECT_NEAR(far.mixer->figures().rms / near.mixer->figures().rms, 0.25, 0.01);
}

TEST(OfflineMixTest, AHigherPitchPlaysFasterAndTheMasterGainScalesAll) {
  SoundRecipe jittered = testing::SteadyTone("tone", 0.5f);
  MixBed plain({jittered});
  plain.audio->Play("tone");
  plain.audio->Advance(1.0);
  // Half a second of tone in one second of mix.
  EXPECT_NEAR(plain.mixer->figures().rms, 0.5 * std::sqrt(0.5), 0.01);

  MixBed quiet({jittered});
  quiet.audio->SetMasterVolume(0.5f);
  quiet.audio->Play("tone");
  quiet.audio->Advance(1.0);
  EXPECT_NEAR(quiet.mixer->figures().rms, 0.5f * plain.mixer->figures().rms, 0.005);

  // Pitch factors within 1 +- 0.5 change the voice's length.
  jittered.pitchJitter = 0.5f;
  MixBed varied({jittered});
  std::vector<float> lengths;
  for (int i = 0; i < 4; ++i) {
    const VoiceId voice = varied.audio->Play("tone");
    double heard = 0.0;
    while (varied.audio->IsPlaying(voice)) {
      varied.audio->Advance(0.01);
      heard += 0.01;
    }
    lengths.push_back(static_cast<float>(heard));
  }
  for (float length : lengths) {
    EXPECT_GE(length, 0.5f / 1.5f - 0.011f);
    EXPECT_LE(length, 0.5f / 0.5f + 0.011f);
  }
  EXPECT_NE(lengths[0], lengths[1]);
}

TEST(OfflineMixTest, TheLimiterLeavesQuietSamplesAloneAndKeepsLoudOnesBelowFullScale) {
  struct Case {
    float in;
    float lowest;
    float highest;
  };
  for (const Case& c : {Case{0.0f, 0.0f, 0.0f}, Case{0.5f, 0.5f, 0.5f}, Case{-0.8f, -0.8f, -0.8f},
                        Case{0.9f, 0.88f, 0.9f}, Case{2.0f, 0.99f, 0.999f}, Case{-50.0f, -0.999f, -0.99f}}) {
    const float out = SoftLimit(c.in);
    EXPECT_GE(out, c.lowest) << c.in;
    EXPECT_LE(out, c.highest) << c.in;
  }
  // Rising all the way: louder never comes out quieter.
  float last = 0.0f;
  for (float x = 0.0f; x < 4.0f; x += 0.01f) {
    EXPECT_GE(SoftLimit(x), last);
    last = SoftLimit(x);
  }
}

TEST(OfflineMixTest, AFileThatCannotBeWrittenIsOneLineAndNoCrash) {
  testing::ScratchDirectory scratch("offline-mix");
  OfflineMixer mixer;
  std::string error;
  EXPECT_FALSE(mixer.OpenFile(scratch.path() / "missing-folder" / "run.wav", testing::kTestRate, &error));
  EXPECT_NE(error.find("run.wav"), std::string::npos);
  EXPECT_EQ(error.find('\n'), std::string::npos);
  // Mixing without a file still measures.
  AudioSystem audio(testing::Bank({testing::SteadyTone("tone", 0.1f)}), std::make_unique<OfflineMixer>());
  audio.Play("tone");
  audio.Advance(0.2);
  EXPECT_EQ(audio.plays().at("tone"), 1);
}

}  // namespace
}  // namespace fc
