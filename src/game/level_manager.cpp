/*
 * Turns the saved level numbers into tuning data for the director. Both Assign methods read the
 * store afresh, pick the first band that reaches the number, keep a copy and pass the row on.
 * AssignUpgradeLevel picks from allFireKillDatas, so tiers must be there beforehand, for instance
 * through an earlier AssignLevel call.
 */
#include "game/level_manager.h"

#include <stdexcept>

#include "game/ai_manager.h"
#include "game/constants.h"
#include "game/stored_progress.h"
#include "platform/core/scene.h"
#include "platform/core/settings_store.h"

namespace fc {

SettingsStore& LevelManager::store() const {
  SettingsStore* s = scene().service<SettingsStore>();
  if (s == nullptr) throw std::logic_error("LevelManager needs a settings store in the scene");
  return *s;
}

int LevelManager::GetCurrentLevel() const { return store().GetInt(Constants::PREFS_CURRENT_LEVEL, 1); }

int LevelManager::GetCurrentUpgradeLevel() const { return store().GetInt(Constants::PREFS_CURRENT_UPGRADE_LEVEL, 1); }

void LevelManager::IncreaseLevel() { store().SetInt(Constants::PREFS_CURRENT_LEVEL, NextLevel(GetCurrentLevel())); }

void LevelManager::IncreaseUpgradeLevel() {
  store().SetInt(Constants::PREFS_CURRENT_UPGRADE_LEVEL, NextLevel(GetCurrentUpgradeLevel()));
}

const AllLevelData* LevelManager::PickLevelRow(const std::vector<AllLevelData>& rows, int level) {
  // Relies on ascending MaxLevel: with rows ending at 5 and 10, level 6 takes the second row, and
  // level 11 falls through to the last.
  for (const AllLevelData& row : rows) {
    if (row.MaxLevel >= level) return &row;
  }
  return rows.empty() ? nullptr : &rows.back();
}

const FireKillData* LevelManager::PickTier(const std::vector<FireKillData>& tiers, int upgradeLevel) {
  for (const FireKillData& tier : tiers) {
    if (tier.maxUpgradeLevel >= upgradeLevel) return &tier;
  }
  return tiers.empty() ? nullptr : &tiers.back();
}

void LevelManager::AssignLevel(const std::vector<FireKillData>* data) {
  const int level = GetCurrentLevel();
  // Cleared before the pick, so a throw on empty level data leaves no stale row behind.
  m_levelObj.reset();
  if (data != nullptr) allFireKillDatas = *data;
  const AllLevelData* row = PickLevelRow(levelDataObj.m_levelDataList, level);
  if (row == nullptr) throw std::logic_error("the level data holds no row");
  m_levelObj = *row;
  if (AIManager* director = AIManager::Instance()) director->AssignLevelData(*row);
}

void LevelManager::AssignUpgradeLevel() {
  const int upgradeLevel = GetCurrentUpgradeLevel();
  fireKillData.reset();
  const FireKillData* tier = PickTier(allFireKillDatas, upgradeLevel);
  if (tier == nullptr) throw std::logic_error("the upgrade data holds no tier");
  fireKillData = *tier;
  // With no director registered, the tier is still kept in fireKillData.
  if (AIManager* director = AIManager::Instance()) director->AssignUpgradeLevelData(*tier);
}

}  // namespace fc
