#pragma once
// The vacuum scene as it ships, read from the test copy of the assets.

#include <filesystem>

#include "app/data/vacuum_scene_data.h"

namespace fc::testing {

inline VacuumSceneData ShippedVacuumData() {
  const std::filesystem::path file = std::filesystem::path(FIRECREW_TEST_ASSETS) / "scenes/vacuum.json";
  return LoadVacuumSceneData(file, file.string());
}

}  // namespace fc::testing
