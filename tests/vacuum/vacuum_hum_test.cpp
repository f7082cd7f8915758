// The vacuum as it is heard: the hum starts with the scene and rises in
// pitch with the nozzle's swing into ghost-eating mode and back, every
// streak the nozzle starts is one whoosh at the mouth, a hum stopped by a
// mute comes back with the sound, and it stops with its component.

#include "vacuum/vacuum_hum.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "nozzle_fixture.h"
#include "platform/audio/audio_system.h"
#include "vacuum/vacuum_sound_names.h"

namespace fc {
namespace {

using testing::NozzleScene;

// Keeps the parameters each voice was last given.
class ParamsSpy final : public AudioBackend {
 public:
  void Load(const SoundBank&) override {}
  // Start and Update both overwrite the voice's entry, so last holds the newest parameters
  // whichever call brought them. Stop leaves the entry in place.
  void Start(VoiceId voice, const VoiceParams& params) override { last[voice] = params; }
  void Update(VoiceId voice, const VoiceParams& params) override { last[voice] = params; }
  void Stop(VoiceId voice) override { stopped.push_back(voice); }
  void SetListener(const ListenerPose&) override {}
  void SetMasterGain(float) override {}
  void Advance(double) override {}
  std::map<VoiceId, VoiceParams> last;
  std::vector<VoiceId> stopped;
};

// maxVoices is the limit that makes the audio system drop a sound, which the streak test counts
// on.
SoundRecipe Tone(const char* name, bool loop, int maxVoices) {
  SoundRecipe recipe;
  recipe.name = name;
  recipe.seconds = 0.3f;
  recipe.loop = loop;
  recipe.maxVoices = maxVoices;
  SoundLayer tone;
  tone.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
  recipe.layers = {tone};
  return recipe;
}

struct HumScene {
  HumScene() {
    auto owned = std::make_unique<ParamsSpy>();
    // The raw pointer is taken before ownership moves to the audio system, and stays good only as
    // long as that system keeps its backend.
    spy = owned.get();
    // The hum loops on a single voice. A streak lasts 0.3 s with at most three voices, so streaks
    // started in quick succession run into the limit and some are dropped.
    const std::vector<SoundRecipe> recipes = {Tone(VacuumSoundNames::Hum, true, 1),
                                              Tone(VacuumSoundNames::Streak, false, 3)};
    audio = &nozzle.scene->AddSystem<AudioSystem>(std::make_shared<const SoundBank>(recipes, 8000), std::move(owned));
    Scene::BuildScope build(*nozzle.scene);
    GameObject& unit = nozzle.scene->CreateObject("VacuumUnit", &nozzle.character->transform());
    unit.transform().setLocalPosition({0.0f, 1.0f, -0.3f});
    VacuumHumSettings settings;
    settings.dustModePitch = 1.0f;
    settings.ghostModePitch = 1.6f;
    hum = &unit.AddComponent<VacuumHum>(settings);
    hum->head = nozzle.head;
  }
  int Plays(const char* name) const {
    // A name has no entry until its first play, so a missing one reads as 0; at() would throw
    // here.
    auto it = audio->plays().find(name);
    return it == audio->plays().end() ? 0 : it->second;
  }
  int Dropped(const char* name) const {
    auto it = audio->dropped().find(name);
    return it == audio->dropped().end() ? 0 : it->second;
  }
  // Asks the hum for its voice on each call, since that id changes when the hum is restarted. at()
  // throws if the backend was never given the voice.
  float HumPitchPlayed() const { return spy->last.at(hum->humVoice()).pitch; }

  NozzleScene nozzle;
  ParamsSpy* spy = nullptr;
  AudioSystem* audio = nullptr;
  VacuumHum* hum = nullptr;
};

TEST(VacuumHum, RunsFromTheStartAndItsPitchFollowsTheNozzlesSwing) {
  HumScene s;
  s.nozzle.Frames(1);
  ASSERT_TRUE(s.audio->IsPlaying(s.hum->humVoice()));
  EXPECT_TRUE(s.spy->last.at(s.hum->humVoice()).loop);
  EXPECT_FLOAT_EQ(s.HumPitchPlayed(), 1.0f);

  s.nozzle.Hold(true);
  s.nozzle.Frames(6);  // 0.1 s: halfway
  // Halfway between the two settings: 1.0 + 0.5 * (1.6 - 1.0) = 1.3.
  EXPECT_NEAR(s.HumPitchPlayed(), 1.3f, 1e-4f);
  // If six frames are half the swing, twelve complete it. Sixteen go past the end, so the pitch
  // must also stay at 1.6 and not climb further.
  s.nozzle.Frames(10);
  EXPECT_FLOAT_EQ(s.HumPitchPlayed(), 1.6f);
  s.nozzle.Hold(false);
  s.nozzle.Frames(20);
  EXPECT_FLOAT_EQ(s.HumPitchPlayed(), 1.0f);
  // A single play over the whole swing means the pitch was changed on the running voice, not by
  // starting the sound again.
  EXPECT_EQ(s.Plays(VacuumSoundNames::Hum), 1) << "one hum the whole time";
}

TEST(VacuumHum, EveryStreakTheNozzleStartsIsOneWhooshAtTheMouth) {
  HumScene s;
  s.nozzle.Frames(1);
  EXPECT_EQ(s.Plays(VacuumSoundNames::Streak), 0);
  s.nozzle.Hold(true);
  s.nozzle.Frames(40);
  // Kept as the reference for the second half, where the same total must still stand after the
  // mode has been left.
  const int started = s.nozzle.head->streaksStarted();
  ASSERT_GE(started, VacuumHead::kStreaks) << "a streak asked for every frame in ghost-eating mode";
  // Each start is heard, or refused by the sound's voice limit.
  EXPECT_EQ(s.Plays(VacuumSoundNames::Streak) + s.Dropped(VacuumSoundNames::Streak), started);
  // Without this the sum above could also be met by every streak having been dropped.
  EXPECT_GT(s.Plays(VacuumSoundNames::Streak), 0);
  s.nozzle.Hold(false);
  s.nozzle.Frames(30);
  EXPECT_EQ(s.nozzle.head->streaksStarted(), started) << "no streaks outside ghost-eating mode";
  EXPECT_EQ(s.Plays(VacuumSoundNames::Streak) + s.Dropped(VacuumSoundNames::Streak), started);
}

TEST(VacuumHum, AMutedHumComesBackWithTheSoundAndStopsWithItsComponent) {
  HumScene s;
  s.nozzle.Frames(1);
  s.audio->SetMuted(true);
  s.nozzle.Frames(5);
  EXPECT_FALSE(s.audio->IsPlaying(s.hum->humVoice()));
  s.audio->SetMuted(false);
  s.nozzle.Frames(1);
  // The voice is read again after the sound returns, because the muted one has ended and the hum
  // runs on a new one; the play count of 2 confirms the restart.
  const VoiceId back = s.hum->humVoice();
  EXPECT_TRUE(s.audio->IsPlaying(back));
  EXPECT_EQ(s.Plays(VacuumSoundNames::Hum), 2);

  // The id saved above is used for the check, so it does not depend on what humVoice() returns
  // once the component is disabled.
  s.hum->setEnabled(false);
  s.nozzle.Frames(1);
  EXPECT_FALSE(s.audio->IsPlaying(back));
}

}  // namespace
}  // namespace fc
