// Mutated scene files: a clean load that puts the fire-fighter on the floor,
// or one DataError line.

#include <cmath>
#include <cstdint>

#include "app/data/data_error.h"
#include "app/data/firefighting_scene_data.h"
#include "fuzz_check.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = fc::fuzz::WriteScratchFile("firefighting.json", data, size);
  try {
    const fc::FirefightingSceneData scene = fc::LoadFirefightingSceneData(file, "firefighting.json");
    FUZZ_CHECK(!scene.powerShoots.empty() && scene.powers.size() >= 4 && !scene.civilian.rings.empty());
    // Only the number of pools is compared with the list of names, not which pools they are.
    FUZZ_CHECK(scene.pools.size() == fc::FirefightingPoolNames().size());
    // The floor's position is its centre and its size the full extent, so half the size is the
    // furthest allowed offset. A floor at x = 0 with size.x = 20 accepts -10 to 10, edges
    // included.
    FUZZ_CHECK(std::fabs(scene.player.position.x - scene.floor.position.x) <= scene.floor.size.x * 0.5f);
    // The floor's size.y runs along world z.
    FUZZ_CHECK(std::fabs(scene.player.position.z - scene.floor.position.z) <= scene.floor.size.y * 0.5f);
    FUZZ_CHECK(scene.player.rigidbody.mass > 0.0f && scene.player.maxMoveSpeed > 0.0f);
  } catch (const fc::DataError& error) {
    fc::fuzz::CheckOneLine(error.what());
  }
  return 0;
}
