// Mutated settings files: loading never throws and never trusts a value.
// After the repair every stored value of the saved progress lies where play
// can bring it, and a write afterwards gives a file that loads back.

#include <cmath>
#include <cstdint>

#include "fuzz_check.h"
#include "fuzz_files.h"
#include "game/constants.h"
#include "game/stored_progress.h"
#include "platform/core/log.h"
#include "platform/core/settings_store.h"

namespace {

// The shipped upgrade data's reach: speeds 8..14, damage 0.5..10, throw
// times 0.2..0.5, five water-stream tiers.
fc::ReachableProgress ShippedReach() {
  fc::UpgradeScriptable upgrades;
  fc::LevelData levels;
  levels.m_levelDataList.push_back(fc::AllLevelData{40, 10, 3.0f, 80, 1, 3.5f, 10.0f, 9});
  return fc::ReachableProgressOf(upgrades, levels, 14.0f, 5);
}

void CheckStoredFloat(const fc::SettingsStore& store, const char* key, float min, float max) {
  if (!store.HasKey(key)) return;
  const float value = store.GetFloat(key, min);
  FUZZ_CHECK(std::isfinite(value) && value >= min && value <= max);
}

void CheckStoredInt(const fc::SettingsStore& store, const char* key, int min, int max) {
  if (!store.HasKey(key)) return;
  const int value = store.GetInt(key, min);
  FUZZ_CHECK(value >= min && value <= max);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    fc::SetLogLevel(fc::LogLevel::Off);
    return true;
  }();
  (void)quiet;
  const auto file = fc::fuzz::WriteScratchFile("prefs.json", data, size);
  const fc::ReachableProgress reach = ShippedReach();
  {
    fc::SettingsStore store(file);
    store.Load();
    fc::RepairStoredProgress(store, reach);
    using fc::Constants;
    CheckStoredInt(store, Constants::PREFS_CURRENT_LEVEL, 1, fc::kHighestLevel);
    CheckStoredInt(store, Constants::PREFS_CURRENT_UPGRADE_LEVEL, 1, fc::kHighestLevel);
    CheckStoredInt(store, Constants::PREFS_CURRENT_POWER_SHOOT_INDEX, 0, reach.tierCount - 1);
    CheckStoredFloat(store, Constants::PREFS_CURRENT_PLAYER_SPEED, reach.speedMin, reach.speedMax);
    CheckStoredFloat(store, Constants::PREFS_CURRENT_FLAME_DEDUCTION_AMOUNT, reach.damageMin, reach.damageMax);
    CheckStoredFloat(store, Constants::PREFS_CURRENT_WATER_THROW_SPEED, reach.throwMin, reach.throwMax);
    FUZZ_CHECK(fc::NextLevel(store.GetInt(Constants::PREFS_CURRENT_LEVEL, 1)) <= fc::kHighestLevel);

    // What a write leaves behind reads back with the same values.
    store.SetInt(Constants::PREFS_CURRENT_LEVEL, fc::NextLevel(store.GetInt(Constants::PREFS_CURRENT_LEVEL, 1)));
    fc::SettingsStore reread(file);
    reread.Load();
    FUZZ_CHECK(reread.GetInt(Constants::PREFS_CURRENT_LEVEL, 1) == store.GetInt(Constants::PREFS_CURRENT_LEVEL, 1));
    FUZZ_CHECK(reread.GetFloat(Constants::PREFS_CURRENT_PLAYER_SPEED, -1.0f) ==
               store.GetFloat(Constants::PREFS_CURRENT_PLAYER_SPEED, -1.0f));
  }
  fc::fuzz::ClearScratchFolder();
  return 0;
}
