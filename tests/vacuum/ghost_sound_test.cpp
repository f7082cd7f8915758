// The ghosts as they are heard: a ghost starting its approach, each lunge
// (at the character), and a ghost whose shield breaks (at the ghost), once
// each.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ghost_fixture.h"
#include "platform/audio/audio_system.h"
#include "support/vec_matchers.h"
#include "vacuum/vacuum_sound_names.h"

namespace fc {
namespace {

using testing::GhostScene;
using testing::TestGhostSettings;
using testing::Vec3Near;

// Keeps the sound and place of every voice started.
class StartsSpy final : public AudioBackend {
 public:
  // Only Start records anything; the other calls are accepted and ignored, so the tests need no
  // audio device.
  void Load(const SoundBank&) override {}
  void Start(VoiceId, const VoiceParams& params) override { started.push_back(params); }
  void Update(VoiceId, const VoiceParams&) override {}
  void Stop(VoiceId) override {}
  void SetListener(const ListenerPose&) override {}
  void SetMasterGain(float) override {}
  void Advance(double) override {}
  std::vector<VoiceParams> started;
};

SoundRecipe Blip(const char* name) {
  SoundRecipe recipe;
  recipe.name = name;
  recipe.seconds = 0.1f;
  recipe.maxVoices = 8;
  SoundLayer tone;
  tone.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
  recipe.layers = {tone};
  return recipe;
}

// The order matters: the bank is built from this array in sequence, and LastPlace takes a position
// in it as the sound index of a voice.
const char* const kSounds[] = {VacuumSoundNames::GhostApproach, VacuumSoundNames::GhostLunge,
                               VacuumSoundNames::GhostEaten, VacuumSoundNames::CharacterHit, VacuumSoundNames::Streak};

struct HeardGhosts : GhostScene {
  HeardGhosts() {
    auto owned = std::make_unique<StartsSpy>();
    // The raw pointer is taken before ownership moves into the audio system, and is usable only
    // while the scene keeps that system.
    spy = owned.get();
    std::vector<SoundRecipe> recipes;
    for (const char* name : kSounds) recipes.push_back(Blip(name));
    audio = &scene->AddSystem<AudioSystem>(std::make_shared<const SoundBank>(recipes, 8000), std::move(owned));
  }
  // A name with no entry in the map counts as zero plays.
  int Plays(const char* name) const {
    const auto it = audio->plays().find(name);
    return it == audio->plays().end() ? 0 : it->second;
  }
  // Where the last voice of the sound started.
  Vec3 LastPlace(const char* name) const {
    // The search has no end check, so the name must be one of kSounds. It compares text, not
    // pointers.
    std::size_t index = 0;
    while (std::string(kSounds[index]) != name) ++index;
    Vec3 place;
    // Later matches overwrite earlier ones, which leaves the most recent start; with no match the
    // default Vec3 is returned.
    for (const VoiceParams& params : spy->started) {
      if (params.sound == index) place = params.position;
    }
    return place;
  }
  StartsSpy* spy = nullptr;
  AudioSystem* audio = nullptr;
};

TEST(GhostSounds, AnApproachALungeAtTheCharacterAndAnEatenGhostAtTheGhost) {
  HeardGhosts s;
  s.character->transform().setPosition({0.0f, 0.0f, 3.0f});
  GhostSettings settings = TestGhostSettings();
  // Far longer than the few seconds the test runs, so the count of one lunge holds and the ghost
  // stays at rest for the nozzle.
  settings.attackCooldownTime = 100.0f;  // one lunge only
  Ghost& ghost = s.PlaceGhost({0.0f, Ghost::kAimHeight, 4.0f}, settings);
  s.Frames(1);
  EXPECT_EQ(s.Plays(VacuumSoundNames::GhostApproach), 1);
  EXPECT_EQ(s.Plays(VacuumSoundNames::GhostLunge), 0);
  s.Seconds(1.0f);
  ASSERT_TRUE(ghost.attacking);
  EXPECT_EQ(s.Plays(VacuumSoundNames::GhostApproach), 1) << "once per ghost";
  EXPECT_EQ(s.Plays(VacuumSoundNames::GhostLunge), 1);
  // The place is the character's own position on the floor, not the ghost's, which is at aim
  // height.
  EXPECT_THAT(s.LastPlace(VacuumSoundNames::GhostLunge), Vec3Near({0.0f, 0.0f, 3.0f}));
  EXPECT_EQ(s.Plays(VacuumSoundNames::GhostEaten), 0);

  // The resting ghost lies 1.5 past the character, in front of the mouth.
  s.MoveNozzle(ghost.transform().position() - Vec3{0.0f, 0.0f, 2.6f});
  s.HoldNozzle(true);
  // Noted before the shield breaks, because a dying ghost is pulled to the mouth; the sound has to
  // come from where it was resting.
  const Vec3 at = ghost.transform().position();
  s.Seconds(1.0f);
  ASSERT_TRUE(ghost.dying);
  EXPECT_EQ(s.Plays(VacuumSoundNames::GhostEaten), 1);
  EXPECT_THAT(s.LastPlace(VacuumSoundNames::GhostEaten), Vec3Near(at));
  // Longer than the one second a ghost takes to die, so its removal is covered too. The ghost
  // reference must not be used after this.
  s.Seconds(1.5f);
  EXPECT_EQ(s.Plays(VacuumSoundNames::GhostEaten), 1) << "once per ghost";
}

}  // namespace
}  // namespace fc
