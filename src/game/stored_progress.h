#pragma once
// The saved progress is repaired, never trusted: before play starts, every
// stored value outside what play and the upgrade data can produce is brought
// to the nearest value they can, with one log line naming the key, and
// written back. The level counters saturate at kHighestLevel instead of
// overflowing.

#include "game/level_data.h"

namespace fc {

class SettingsStore;

// Levels and upgrade levels count from 1 up to this.
inline constexpr int kHighestLevel = 1000000;

// The next level or upgrade level after value, saturating at kHighestLevel.
int NextLevel(int value);

// What play can store under each key, both ends included.
struct ReachableProgress {
  int tierCount = 1;                         // "CurrentPowerShootIndex" in 0..tierCount - 1
  float speedMin = 0.0f, speedMax = 0.0f;    // "CurrentPlayerSpeed"
  float damageMin = 0.0f, damageMax = 0.0f;  // "CurrentFlameDeductionAmount"
  float throwMin = 0.0f, throwMax = 0.0f;    // "CurrentWaterThrowSpeed"
};

// From the upgrade data, the level rows, the fire-fighter's speed cap and
// the number of water-stream tiers (at least one).
ReachableProgress ReachableProgressOf(const UpgradeScriptable& upgrades, const LevelData& levels, float maxMoveSpeed,
                                      int tierCount);

// Repairs the six keys of the saved progress in the store; keys that are
// absent stay absent. Returns the number of keys repaired.
int RepairStoredProgress(SettingsStore& store, const ReachableProgress& reachable);

}  // namespace fc
