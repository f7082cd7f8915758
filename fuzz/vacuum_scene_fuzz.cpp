// Mutated vacuum scene files: a clean load whose floor can be filled, whose
// character starts on open floor and whose nozzle can work (a cone of some
// reach, streaks that move, a mouth apart from the hose's connection), or
// one DataError line.

#include <cmath>
#include <cstdint>

#include "app/data/data_error.h"
#include "app/data/vacuum_scene_data.h"
#include "fuzz_check.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = fc::fuzz::WriteScratchFile("vacuum.json", data, size);
  try {
    const fc::VacuumSceneData scene = fc::LoadVacuumSceneData(file, "vacuum.json");
    FUZZ_CHECK(!scene.floor.cols.empty() && scene.floor.plankWidth > 0.0f);
    FUZZ_CHECK(scene.floor.plankLengthMinMax.x > 0.0f &&
               scene.floor.plankLengthMinMax.y >= scene.floor.plankLengthMinMax.x);
    FUZZ_CHECK(std::fabs(scene.player.position.x - scene.floor.position.x) <=
               scene.floor.size.x * 0.5f - fc::kVacuumStartClearance);
    FUZZ_CHECK(std::fabs(scene.player.position.z - scene.floor.position.z) <=
               scene.floor.size.y * 0.5f - fc::kVacuumStartClearance);
    FUZZ_CHECK(scene.player.body.mass > 0.0f && scene.player.height >= 2.0f * scene.player.radius);
    FUZZ_CHECK(scene.nozzle.ghostEatDst > 0.0f && scene.nozzle.streak.speed > 0.0f);
    FUZZ_CHECK(fc::Vec3::Distance(scene.nozzle.mouth, scene.nozzle.hoseConnection) >= 0.01f);
  } catch (const fc::DataError& error) {
    fc::fuzz::CheckOneLine(error.what());
  }
  return 0;
}
