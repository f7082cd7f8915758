// The audio system as the game uses it: plays are counted by name, an
// unknown name is one error line and silence, a mute plays nothing and
// stops what plays, a loop's gain follows the game, sounds that are not
// positioned stay at the listener, and the sound clock runs on real time
// while play is paused.

#include "platform/audio/audio_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "audio_test_sounds.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/offline_mixer.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace fc {
namespace {

using testing::Bank;
using testing::SteadyTone;

struct Bed {
  explicit Bed(std::vector<SoundRecipe> recipes) {
    auto owned = std::make_unique<OfflineMixer>();
    mixer = owned.get();
    audio = std::make_unique<AudioSystem>(Bank(std::move(recipes)), std::move(owned));
  }
  OfflineMixer* mixer = nullptr;
  std::unique_ptr<AudioSystem> audio;
};

TEST(AudioSystemTest, PlaysAreCountedByNameAndAnUnknownNameIsOneErrorLine) {
  Bed bed({SteadyTone("a", 0.1f), SteadyTone("b", 0.1f)});
  LogCapture log;
  bed.audio->Play("a");
  bed.audio->Advance(0.2);
  bed.audio->Play("a");
  bed.audio->Play("b");
  EXPECT_EQ(bed.audio->Play("nope"), kNoVoice);
  EXPECT_EQ(bed.audio->Play("nope"), kNoVoice);
  EXPECT_EQ(bed.audio->plays().at("a"), 2);
  EXPECT_EQ(bed.audio->plays().at("b"), 1);
  EXPECT_EQ(bed.audio->plays().count("nope"), 0u);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("no sound named \"nope\""));

  // A system without a bank or back-end is silent and still safe.
  AudioSystem empty(nullptr);
  EXPECT_EQ(empty.Play("a"), kNoVoice);
  empty.Advance(1.0);
}

TEST(AudioSystemTest, AMutedGamePlaysNothingAndMutingStopsWhatPlays) {
  Bed bed({SteadyTone("shot", 0.5f), SteadyTone("loop", 1.0f, 1, true)});
  const VoiceId loop = bed.audio->Play("loop");
  bed.audio->Play("shot");
  bed.audio->Advance(0.1);
  const float loudBefore = bed.mixer->figures().rms;
  EXPECT_GT(loudBefore, 0.1f);

  bed.audio->SetMuted(true);
  EXPECT_FALSE(bed.audio->IsPlaying(loop));
  EXPECT_EQ(bed.audio->voicesPlaying(), 0u);
  EXPECT_EQ(bed.mixer->voicesPlaying(), 0u);
  EXPECT_EQ(bed.audio->Play("shot"), kNoVoice);
  bed.audio->Advance(10.0);
  // Ten silent seconds after a tenth of sound.
  EXPECT_NEAR(bed.mixer->figures().rms, loudBefore * std::sqrt(0.1f / 10.1f), 0.002f);
  EXPECT_EQ(bed.audio->plays().at("shot"), 1);

  bed.audio->SetMuted(false);
  EXPECT_NE(bed.audio->Play("shot"), kNoVoice);
  EXPECT_EQ(bed.audio->plays().at("shot"), 2);
}

TEST(AudioSystemTest, ALoopsGainFollowsTheGameUntilItIsStopped) {
  Bed quiet({SteadyTone("loop", 0.5f, 1, true)});
  Bed loud({SteadyTone("loop", 0.5f, 1, true)});
  const VoiceId q = quiet.audio->Play("loop", {}, 0.2f);
  const VoiceId l = loud.audio->Play("loop", {}, 0.2f);
  loud.audio->SetGain(l, 0.8f);
  for (int i = 0; i < 120; ++i) {  // two seconds, four times round the loop
    quiet.audio->Advance(1.0 / 60.0);
    loud.audio->Advance(1.0 / 60.0);
  }
  EXPECT_TRUE(quiet.audio->IsPlaying(q));
  EXPECT_NEAR(loud.mixer->figures().rms / quiet.mixer->figures().rms, 4.0f, 0.05f);
  loud.audio->Stop(l);
  EXPECT_FALSE(loud.audio->IsPlaying(l));
  EXPECT_EQ(loud.mixer->voicesPlaying(), 0u);
}

// Keeps the parameters each voice was last given.
class ParamsSpy final : public AudioBackend {
 public:
  void Load(const SoundBank&) override {}
  void Start(VoiceId voice, const VoiceParams& params) override { last[voice] = params; }
  void Update(VoiceId voice, const VoiceParams& params) override { last[voice] = params; }
  void Stop(VoiceId) override {}
  void SetListener(const ListenerPose&) override {}
  void SetMasterGain(float) override {}
  void Advance(double) override {}
  std::map<VoiceId, VoiceParams> last;
};

