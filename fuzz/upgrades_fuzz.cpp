// Mutated upgrade files: a clean load whose values give a finite, positive
// throw time, or one DataError line.

#include <cmath>
#include <cstdint>

#include "app/data/data_error.h"
#include "app/data/level_assets.h"
#include "fuzz_check.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = fc::fuzz::WriteScratchFile("upgrades.json", data, size);
  try {
    const fc::UpgradeScriptable upgrades = fc::LoadUpgradeData(file, "upgrades.json");
    FUZZ_CHECK(!upgrades.FireKillDatas.empty());
    const float throwTime = upgrades.WaterThrowDefaultSpeed();
    FUZZ_CHECK(std::isfinite(throwTime) && throwTime > 0.0f);
    FUZZ_CHECK(std::isfinite(upgrades.UpgradeWaterSpeedRate()));
    FUZZ_CHECK(upgrades.FireBlackSkidMarkFrequency > 0.0f && upgrades.moveSpeedDefault > 0.0f);
  } catch (const fc::DataError& error) {
    fc::fuzz::CheckOneLine(error.what());
  }
  return 0;
}
