// The fire-fighting game's sounds in a real scene: each event plays its
// sound as often as the game counts the event, the end of a level and of a
// run play theirs once, and sound never changes how a run goes.

#include <gtest/gtest.h>

#include <string>

#include "app/sim/sim_summary.h"
#include "game/sound_names.h"
#include "screen_session.h"
#include "ui/ui_manager.h"

namespace fc {
namespace {

// A sound that has never played has no entry in the map, which counts as zero plays.
int Plays(const GameSession& session, const char* name) {
  auto it = session.audio().plays().find(name);
  return it == session.audio().plays().end() ? 0 : it->second;
}

class GameSounds : public testing::ScreenSession {
 protected:
  void StartPlaying() {
    Start();
    Frames(1);
    session->StartPlay();
  }
};

TEST_F(GameSounds, TheLastKillOfALevelPlaysTheGoingOutAndThenTheLevelUpOnce) {
  StartPlaying();
  ASSERT_TRUE(FinishLevelWithOneKill());
  EXPECT_EQ(Plays(*session, SoundNames::FireOut), 1);
  // Checked right after the kill, before more time passes. The first three seconds then cover the
  // delay, and the next three show that the sound isn't repeated.
  EXPECT_EQ(Plays(*session, SoundNames::LevelUp), 0) << "the screen comes a second later";
  Seconds(3.0f);
  EXPECT_EQ(Plays(*session, SoundNames::LevelUp), 1);
  Seconds(3.0f);
  EXPECT_EQ(Plays(*session, SoundNames::LevelUp), 1);
}

TEST_F(GameSounds, ADeathPlaysTheGameOverOnceEvenWithASecondContact) {
  StartPlaying();
  ASSERT_TRUE(BurnTheFireFighter());
  EXPECT_EQ(Plays(*session, SoundNames::GameOver), 1);
  // Puts a new fire right on the fire-fighter after the death, so a second contact has a full
  // second in which to trigger the sound again.
  SpawnGroup(player().transform().position(), 1);
  Seconds(1.0f);
  EXPECT_EQ(Plays(*session, SoundNames::GameOver), 1);
}

TEST_F(GameSounds, EachEventOfAnAutoplayedRunPlaysItsSoundAsOftenAsTheGameCountsIt) {
  auto play = std::make_unique<GameSession>(assets, SessionPaths{folder / "auto.json", folder / "auto-events.jsonl"}, 1,
                                            std::vector<InputEvent>{}, true);
  // 120 seconds of 60 frames make 7200 steps. The facts given to the summary below repeat both
  // figures, so change them together.
  for (int frame = 0; frame < 120 * 60; ++frame) play->Step(kFrame);
  const AIManager& director = *play->objects().director;
  const UIManager& ui = *play->objects().ui;
  const nlohmann::json summary = BuildSimSummary(*play, RunFacts{"firefighting", 7200, 120.0});
  // These three checks keep the comparisons below from passing as zero equals zero.
  ASSERT_GT(director.firesPutOut, 10) << "the run must put fires out to say anything";
  ASSERT_GT(summary["levelUps"].get<int>(), 0);
  ASSERT_GT(director.civiliansFreed, 0);
  EXPECT_EQ(Plays(*play, SoundNames::FireOut), director.firesPutOut);
  EXPECT_EQ(Plays(*play, SoundNames::CrewJoined), director.civiliansFreed);
  EXPECT_EQ(Plays(*play, SoundNames::PanelIn), ui.upgradeTiersGained);
  EXPECT_EQ(Plays(*play, SoundNames::PowerChosen), static_cast<int>(ui.upgradesChosen.size()));
  EXPECT_EQ(Plays(*play, SoundNames::LevelUp), summary["levelUps"].get<int>());
  EXPECT_EQ(Plays(*play, SoundNames::GameOver), summary["gameOvers"].get<int>());
  // Only a lower bound, since one fire can take several hits before it goes out.
  EXPECT_GE(Plays(*play, SoundNames::WaterHit), director.firesPutOut) << "every kill took water";
  EXPECT_GT(Plays(*play, SoundNames::WaterThrow), 0);
  EXPECT_GT(Plays(*play, SoundNames::FireCrackle), 0);
  EXPECT_EQ(summary["sounds"], nlohmann::json(play->audio().plays()));
}

TEST_F(GameSounds, SoundNeverChangesHowARunGoes) {
  struct Case {
    const char* name;
    bool muted;
    bool mixed;
  };
  std::string firstHash;
  // The same seed and length run three times: with sounds only counted, with sound muted, and with
  // an offline mixer as the backend.
  for (const Case& c : {Case{"counted", false, false}, Case{"muted", true, false}, Case{"mixed", false, true}}) {
    SessionAudio audio;
    audio.muted = c.muted;
    if (c.mixed) audio.backend = std::make_unique<OfflineMixer>();
    const std::string prefs = std::string(c.name) + ".json";
    // Each run has its own files, such as counted.json and counted.jsonl, so no run starts from
    // settings an earlier one saved.
    GameSession run(assets, SessionPaths{folder / prefs, folder / (prefs + "l")}, 7, {}, true, std::move(audio));
    for (int frame = 0; frame < 40 * 60; ++frame) run.Step(kFrame);
    const std::string hash = StateHash(run);
    // The first run sets the reference, so its own comparison always holds; the muted and mixed
    // runs are the real test.
    if (firstHash.empty()) firstHash = hash;
    EXPECT_EQ(hash, firstHash) << c.name;
    // Only the muted run may end without any counted plays. This also shows that the other two did
    // make sounds, without which equal hashes would say little.
    EXPECT_EQ(run.audio().plays().empty(), c.muted) << c.name;
  }
}

}  // namespace
}  // namespace fc
