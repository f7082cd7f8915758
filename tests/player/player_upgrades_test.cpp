// The fire-fighter's saved powers and the cells around it in which
// civilians are placed.

#include <gtest/gtest.h>

#include <set>

#include "crew/box_formation.h"
#include "game/constants.h"
#include "platform/core/random.h"
#include "player_fixture.h"

namespace fc {
namespace {

// Checks how the player's working values come from stored keys or defaults, and how the cells
// around it are generated, looked up by position and picked at random. For the cells, a
// BoxFormation is handed to the player first, since its shape and spread decide the layout.
// ControlNodeGeneration then fills availableNodes with all the cells and currentNodes with the
// window of them in use. The index and the random pick both answer with pointers to cells, so the
// tests compare addresses.
class PlayerUpgrades : public ::testing::Test {
 protected:
  testing::PlayerScene fixture;
};

TEST_F(PlayerUpgrades, WithNoStoredKeysTheUpgradeDefaultsHold) {
  Player& player = *fixture.player;
  // Changed before InitializeUpgradeData, which copies them into the working fields.
  player.upgradeData.FireHPReductionDefault = 0.7f;
  player.upgradeData.moveSpeedDefault = 9.0f;
  player.InitializeUpgradeData();
  EXPECT_EQ(player.flameDeductionAmount, 0.7f);
  EXPECT_EQ(player.moveSpeed, 9.0f);
  EXPECT_FLOAT_EQ(player.speedWaterThrow, 0.5f);
  EXPECT_FLOAT_EQ(player.rateSpeedWaterThrow, 0.1f);
  EXPECT_EQ(player.minSpeedWaterThrow, 0.2f);
  EXPECT_EQ(player.powerShootIndex, 0);
  EXPECT_EQ(player.speedIncreaseRate, 0.5f);
  EXPECT_EQ(player.flameDeductionAmountOnPowerUp, 0.1f);
}

TEST_F(PlayerUpgrades, AStoredSpeedWinsAndIsNotClampedAgain) {
  // Only the speed is stored, so the other values still fall back to their defaults: each key is
  // resolved on its own.
  fixture.store.SetFloat(Constants::PREFS_CURRENT_PLAYER_SPEED, 30.0f);
  fixture.player->InitializeUpgradeData();
  EXPECT_EQ(fixture.player->moveSpeed, 30.0f);
  EXPECT_EQ(fixture.player->flameDeductionAmount, 0.5f);
  EXPECT_FLOAT_EQ(fixture.player->speedWaterThrow, 0.5f);
}

class PlayerCells : public ::testing::Test {
 protected:
  void SetUp() override {
    formation = &fixture.scene.CreateObject("Cells").AddComponent<BoxFormation>();
    fixture.player->formationFriend = formation;
    // A spread equal to the cell size makes neighbouring cells meet edge to edge, without gaps or
    // overlap.
    formation->Spread = Player::kCellSize;
  }
  testing::PlayerScene fixture;
  BoxFormation* formation = nullptr;
};

TEST_F(PlayerCells, HollowCellsFormNestedRingsOfTheDocumentedCount) {
  formation->_hollow = true;
  formation->_unitWidth = 5;
  formation->_unitDepth = 5;
  fixture.player->ControlNodeGeneration();
  EXPECT_EQ(fixture.player->availableNodes.size(), 11856u);
  EXPECT_EQ(fixture.player->availableNodes.back().nodeBounds.size, (Vec3{15, 1, 15}));
  // The window is the hollow 7 x 11 outline: 32 points, one cell each.
  EXPECT_EQ(formation->_unitWidth, 7);
  // Generation leaves its last shape in the formation: the 5 by 5 set above is gone, so set it
  // again before reuse.
  EXPECT_EQ(formation->_unitDepth, 11);
  // 2 * 7 + 2 * 11 - 4 = 32, as each corner belongs to two sides.
  EXPECT_EQ(fixture.player->currentNodes.size(), 32u);
}

TEST_F(PlayerCells, TheIndexGivesTheSameListAsTestingEveryCell) {
  formation->_noise = 0.3f;  // uneven cell positions
  formation->_unitWidth = 1;
  formation->_unitDepth = 1;
  // Neighbours overlap by 15 - 11 = 4, so one point can lie in several cells.
  formation->Spread = 11.0f;  // cells of 15 overlap their neighbours
  fixture.player->ControlNodeGeneration();
  NodeGridIndex index;
  index.Build(fixture.player->availableNodes);
  Random random(5);
  for (int i = 0; i < 300; ++i) {
    // Cells are 1 high, so heights up to 0.6 go just past the half height of 0.5 and try misses by
    // height too.
    const Vec3 p{random.Range(-400.0f, 400.0f), random.Range(-0.6f, 0.6f), random.Range(-400.0f, 400.0f)};
    std::vector<NodeObject*> indexed, scanned;
    index.CellsContaining(p, indexed);
    NodeGridIndex::ScanCellsContaining(fixture.player->availableNodes, p, scanned);
    // Compares order as well as content: the index must answer in the order of a plain scan.
    ASSERT_EQ(indexed, scanned) << p.x << ", " << p.y << ", " << p.z;
  }
}

TEST_F(PlayerCells, APointOnASharedEdgeAddsBothCells) {
  fixture.player->availableNodes.emplace_back(Vec3{-7.5f, 0.0f, 0.0f}, 15.0f);
  fixture.player->availableNodes.emplace_back(Vec3{7.5f, 0.0f, 0.0f}, 15.0f);
  // Spans x from 32.5 to 47.5, so it must stay out of the result.
  fixture.player->availableNodes.emplace_back(Vec3{40.0f, 0.0f, 0.0f}, 15.0f);
  // x = 0 is the edge the first two cells share.
  std::vector<NodeObject*> cells;
  NodeGridIndex index;
  index.Build(fixture.player->availableNodes);
  index.CellsContaining({0.0f, 0.0f, 0.0f}, cells);
  EXPECT_EQ(cells, (std::vector<NodeObject*>{&fixture.player->availableNodes[0], &fixture.player->availableNodes[1]}));
}

TEST_F(PlayerCells, ARandomFreeCellOrNoneWhenAllAreOccupied) {
  formation->_hollow = true;
  formation->_unitWidth = 5;
  formation->_unitDepth = 5;
  fixture.player->ControlNodeGeneration();
  std::set<NodeObject*> window(fixture.player->currentNodes.begin(), fixture.player->currentNodes.end());
  // Fifty draws from 32 cells must repeat some, so a pick does not mark its cell occupied; that is
  // left to the caller.
  for (int i = 0; i < 50; ++i) {
    NodeObject* cell = fixture.player->GetRandomBoundLocation();
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(window.count(cell));
    EXPECT_FALSE(cell->occupied);
  }
  for (NodeObject* cell : fixture.player->currentNodes) cell->occupied = true;
  EXPECT_EQ(fixture.player->GetRandomBoundLocation(), nullptr);
  // An empty window is a separate case from a full one: there is nothing to draw from, and the
  // answer is null again.
  fixture.player->currentNodes.clear();
  EXPECT_EQ(fixture.player->GetRandomBoundLocation(), nullptr);
}

}  // namespace
}  // namespace fc
