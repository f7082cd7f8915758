#include "app/data/level_assets.h"

#include "app/data/json_reader.h"
#include "game/stored_progress.h"

namespace fc {

void ReadFields(JsonObject& row, AllLevelData& level) {
  row.Require("MaxLevel", level.MaxLevel, Range(1, kHighestLevel));
  row.Require("FlameLife", level.FlameLife, Range(1, 1000));
  row.Require("FireGroupSpeed", level.FireGroupSpeed, Range(0, 50));
  row.Require("TotalLevelProgress", level.TotalLevelProgress, Range(1, 100000));
  row.Require("LevelProgressAtFireKill", level.LevelProgressAtFireKill, Range(1, 100000));
  // Seconds between fire groups and between civilians: shorter waits
  // would flood the floor.
  row.Require("FireInterval", level.FireInterval, Range(1, 600));
  row.Require("FriendInterval", level.FriendInterval, Range(1, 600));
  // The most fires in one group.
  row.Require("FireGroupCount", level.FireGroupCount, Range(1, 30));
}

void ReadFields(JsonObject& tier, FireKillData& row) {
  tier.Require("maxUpgradeLevel", row.maxUpgradeLevel, Range(1, kHighestLevel));
  // Above 100 the reward per fire rounds down to 0 and the bar never fills.
  tier.Require("fireKillCount", row.fireKillCount, Range(1, 100));
}

void ReadFields(JsonObject& root, LevelData& data) {
  root.Require("m_levelDataList", data.m_levelDataList, Entries(1, 1000));
}

void ReadFields(JsonObject& root, UpgradeScriptable& data) {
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
  root.Require("FireKillDatas", data.FireKillDatas, Entries(1, 1000));
}

LevelData LoadLevelData(const std::filesystem::path& file, const std::string& displayName) {
  return ReadSettingsFile<LevelData>(file, displayName);
}

UpgradeScriptable LoadUpgradeData(const std::filesystem::path& file, const std::string& displayName) {
  return ReadSettingsFile<UpgradeScriptable>(file, displayName);
}

}  // namespace fc
