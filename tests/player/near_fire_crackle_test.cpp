// The crackle of near fires: one loop at the fire-fighter whose gain rises
// with the fires inside its near-fire volume, fades when they go, stops
// once faded, and comes back after a mute.

#include "player/near_fire_crackle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "fire/fire_scene.h"
#include "fire/scene_sounds.h"

namespace fc {
namespace {

using testing::FireScene;

// Edits the fire-fighter's list of near fires by hand and checks the loop that NearFireCrackle
// plays for it. NearFires sets the list, stepping frames lets the component ease its gain and
// start or stop its voice, and the attached sounds count plays and measure the mix. The member
// order matters: sounds and crackle are initialised from fires, so fires must be declared before
// them.
struct CrackleBed {
  CrackleBed() { crackle.player = fires.player; }
  // Puts so many fires inside the fire-fighter's near-fire volume.
  void NearFires(std::size_t count) {
    fires.player->allNearEnemies.clear();
    while (burning.size() < count) burning.push_back(&fires.SpawnFire({0.0f, 0.0f, 2.0f}).gameObject());
    // Fires already spawned are reused and never removed from burning, so a smaller count shortens
    // the list alone: NearFires(4) and then NearFires(0) leaves four fires in the scene and none
    // listed as near.
    fires.player->allNearEnemies.assign(burning.begin(), burning.begin() + static_cast<std::ptrdiff_t>(count));
  }
  FireScene fires;
  testing::SceneSounds sounds = testing::AttachSceneSounds(fires.scene);
  NearFireCrackle& crackle = fires.player->gameObject().AddComponent<NearFireCrackle>();
  std::vector<GameObject*> burning;
};

TEST(NearFireCrackleTest, TheGainRisesEvenlyWithTheNearFiresToFullAtSix) {
  struct Case {
    std::size_t fires;
    float gain;
  };
  // Each fire adds a sixth and the sum is capped at 1, so 3 fires give 0.5 and 40 sound no louder
  // than 6.
  for (const Case& c :
       {Case{0, 0.0f}, Case{1, 1.0f / 6.0f}, Case{3, 0.5f}, Case{5, 5.0f / 6.0f}, Case{6, 1.0f}, Case{40, 1.0f}}) {
    EXPECT_FLOAT_EQ(NearFireCrackle::GainFor(c.fires), c.gain) << c.fires << " fires";
  }
}

TEST(NearFireCrackleTest, MoreFiresNearTheFireFighterCrackleLouder) {
  std::vector<float> loudness;
  for (const std::size_t count : {1u, 3u, 6u}) {
    // A new bed for each count starts the mixer's running sums afresh.
    CrackleBed bed;
    bed.NearFires(count);
    bed.fires.Frames(120);  // eased in fully
    EXPECT_NEAR(bed.crackle.gain(), NearFireCrackle::GainFor(count), 0.01f) << count;
    EXPECT_EQ(bed.sounds.Plays(SoundNames::FireCrackle), 1) << "one loop, whatever the count";
    const MixFigures before = bed.sounds.mixer->figures();
    bed.fires.Frames(60);
    // The last second's loudness alone: from the running sums.
    const MixFigures after = bed.sounds.mixer->figures();
    // The rms covers the whole run, so rms squared times seconds gives its energy, and the
    // difference is what the last second added. With rms 0.1 after 2 s and 0.2 after 3 s, that is
    // 0.12 - 0.02 = 0.10, a loudness of about 0.32.
    const double energy = static_cast<double>(after.rms * after.rms) * after.seconds -
                          static_cast<double>(before.rms * before.rms) * before.seconds;
    loudness.push_back(static_cast<float>(std::sqrt(energy / (after.seconds - before.seconds))));
  }
  // Loudness follows the gain, so the ratios are 3/6 to 1/6 and 6/6 to 1/6.
  EXPECT_NEAR(loudness[1] / loudness[0], 3.0f, 0.1f);
  EXPECT_NEAR(loudness[2] / loudness[0], 6.0f, 0.2f);
}

TEST(NearFireCrackleTest, NoFireNearIsSilenceAndTheLoopFadesAndStopsWhenTheyGo) {
  CrackleBed bed;
  bed.fires.Frames(30);
  EXPECT_EQ(bed.crackle.voice(), kNoVoice);
  EXPECT_EQ(bed.sounds.Plays(SoundNames::FireCrackle), 0);

  bed.NearFires(4);
  bed.fires.Frames(60);
  // The id is kept so the checks below follow this one loop, whatever voice() returns by then.
  const VoiceId voice = bed.crackle.voice();
  ASSERT_NE(voice, kNoVoice);
  bed.NearFires(0);
  bed.fires.Frames(6);
  EXPECT_TRUE(bed.sounds.audio->IsPlaying(voice)) << "fading, not cut";
  EXPECT_GT(bed.crackle.gain(), 0.1f);
  bed.fires.Frames(120);
  EXPECT_FALSE(bed.sounds.audio->IsPlaying(voice));
  EXPECT_EQ(bed.crackle.gain(), 0.0f);
}

TEST(NearFireCrackleTest, AMuteStopsTheLoopAndItComesBackAfter) {
  CrackleBed bed;
  bed.NearFires(2);
  bed.fires.Frames(10);
  bed.sounds.audio->SetMuted(true);
  bed.fires.Frames(10);
  EXPECT_EQ(bed.sounds.audio->voicesPlaying(), 0u);
  // The fires stayed near during the mute, yet no second loop was started.
  EXPECT_EQ(bed.sounds.Plays(SoundNames::FireCrackle), 1);
  bed.sounds.audio->SetMuted(false);
  bed.fires.Frames(1);
  EXPECT_TRUE(bed.sounds.audio->IsPlaying(bed.crackle.voice()));
  EXPECT_EQ(bed.sounds.Plays(SoundNames::FireCrackle), 2);
}

}  // namespace
}  // namespace fc