TEST(AudioSystemTest, ALoopsPitchFollowsTheGameWithinWhatEveryBackEndPlays) {
  auto owned = std::make_unique<ParamsSpy>();
  ParamsSpy& spy = *owned;
  AudioSystem audio(Bank({SteadyTone("hum", 0.5f, 1, true), SteadyTone("blip", 0.05f)}), std::move(owned));
  const VoiceId hum = audio.Play("hum");
  struct Case {
    float asked;
    float played;
  };
  for (const Case c : {Case{1.4f, 1.4f}, Case{3.0f, AudioSystem::kMaxPitch}, Case{0.1f, AudioSystem::kMinPitch},
                       Case{-2.0f, AudioSystem::kMinPitch}}) {
    audio.SetPitch(hum, c.asked);
    EXPECT_FLOAT_EQ(spy.last.at(hum).pitch, c.played) << "asked " << c.asked;
  }
  audio.SetPitch(hum, 1.2f);
  audio.SetPitch(hum, std::nanf(""));
  EXPECT_FLOAT_EQ(spy.last.at(hum).pitch, 1.2f);

  // A voice that has ended is left alone.
  const VoiceId blip = audio.Play("blip");
  audio.Advance(0.2);
  EXPECT_FALSE(audio.IsPlaying(blip));
  const float before = spy.last.at(blip).pitch;
  audio.SetPitch(blip, 1.9f);
  EXPECT_FLOAT_EQ(spy.last.at(blip).pitch, before);
}

TEST(AudioSystemTest, TheListenerRidesItsObjectAndUnpositionedSoundsStayAtIt) {
  Scene scene;
  auto owned = std::make_unique<OfflineMixer>();
  OfflineMixer& mixer = *owned;
  AudioSystem& audio = scene.AddSystem<AudioSystem>(Bank({SteadyTone("ui", 2.0f, 1, false, false)}), std::move(owned));
  GameObject& camera = scene.CreateObject("Camera");
  camera.AddComponent<AudioListener>();
  camera.transform().setPosition({5, 20, -10});
  scene.Step(1.0f / 60.0f);
  EXPECT_EQ(audio.listener().position, (Vec3{5, 20, -10}));

  audio.Play("ui", {500, 0, 500});  // far away, but a UI sound ignores where
  camera.transform().setPosition({1000, 0, 0});
  scene.Step(1.0f / 60.0f);
  EXPECT_EQ(audio.listener().position, (Vec3{1000, 0, 0}));
  // Centred and at full gain: 0.707 a side.
  EXPECT_NEAR(mixer.figures().peak, 0.7071f, 0.002f);
}

TEST(AudioSystemTest, ASuspendedSystemIsSilentAndItsLoopIsHeardAgainOnTheResume) {
  Bed bed({SteadyTone("loop", 1.0f, 1, true)});
  const VoiceId loop = bed.audio->Play("loop");
  bed.audio->SetSuspended(true);
  bed.audio->Advance(1.0);
  EXPECT_EQ(bed.mixer->figures().peak, 0.0f);
  EXPECT_TRUE(bed.audio->IsPlaying(loop));
  bed.audio->SetSuspended(false);
  bed.audio->Advance(0.5);
  EXPECT_GT(bed.mixer->figures().peak, 0.5f);
  // A mute given while suspended still holds after the resume.
  bed.audio->SetSuspended(true);
  bed.audio->SetMuted(true);
  bed.audio->SetSuspended(false);
  EXPECT_FALSE(bed.audio->IsPlaying(loop));
  EXPECT_EQ(bed.audio->Play("loop"), kNoVoice);
}

TEST(AudioSystemTest, SoundGoesOnWhilePlayIsPaused) {
  Scene scene;
  AudioSystem& audio = scene.AddSystem<AudioSystem>(Bank({SteadyTone("tone", 0.5f)}));
  scene.time().setTimeScale(0.0f);
  const VoiceId voice = audio.Play("tone");
  for (int i = 0; i < 20; ++i) scene.Step(1.0f / 60.0f);
  EXPECT_TRUE(audio.IsPlaying(voice));
  for (int i = 0; i < 20; ++i) scene.Step(1.0f / 60.0f);
  EXPECT_FALSE(audio.IsPlaying(voice));
}

}  // namespace
}  // namespace fc
