// Level rows and upgrade tiers: which row serves which saved number, and
// how the level manager reads and writes the saved progress.

#include <gtest/gtest.h>

#include "director_fixture.h"
#include "game/constants.h"
#include "game/stored_progress.h"

namespace fc {
namespace {

using testing::LevelRow;

// Checks how a saved number is turned into a row or tier, and how the level manager moves saved
// progress in and out of the settings store. The lookup tests call the static pickers on small
// tables and compare addresses, so a match means the very element of the caller's vector and not
// an equal copy. The other tests share a fixture scene: saved values that start-up should see go
// into the store first, then Build and one frame let the manager assign its row and tier.
TEST(LevelRowLookup, FirstRowWhoseMaxLevelReachesTheLevelElseTheLast) {
  const std::vector<AllLevelData> rows = {LevelRow(3, 30), LevelRow(6, 40), LevelRow(10, 50)};
  const struct {
    int level;
    int expectedRow;
  } cases[] = {{1, 0}, {3, 0}, {4, 1}, {6, 1}, {7, 2}, {10, 2}, {11, 2}, {500, 2}};
  for (const auto& c : cases) {
    const AllLevelData* row = LevelManager::PickLevelRow(rows, c.level);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row, &rows[static_cast<size_t>(c.expectedRow)]) << "level " << c.level;
  }
}

// The scan goes by position, not by size. Level 2 stops at the first row because 10 reaches it,
// although the row for 3 would fit more tightly. Level 11 passes both rows and falls back to the
// last one in the vector, whose maximum is only 3.
TEST(LevelRowLookup, RowsOutOfOrderShadowTheRowsAfterThem) {
  const std::vector<AllLevelData> rows = {LevelRow(10, 50), LevelRow(3, 30)};
  EXPECT_EQ(LevelManager::PickLevelRow(rows, 2), &rows[0]);
  EXPECT_EQ(LevelManager::PickLevelRow(rows, 11), &rows[1]);
}

TEST(TierLookup, FirstTierWhoseMaxUpgradeLevelReachesTheLevelElseTheLast) {
  const std::vector<FireKillData> tiers = {{2, 5}, {5, 8}};
  const struct {
    int upgradeLevel;
    int expectedTier;
  } cases[] = {{1, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 1}, {99, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(LevelManager::PickTier(tiers, c.upgradeLevel), &tiers[static_cast<size_t>(c.expectedTier)])
        << "upgrade level " << c.upgradeLevel;
  }
}

// An empty table has no last entry to fall back on, so the result is null and a caller has to
// check for it.
TEST(TierLookup, NoRowsGiveNoPick) {
  EXPECT_EQ(LevelManager::PickLevelRow({}, 1), nullptr);
  EXPECT_EQ(LevelManager::PickTier({}, 1), nullptr);
}

class LevelManagerTest : public ::testing::Test {
 protected:
  testing::DirectorScene fixture;
};

TEST_F(LevelManagerTest, FreshInstallStartsAtLevelOneAndUpgradeLevelOne) {
  fixture.Build();
  fixture.Frames(1);
  EXPECT_EQ(fixture.levelManager->GetCurrentLevel(), 1);
  EXPECT_EQ(fixture.levelManager->GetCurrentUpgradeLevel(), 1);
  EXPECT_EQ(fixture.levelManager->m_levelObj, fixture.levels.m_levelDataList[0]);
  EXPECT_EQ(fixture.levelManager->fireKillData, (FireKillData{2, 5}));
}

TEST_F(LevelManagerTest, SavedLevelElevenWithRowsThreeSixTenPicksTheThirdRow) {
  fixture.store.SetInt(Constants::PREFS_CURRENT_LEVEL, 11);
  fixture.Build();
  fixture.Frames(1);
  EXPECT_EQ(fixture.director->levelData, fixture.levels.m_levelDataList[2]);
}

// An empty store counts as level 1, so two increases store 3 and a single upgrade increase stores
// 2.
TEST_F(LevelManagerTest, IncreaseWritesTheStoredValuePlusOneEveryTime) {
  fixture.Build();
  fixture.Frames(1);
  fixture.levelManager->IncreaseLevel();
  fixture.levelManager->IncreaseLevel();
  fixture.levelManager->IncreaseUpgradeLevel();
  EXPECT_EQ(fixture.store.GetInt(Constants::PREFS_CURRENT_LEVEL), 3);
  EXPECT_EQ(fixture.store.GetInt(Constants::PREFS_CURRENT_UPGRADE_LEVEL), 2);

  // Nothing is cached: a value written behind the manager's back is read.
  fixture.store.SetInt(Constants::PREFS_CURRENT_LEVEL, 9);
  EXPECT_EQ(fixture.levelManager->GetCurrentLevel(), 9);
  // A second store object loads the same path, so the 2 must already have reached the file; the
  // test never asks for a save.
  SettingsStore reread(fixture.store.path());
  reread.Load();
  EXPECT_EQ(reread.GetInt(Constants::PREFS_CURRENT_UPGRADE_LEVEL), 2);
}

TEST_F(LevelManagerTest, IncreasesSaturateAtTheHighestLevelInsteadOfOverflowing) {
  fixture.Build();
  fixture.Frames(1);
  // The last case stores the largest int, where adding one first would overflow, so the limit has
  // to be applied before the addition. It also shows that a stored value above the limit is
  // brought down to it.
  const struct {
    int stored;
    int next;
  } cases[] = {{kHighestLevel - 1, kHighestLevel}, {kHighestLevel, kHighestLevel}, {2147483647, kHighestLevel}};
  for (const auto& c : cases) {
    fixture.store.SetInt(Constants::PREFS_CURRENT_LEVEL, c.stored);
    fixture.store.SetInt(Constants::PREFS_CURRENT_UPGRADE_LEVEL, c.stored);
    fixture.levelManager->IncreaseLevel();
    fixture.levelManager->IncreaseUpgradeLevel();
    EXPECT_EQ(fixture.store.GetInt(Constants::PREFS_CURRENT_LEVEL), c.next) << c.stored;
    EXPECT_EQ(fixture.store.GetInt(Constants::PREFS_CURRENT_UPGRADE_LEVEL), c.next) << c.stored;
  }
}

TEST_F(LevelManagerTest, AssignLevelWithoutTiersKeepsTheTiersHandedOverAtStartUp) {
  fixture.Build();
  fixture.Frames(1);
  fixture.levelManager->AssignLevel(nullptr);
  // Upgrade level 4 is past the first tier's maximum of 2, so the second tier is picked, which is
  // only possible if the null above left the tiers in place.
  fixture.store.SetInt(Constants::PREFS_CURRENT_UPGRADE_LEVEL, 4);
  fixture.levelManager->AssignUpgradeLevel();
  EXPECT_EQ(fixture.levelManager->fireKillData, (FireKillData{5, 8}));
  EXPECT_EQ(fixture.player->fireKillData, (FireKillData{5, 8}));
}

}  // namespace
}  // namespace fc
