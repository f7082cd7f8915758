#include "app/data/level_assets.h"

#include "app/data/json_reader.h"
#include "game/stored_progress.h"

namespace fc {

LevelData LoadLevelData(const std::filesystem::path& file, const std::string& displayName) {
  const nlohmann::json document = ReadJsonFile(file, displayName);
  JsonObject root(document, displayName, "");
  LevelData data;
  for (JsonObject& row : root.Objects("m_levelDataList", 1, 1000)) {
    AllLevelData level;
    level.MaxLevel = row.Int("MaxLevel", Range(1, kHighestLevel));
    level.FlameLife = row.Int("FlameLife", Range(1, 1000));
    level.FireGroupSpeed = row.Float("FireGroupSpeed", Range(0, 50));
    level.TotalLevelProgress = row.Int("TotalLevelProgress", Range(1, 100000));
    level.LevelProgressAtFireKill = row.Int("LevelProgressAtFireKill", Range(1, 100000));
    // Seconds between fire groups and between civilians: shorter waits
    // would flood the floor.
    level.FireInterval = row.Float("FireInterval", Range(1, 600));
    level.FriendInterval = row.Float("FriendInterval", Range(1, 600));
    // The most fires in one group.
    level.FireGroupCount = row.Int("FireGroupCount", Range(1, 30));
    row.RejectUnknownKeys();
    data.m_levelDataList.push_back(level);
  }
  root.RejectUnknownKeys();
  return data;
}

UpgradeScriptable LoadUpgradeData(const std::filesystem::path& file, const std::string& displayName) {
  const nlohmann::json document = ReadJsonFile(file, displayName);
  JsonObject root(document, displayName, "");
  UpgradeScriptable data;
  root.Read("FireHPReductionDefault", data.FireHPReductionDefault, Range(0.01, 1000));
  root.Read("FireHPReductionIncremental", data.FireHPReductionIncremental, Range(0, 1000));
  // Seconds a burn mark lasts and seconds between the marks of one fire:
  // each fire keeps about twice their ratio of marks alive.
  root.Read("FireBlackSkidMarkDuration", data.FireBlackSkidMarkDuration, Range(0.1, 8));
  root.Read("FireBlackSkidMarkFrequency", data.FireBlackSkidMarkFrequency, Range(1, 60));
  // Throws per second: the throw time is the inverse.
  root.Read("DefaultWaterSpeed", data.DefaultWaterSpeed, Range(0.05, 100));
  root.Read("UpgradeWaterSpeed", data.UpgradeWaterSpeed, Range(0, 100));
  root.Read("minWaterThrowSpeed", data.minWaterThrowSpeed, Range(0.01, 20));
  // Units per second; the fire-fighter's maxMoveSpeed caps the upgrades.
  root.Read("moveSpeedDefault", data.moveSpeedDefault, Range(0.1, 50));
  root.Read("moveSpeedIncremental", data.moveSpeedIncremental, Range(0, 50));

  for (JsonObject& tier : root.Objects("FireKillDatas", 1, 1000)) {
    FireKillData row;
    row.maxUpgradeLevel = tier.Int("maxUpgradeLevel", Range(1, kHighestLevel));
    row.fireKillCount = tier.Int("fireKillCount");
    // Above 100 the reward per fire rounds down to 0 and the bar never fills.
    tier.RequireRange("fireKillCount", row.fireKillCount, 1, 100);
    tier.RejectUnknownKeys();
    data.FireKillDatas.push_back(row);
  }
  root.RejectUnknownKeys();
  return data;
}

}  // namespace fc
