// The game director: start-up, the reward per fire, the one-instance rule,
// the crew drive, the spawn-edge markers and the move to the next level.

#include <gtest/gtest.h>

#include <cmath>

#include "crew/position_tracker.h"
#include "director_fixture.h"
#include "game/constants.h"
#include "platform/core/log.h"
#include "prototypes/enemy.h"

namespace fc {
namespace {

TEST(RewardPerFire, IsTheWholeQuotientOfHundredByTheTierCount) {
  const struct {
    int fireKillCount;
    float reward;
  } cases[] = {{1, 100.0f}, {3, 33.0f}, {7, 14.0f}, {50, 2.0f}, {100, 1.0f}};
  // The fraction is dropped, not rounded: 100 / 7 = 14.28 gives 14. The results are whole numbers,
  // so exact comparison of floats works.
  for (const auto& c : cases) EXPECT_EQ(AIManager::RewardPerFire(c.fireKillCount), c.reward) << c.fireKillCount;
}

TEST(StartupRadius, IsHalfTheSquareRootOfTheUnitCount) {
  EXPECT_FLOAT_EQ(AIManager::StartupRadius(0), 0.0f);
  EXPECT_FLOAT_EQ(AIManager::StartupRadius(4), 1.0f);
  EXPECT_FLOAT_EQ(AIManager::StartupRadius(9), 1.5f);
}

// Counts the director's calls on a crew member.
class CountingTracker : public PositionTracker {
 public:
  void Running() override { ++running; }
  void Stopping() override { ++stopping; }
  void FixedUpdatePositionTracker() override {
    ++driven;
    // This shortens the very list the director is walking through when it makes this call.
    if (leaveOnStep) std::erase(*leaveOnStep, this);
  }
  int running = 0;
  int stopping = 0;
  int driven = 0;
  // A member lost to a fire during its own step leaves this list.
  std::vector<PositionTracker*>* leaveOnStep = nullptr;
};

class DirectorTest : public ::testing::Test {
 protected:
  CountingTracker& AddCrewMember(bool started) {
    GameObject& object = fixture.scene.CreateObject("Crew");
    auto& member = object.AddComponent<CountingTracker>();
    member.friendShouldStartMoving = started;
    fixture.director->allPositionTrackers.push_back(&member);
    return member;
  }

