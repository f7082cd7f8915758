#pragma once
// Loaders of the two tuning assets of the fire-fighting mode:
//   levels.json   {"m_levelDataList": [{"MaxLevel": 3, "FlameLife": 4, ...}]}
//   upgrades.json {"moveSpeedDefault": 8, ..., "FireKillDatas": [{...}]}
// The keys are the field names of the data model. Every rule of the data is
// checked; a violation is a DataError.

#include <filesystem>
#include <string>

#include "game/level_data.h"

namespace fc {

// Every row needs all of its fields; at least one row.
LevelData LoadLevelData(const std::filesystem::path& file, const std::string& displayName);

// Starting values are optional (the documented defaults hold); at least one
// tier, each with a fireKillCount in 1..100.
UpgradeScriptable LoadUpgradeData(const std::filesystem::path& file, const std::string& displayName);

}  // namespace fc
