#include "app/data/level_assets.h"

#include "app/data/json_reader.h"

namespace fc {

LevelData LoadLevelData(const std::filesystem::path& file, const std::string& displayName) {
  const nlohmann::json document = ReadJsonFile(file, displayName);
  JsonObject root(document, displayName, "");
  LevelData data;
  for (JsonObject& row : root.Objects("m_levelDataList", 1)) {
    AllLevelData level;
    level.MaxLevel = row.Int("MaxLevel");
    level.FlameLife = row.Int("FlameLife");
    level.FireGroupSpeed = row.Float("FireGroupSpeed");
    level.TotalLevelProgress = row.Int("TotalLevelProgress");
    level.LevelProgressAtFireKill = row.Int("LevelProgressAtFireKill");
    level.FireInterval = row.Float("FireInterval");
    level.FriendInterval = row.Float("FriendInterval");
    level.FireGroupCount = row.Int("FireGroupCount");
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
  root.Read("FireHPReductionDefault", data.FireHPReductionDefault);
  root.Read("FireHPReductionIncremental", data.FireHPReductionIncremental);
  root.Read("FireBlackSkidMarkDuration", data.FireBlackSkidMarkDuration);
  root.Read("FireBlackSkidMarkFrequency", data.FireBlackSkidMarkFrequency);
  root.Read("DefaultWaterSpeed", data.DefaultWaterSpeed);
  root.Read("UpgradeWaterSpeed", data.UpgradeWaterSpeed);
  root.Read("minWaterThrowSpeed", data.minWaterThrowSpeed);
  root.Read("moveSpeedDefault", data.moveSpeedDefault);
  root.Read("moveSpeedIncremental", data.moveSpeedIncremental);
  // The throw time is 1 / rate: a rate of 0 or below gives no usable time.
  root.RequirePositive("DefaultWaterSpeed", data.DefaultWaterSpeed);
  if (!(data.DefaultWaterSpeed + data.UpgradeWaterSpeed > 0.0f)) {
    root.Fail("UpgradeWaterSpeed", "must keep DefaultWaterSpeed + UpgradeWaterSpeed above 0");
  }

  for (JsonObject& tier : root.Objects("FireKillDatas", 1)) {
    FireKillData row;
    row.maxUpgradeLevel = tier.Int("maxUpgradeLevel");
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
