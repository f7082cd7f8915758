// What sound costs: synthesizing the shipped bank at start-up, and mixing
// voices offline (the cost `sim --audio-out` adds to a run), per second of
// sound mixed.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/data/sound_data.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/offline_mixer.h"

namespace fc {
namespace {

SoundData ShippedSounds() {
  const std::filesystem::path file = std::filesystem::path(FIRECREW_SOURCE_ASSETS) / "sounds.json";
  return LoadSoundData(file, file.string());
}

void BM_SynthesizeShippedBank(benchmark::State& state) {
  const SoundData data = ShippedSounds();
  double seconds = 0.0;
  for (const SoundRecipe& recipe : data.sounds) seconds += static_cast<double>(recipe.seconds);
  for (auto _ : state) {
    SoundBank bank(data.sounds, data.sampleRate);
    benchmark::DoNotOptimize(bank.size());
  }
  state.counters["soundSeconds"] = seconds;
}
BENCHMARK(BM_SynthesizeShippedBank)->Unit(benchmark::kMillisecond);

// One second of mix, 60 frames, after this many plays of the shipped
// sounds at places around the listener.
void BM_MixOneSecond(benchmark::State& state) {
  const SoundData data = ShippedSounds();
  auto bank = std::make_shared<const SoundBank>(data.sounds, data.sampleRate);
  const auto voices = static_cast<int>(state.range(0));
  int started = 0;
  for (auto _ : state) {
    state.PauseTiming();
    AudioSystem audio(bank, std::make_unique<OfflineMixer>());
    started = 0;
    for (std::size_t i = 0; started < voices && i < 4 * bank->size(); ++i) {
      const std::size_t sound = i % bank->size();
      const float x = static_cast<float>(i) * 3.0f - 30.0f;
      started += audio.Play(bank->at(sound).recipe.name, {x, 0.0f, 10.0f}) != kNoVoice ? 1 : 0;
    }
    state.ResumeTiming();
    for (int frame = 0; frame < 60; ++frame) audio.Advance(1.0 / 60.0);
    benchmark::DoNotOptimize(audio.voicesPlaying());
  }
  // Voices the limits let start (a short one may end within the second).
  state.counters["voicesStarted"] = static_cast<double>(started);
}
BENCHMARK(BM_MixOneSecond)->Arg(1)->Arg(8)->Arg(24)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fc
