// What fires sound like: each drop of water that lands plays the hit where
// it lands, a fire going out plays the going-out sound once however much
// water follows, and the last fire of a civilian's ring plays the freeing.

#include <gtest/gtest.h>

#include "fire_scene.h"
#include "scene_sounds.h"

namespace fc {
namespace {

using testing::FireScene;

class FireSounds : public ::testing::Test {
 protected:
  FireScene fires;
  testing::SceneSounds sounds = testing::AttachSceneSounds(fires.scene);
};

TEST_F(FireSounds, AKillPlaysTheGoingOutSoundOnceHoweverMuchWaterFollows) {
  struct Case {
    int extraHits;
    int framesBetween;
  };
  int kills = 0;
  for (const Case& c : {Case{0, 1}, Case{3, 0}, Case{5, 2}}) {
    FlameObject& fire = fires.SpawnFire({0.0f, 0.0f, 5.0f});
    const int hitsToKill = FireScene::kLevelFlameLife;  // damage 1 a drop
    fires.Hit(fire, hitsToKill - 1);
    fires.Frames(1);
    EXPECT_EQ(sounds.Plays(SoundNames::FireOut), kills) << "still burning";
    fires.Hit(fire);
    for (int i = 0; i < c.extraHits; ++i) {
      fires.Hit(fire);
      fires.Frames(c.framesBetween);
    }
    fires.Frames(2);
    ++kills;
    EXPECT_EQ(sounds.Plays(SoundNames::FireOut), kills) << c.extraHits << " more drops";
    fires.Frames(60);
  }
  EXPECT_EQ(fires.director->firesPutOut, kills);
}

TEST(FireHitSounds, EveryDropThatLandsPlaysTheHitWhereItLands) {
  // A listener at the origin looking along +z hears a fire at x = 30 on
  // its right, and one at x = -30 on its left.
  for (const float x : {30.0f, -30.0f}) {
    FireScene fires;
    testing::SceneSounds sounds = testing::AttachSceneSounds(fires.scene);
    FlameObject& fire = fires.SpawnFire({x, 0.0f, 5.0f});
    fires.Hit(fire, 2);
    EXPECT_EQ(sounds.Plays(SoundNames::WaterHit), 2);
    fires.Frames(1);
    const MixFigures mix = sounds.mixer->figures();
    const float near = x > 0 ? mix.rmsRight : mix.rmsLeft;
    const float far = x > 0 ? mix.rmsLeft : mix.rmsRight;
    EXPECT_GT(near, 5.0f * far) << "fire at x = " << x;
  }
}

TEST_F(FireSounds, TheLastFireOfARingPlaysTheFreeingOnce) {
  NodeObject cell({-20.0f, 0.0f, 20.0f}, 15.0f);
  EnemyObject& civilian = fires.SpawnCivilian(cell, 3);
  std::vector<FlameObject*> ring = civilian.surroundedFireObject;
  fires.PutOut(*ring[0]);
  fires.PutOut(*ring[1]);
  EXPECT_EQ(sounds.Plays(SoundNames::CivilianFreed), 0);
  fires.PutOut(*ring[2]);
  EXPECT_EQ(sounds.Plays(SoundNames::CivilianFreed), 1);
  EXPECT_EQ(sounds.Plays(SoundNames::FireOut), 3);
  fires.Hit(*ring[2], 3);
  fires.Frames(2);
  EXPECT_EQ(sounds.Plays(SoundNames::CivilianFreed), 1);
}

TEST_F(FireSounds, AMutedGameCountsKillsButPlaysNothing) {
  sounds.audio->SetMuted(true);
  FlameObject& fire = fires.SpawnFire({0.0f, 0.0f, 5.0f});
  fires.PutOut(fire);
  fires.Frames(30);
  EXPECT_EQ(fires.director->firesPutOut, 1);
  EXPECT_TRUE(sounds.audio->plays().empty());
  EXPECT_EQ(sounds.mixer->figures().peak, 0.0f);
}

}  // namespace
}  // namespace fc
