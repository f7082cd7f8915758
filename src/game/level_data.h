#pragma once
// The tuning data of the fire-fighting mode: one row per band of levels and
// the fire-fighter's upgrade data with its tiers. Loaded from assets.

#include <vector>

namespace fc {

// One level row: it serves every level up to MaxLevel.
struct AllLevelData {
  int MaxLevel = 0;
  int FlameLife = 0;
  float FireGroupSpeed = 0.0f;
  int TotalLevelProgress = 0;
  int LevelProgressAtFireKill = 0;
  float FireInterval = 0.0f;
  float FriendInterval = 0.0f;
  int FireGroupCount = 0;

  bool operator==(const AllLevelData&) const = default;
};

// The level rows, in ascending order of MaxLevel; at least one.
struct LevelData {
  std::vector<AllLevelData> m_levelDataList;
};

// One upgrade tier: it serves every upgrade level up to maxUpgradeLevel.
struct FireKillData {
  int maxUpgradeLevel = 0;
  int fireKillCount = 1;  // fires that fill the upgrade bar, 1..100

  bool operator==(const FireKillData&) const = default;
};

// The fire-fighter's starting values, power-up steps and upgrade tiers.
struct UpgradeScriptable {
  float FireHPReductionDefault = 0.5f;
  float FireHPReductionIncremental = 0.1f;
  float FireBlackSkidMarkDuration = 0.0f;
  float FireBlackSkidMarkFrequency = 0.0f;
  std::vector<FireKillData> FireKillDatas;
  float DefaultWaterSpeed = 2.0f;
  float UpgradeWaterSpeed = 0.5f;
  float minWaterThrowSpeed = 0.2f;
  float moveSpeedDefault = 8.0f;
  float moveSpeedIncremental = 0.5f;

  // The starting water throw time (smaller is faster water).
  float WaterThrowDefaultSpeed() const { return 1.0f / DefaultWaterSpeed; }
  // What one water-speed power-up takes off the throw time.
  float UpgradeWaterSpeedRate() const {
    return 1.0f / DefaultWaterSpeed - 1.0f / (DefaultWaterSpeed + UpgradeWaterSpeed);
  }
};

}  // namespace fc
