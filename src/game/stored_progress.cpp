/*
 * Brings saved settings back into the range play can reach. ReachableProgressOf derives the bounds
 * from the upgrade data and level rows, and RepairStoredProgress hands them to RepairInt and
 * RepairFloat, which clamp, log and write back one key at a time. The bounds have to be computed
 * first, each minimum no greater than its maximum, because std::clamp is undefined for a reversed
 * range.
 */
#include "game/stored_progress.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/constants.h"
#include "platform/core/log.h"
#include "platform/core/settings_store.h"

namespace fc {

namespace {

void ReportRepair(const char* key, const std::string& was, const std::string& range, const std::string& now) {
  LogError("settings: \"" + std::string(key) + "\" was " + was + ", outside what play reaches (" + range +
           "); repaired to " + now);
}

bool RepairInt(SettingsStore& store, const char* key, int min, int max) {
  // Returning here keeps an absent key absent; going on could write a value play never saved.
  if (!store.HasKey(key)) return false;
  const int stored = store.GetInt(key, min);
  const int repaired = std::clamp(stored, min, max);
  if (repaired == stored) return false;
  ReportRepair(key, FormatInt(stored), FormatInt(min) + ".." + FormatInt(max), FormatInt(repaired));
  store.SetInt(key, repaired);
  return true;
}

bool RepairFloat(SettingsStore& store, const char* key, float min, float max) {
  if (!store.HasKey(key)) return false;
  const float stored = store.GetFloat(key, min);
  const float repaired = std::clamp(stored, min, max);
  // Exact comparison is enough for floats, since std::clamp returns an in-range value unchanged.
  if (repaired == stored) return false;
  ReportRepair(key, FormatFloat(stored), FormatFloat(min) + ".." + FormatFloat(max), FormatFloat(repaired));
  store.SetFloat(key, repaired);
  return true;
}

}  // namespace

// Comparing before adding means the increment cannot overflow: 999999 gives 1000000, and anything
// higher comes back down to 1000000.
int NextLevel(int value) { return value >= kHighestLevel ? kHighestLevel : value + 1; }

ReachableProgress ReachableProgressOf(const UpgradeScriptable& upgrades, const LevelData& levels, float maxMoveSpeed,
                                      int tierCount) {
  ReachableProgress reachable;
  // At least one tier keeps the index range 0..tierCount - 1 from turning negative.
  reachable.tierCount = std::max(1, tierCount);
  // The speed power-up adds up to the cap; the start is the default.
  reachable.speedMin = std::min(upgrades.moveSpeedDefault, maxMoveSpeed);
  reachable.speedMax = std::max(upgrades.moveSpeedDefault, maxMoveSpeed);
  // The damage power-up adds up to the life of the level's fires.
  int highestLife = 0;
  // With no level rows highestLife stays 0, so the damage maximum falls back to the default.
  for (const AllLevelData& row : levels.m_levelDataList) highestLife = std::max(highestLife, row.FlameLife);
  reachable.damageMin = upgrades.FireHPReductionDefault;
  reachable.damageMax = std::max(upgrades.FireHPReductionDefault, static_cast<float>(highestLife));
  // The water-speed power-up takes the throw time down to its minimum, kept
  // to hundredths.
  reachable.throwMax = upgrades.WaterThrowDefaultSpeed();
  // Rounding down widens the range: a minimum of 0.125 becomes 12.5, then 12, then 0.12.
  const auto lowestHundredth =
      static_cast<float>(std::floor(static_cast<double>(upgrades.minWaterThrowSpeed) * 100.0) / 100.0);
  reachable.throwMin = std::min(reachable.throwMax, lowestHundredth);
  return reachable;
}

int RepairStoredProgress(SettingsStore& store, const ReachableProgress& reachable) {
  int repaired = 0;
  repaired += RepairInt(store, Constants::PREFS_CURRENT_LEVEL, 1, kHighestLevel) ? 1 : 0;
  repaired += RepairInt(store, Constants::PREFS_CURRENT_UPGRADE_LEVEL, 1, kHighestLevel) ? 1 : 0;
  // With three tiers the range is 0..2, so a stored 7 becomes 2.
  repaired += RepairInt(store, Constants::PREFS_CURRENT_POWER_SHOOT_INDEX, 0, reachable.tierCount - 1) ? 1 : 0;
  repaired += RepairFloat(store, Constants::PREFS_CURRENT_PLAYER_SPEED, reachable.speedMin, reachable.speedMax) ? 1 : 0;
  repaired +=
      RepairFloat(store, Constants::PREFS_CURRENT_FLAME_DEDUCTION_AMOUNT, reachable.damageMin, reachable.damageMax) ? 1
                                                                                                                    : 0;
  repaired +=
      RepairFloat(store, Constants::PREFS_CURRENT_WATER_THROW_SPEED, reachable.throwMin, reachable.throwMax) ? 1 : 0;
  return repaired;
}

}  // namespace fc