  testing::DirectorScene fixture;
};

TEST_F(DirectorTest, StartUpLogsTheRadiusAndSetsRowTierRewardAndLabels) {
  LogCapture log;
  fixture.Build();
  // The units are added after Build and before the first frame, because start-up takes the radius
  // from their number: half the square root of 4 is 1.
  for (int i = 0; i < 4; ++i) {
    fixture.director->Units.push_back(&fixture.scene.CreateObject("Unit").AddComponent<Enemy>());
  }
  fixture.Frames(1);

  EXPECT_TRUE(log.Contains("radius1")) << "four units give radius 1";
  EXPECT_EQ(fixture.director->levelData, fixture.levels.m_levelDataList[0]);
  EXPECT_EQ(fixture.player->fireKillData, (FireKillData{2, 5}));
  // The reward follows from the second number of the tier {2, 5}: 100 / 5 = 20.
  EXPECT_EQ(fixture.director->rewardAmount, 20.0f);
  EXPECT_EQ(fixture.ui->levelText->text(), "LVL 1");
  EXPECT_EQ(fixture.ui->levelText1->text(), "Stage 1");
  EXPECT_EQ(fixture.ui->levelProgressText->text(), "0/30");
  EXPECT_EQ(fixture.player->totalLevelProgress, 30);
  EXPECT_FALSE(fixture.player->characterShouldStartMoving) << "nothing moves before StartGame";
}

TEST_F(DirectorTest, FloorLookAndCameraBackgroundComeFromOneDrawnFloorMaterial) {
  fixture.Build();
  fixture.Frames(1);
  const BackgroundMaterialObject* look = fixture.director->currentMaterialObject;
  ASSERT_NE(look, nullptr);
  // Either material may be drawn, so the test accepts both and checks that floor and camera took
  // their look from the same entry.
  EXPECT_TRUE(look == &fixture.director->floorMats[0] || look == &fixture.director->floorMats[1]);
  EXPECT_EQ(fixture.floor->material, look->bgMaterial);
  EXPECT_EQ(fixture.camera->backgroundColor, look->bgColor);
}

TEST_F(DirectorTest, ASecondDirectorRemovesItselfAndTheFirstStaysRegistered) {
  fixture.Build();
  GameObject& second = fixture.scene.CreateObject("SecondDirector");
  second.AddComponent<AIManager>();
  fixture.Frames(1);
  EXPECT_EQ(AIManager::Instance(), fixture.director);
  EXPECT_EQ(fixture.scene.FindObject("SecondDirector"), nullptr);
}

TEST_F(DirectorTest, CrewDriveStopsAtTheFirstMemberNotYetStarted) {
  fixture.Build();
  fixture.Frames(1);
  // The members join after the first frame, whose 1/60 s is too short for a 0.02 s physics step,
  // so they miss none of the three steps counted below.
  CountingTracker& first = AddCrewMember(true);
  CountingTracker& second = AddCrewMember(false);
  CountingTracker& third = AddCrewMember(true);

  fixture.Frames(3);  // 4 frames of 1/60 s in all: 3 physics steps of 0.02 s
  EXPECT_EQ(first.driven, 3);
  EXPECT_EQ(second.driven, 0);
  EXPECT_EQ(third.driven, 0);

  // The fire-fighter's own steps tell the crew to stop too; count only ours.
  const int running = first.running;
  const int stopping = first.stopping;
  fixture.director->RunALlAi();
  fixture.director->StopAllAi();
  EXPECT_EQ(first.running, running + 1);
  EXPECT_EQ(first.stopping, stopping + 1);
  EXPECT_EQ(second.running + third.running + second.stopping + third.stopping, 0);
}

TEST_F(DirectorTest, AMemberLostDuringItsOwnStepDoesNotMakeTheNextOneMissItsStep) {
  fixture.Build();
  fixture.Frames(1);
  CountingTracker& first = AddCrewMember(true);
  CountingTracker& leaving = AddCrewMember(true);
  CountingTracker& next = AddCrewMember(true);
  leaving.leaveOnStep = &fixture.director->allPositionTrackers;

  // Called directly to get exactly one step. When the middle member leaves, the next one moves
  // from index 2 to index 1, so a loop that simply went on to index 2 would pass it by.
  fixture.director->FixedUpdate();

  EXPECT_EQ(first.driven, 1);
  EXPECT_EQ(leaving.driven, 1);
  EXPECT_EQ(next.driven, 1) << "the member after the lost one still takes its step";
  EXPECT_EQ(fixture.director->allPositionTrackers, (std::vector<PositionTracker*>{&first, &next}));
  fixture.director->FixedUpdate();
  EXPECT_EQ(leaving.driven, 1) << "a lost member is driven no more";
  EXPECT_EQ(next.driven, 2);
}

TEST_F(DirectorTest, HeldPlayDrivesNobodyButRunAndStopStillReachTheCrew) {
  fixture.Build();
  fixture.Frames(1);
  CountingTracker& member = AddCrewMember(true);
  fixture.director->PauseGamePlay = true;
  fixture.Frames(6);
  EXPECT_EQ(member.driven, 0);
  // The count of stops is taken relative to this value, because the fire-fighter's own steps may
  // already have stopped the crew during the six frames.
  const int stopping = member.stopping;
  fixture.director->RunALlAi();
  fixture.director->StopAllAi();
  EXPECT_EQ(member.running, 1);
  EXPECT_EQ(member.stopping, stopping + 1);
}

TEST_F(DirectorTest, MarkersFollowTheFireFighterBeforePlayAndWhileHeld) {
  fixture.Build();
  fixture.Frames(1);
  auto expectMarkersAround = [&](Vec3 p) {
    EXPECT_EQ(fixture.director->topPositionMarker->transform().position(), (Vec3{p.x, p.y, p.z + 20.0f}));
    EXPECT_EQ(fixture.director->downPositionMarker->transform().position(), (Vec3{p.x, p.y, p.z - 5.0f}));
    EXPECT_EQ(fixture.director->rightPositionMarker->transform().position(), (Vec3{p.x + 10.0f, p.y, p.z}));
    EXPECT_EQ(fixture.director->leftPositionMarker->transform().position(), (Vec3{p.x - 10.0f, p.y, p.z}));
  };
  // StartGame has not been called, so the markers must follow without play. From (3, 0, -4) the
  // top one goes to z 16, the bottom one to z -9, and the side ones to x 13 and x -7.
  fixture.player->transform().setPosition({3.0f, 0.0f, -4.0f});
  fixture.Frames(1);
  expectMarkersAround({3.0f, 0.0f, -4.0f});

  fixture.director->PauseGamePlay = true;
  fixture.player->transform().setPosition({-7.0f, 0.0f, 12.0f});
  fixture.Frames(1);
  expectMarkersAround({-7.0f, 0.0f, 12.0f});
}

TEST_F(DirectorTest, StartGameLetsTheFireFighterMoveAndEmptiesTheCrewList) {
  fixture.Build();
  fixture.Frames(1);
  AddCrewMember(true);
  fixture.director->StartGame();
  EXPECT_TRUE(fixture.player->characterShouldStartMoving);
  EXPECT_TRUE(fixture.director->allPositionTrackers.empty());
}

TEST_F(DirectorTest, NextLevelKeepsTheUpgradeBarAndShowsTheNewTotal) {
  // Level 3 is the last one of the first row, whose limit is 3, so the step to level 4 must also
  // switch to the second row and its total of 40.
  fixture.store.SetInt(Constants::PREFS_CURRENT_LEVEL, 3);
  fixture.Build();
  fixture.Frames(1);
  fixture.director->progress = 42.0f;
  // Differs from the 20 that start-up sets, so a reward worked out again by the level change would
  // be noticed.
  fixture.director->rewardAmount = 12.0f;
  fixture.player->currentLevelProgress = 17;

  fixture.director->OnPressedNextLevel();

  EXPECT_EQ(fixture.store.GetInt(Constants::PREFS_CURRENT_LEVEL), 4);
  EXPECT_EQ(fixture.director->levelData, fixture.levels.m_levelDataList[1]);
  EXPECT_EQ(fixture.director->progress, 42.0f);
  EXPECT_EQ(fixture.director->rewardAmount, 12.0f);
  EXPECT_EQ(fixture.player->currentLevelProgress, 0);
  EXPECT_EQ(fixture.ui->levelProgressText->text(), "0/40");
  EXPECT_EQ(fixture.ui->levelText1->text(), "Stage 4");
}

TEST_F(DirectorTest, EveryLevelAssignmentReportsOneGameStartedEvent) {
  fixture.Build();
  fixture.Frames(1);
  // Start-up assigns a level itself and so raises the first event; the two calls below bring the
  // count to 3.
  EXPECT_EQ(fixture.analytics.eventsRaised(), 1u);
  fixture.director->OnPressedNextLevel();
  fixture.director->OnPressedNextLevel();
  EXPECT_EQ(fixture.analytics.eventsRaised(), 3u);
  fixture.analytics.Flush();
  EXPECT_EQ(fixture.analytics.eventsWritten(), 3u);
}

TEST_F(DirectorTest, PauseHandlersFreezeTheFireFighterAndStopAndRestoreTime) {
  fixture.Build();
  fixture.Frames(1);
  // The fire-fighter is not allowed to move before StartGame, so without this call the check after
  // Pause would hold even if pausing did nothing to it.
  fixture.director->StartGame();
  LogCapture log;
  fixture.director->pauseManager.Pause();
  EXPECT_TRUE(fixture.director->PauseGamePlay);
  EXPECT_FALSE(fixture.player->characterShouldStartMoving);
  EXPECT_EQ(fixture.scene.time().timeScale(), 0.0f);
  EXPECT_TRUE(log.Contains("player pausedTrue"));

  fixture.director->pauseManager.Resume();
  EXPECT_FALSE(fixture.director->PauseGamePlay);
  EXPECT_TRUE(fixture.player->characterShouldStartMoving);
  EXPECT_EQ(fixture.scene.time().timeScale(), 1.0f);
}

TEST_F(DirectorTest, ResumeDuringTheLevelUpScreenRestoresTimeButKeepsTheFireFighterHeld) {
  fixture.Build();
  fixture.Frames(1);
  fixture.player->OnPause();
  // The screen comes on between pause and resume, which separates the two effects of OnResume: the
  // time scale returns to 1, while the hold on play stays until something else lifts it.
  fixture.ui->levelUpScreen->virtualLevelUpScreenOn = true;
  fixture.player->OnResume();
  EXPECT_EQ(fixture.scene.time().timeScale(), 1.0f);
  EXPECT_TRUE(fixture.director->PauseGamePlay);
  EXPECT_FALSE(fixture.player->characterShouldStartMoving);
}

}  // namespace
}  // namespace fc
