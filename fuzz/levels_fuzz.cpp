// Mutated level files: a clean load or one DataError line, nothing else.

#include <cstdint>
#include <string>

#include "app/data/data_error.h"
#include "app/data/level_assets.h"
#include "fuzz_check.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Every input overwrites the same scratch file, so nothing carries over from the one before.
  const auto file = fc::fuzz::WriteScratchFile("levels.json", data, size);
  try {
    const fc::LevelData levels = fc::LoadLevelData(file, "levels.json");
    FUZZ_CHECK(!levels.m_levelDataList.empty());
    for (const fc::AllLevelData& row : levels.m_levelDataList) {
      // Intervals must be strictly positive: 0 fails, and so does NaN.
      FUZZ_CHECK(row.FlameLife >= 1 && row.FireInterval > 0.0f && row.FriendInterval > 0.0f);
      // The group count is bounded only from above here: 50 passes and 51 does not.
      FUZZ_CHECK(row.LevelProgressAtFireKill >= 1 && row.FireGroupCount <= 50);
    }
  } catch (const fc::DataError& error) {
    fc::fuzz::CheckOneLine(error.what());
  }
  return 0;
}
