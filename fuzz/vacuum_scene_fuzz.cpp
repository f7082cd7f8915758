// Mutated vacuum scene files: a clean load whose floor can be filled, whose
// character starts on open floor, whose hose, nozzle and wire can be built
// (a tube of some thickness, paths with no anchor repeated, a wire of two
// points or more plugged into a socket on a wall), whose ghosts and dust
// can play (a shield that takes time to break, a ramp of some length,
// particle counts one dispatch covers, a spawn map of some texels, built-in
// meshes), or one DataError line.

#include <cmath>
#include <cstdint>
#include <vector>

#include "app/data/data_error.h"
#include "app/data/ghost_and_dust_data.h"
#include "app/data/vacuum_scene_data.h"
#include "fuzz_check.h"
#include "fuzz_files.h"
#include "platform/render/mesh_builder.h"

namespace {

bool AnchorsDistinct(const std::vector<fc::Vec3>& anchors) {
  for (size_t i = 1; i < anchors.size(); ++i) {
    if (fc::Vec3::Distance(anchors[i], anchors[i - 1]) < 0.01f) return false;
  }
  return true;
}

bool OnAWall(const fc::VacuumSceneData& scene, fc::Vec3 p) {
  for (const auto& wall : scene.walls) {
    const fc::Vec3 half = wall.size * 0.5f;
    const fc::Vec3 d = p - wall.position;
    if (std::fabs(d.x) <= half.x + 0.06f && std::fabs(d.y) <= half.y + 0.06f && std::fabs(d.z) <= half.z + 0.06f) {
      return true;
    }
  }
  return false;
}

bool GhostsCanPlay(const fc::VacuumSceneData::GhostSpawnerData& spawner) {
  const auto& ghost = spawner.ghost;
  return spawner.timeToMaxDifficulty > 0.0f && spawner.initialDelay >= 0.0f &&
         spawner.delayBetweenSpawnsStart >= 0.0f && spawner.delayBetweenSpawnsEnd >= 0.0f &&
         spawner.maxGhostsAlive >= 0 && ghost.shieldDuration > 0.0f && ghost.numParticles >= 1 &&
         ghost.numParticles <= fc::kMostGhostParticles && ghost.size >= 0.0f && ghost.moveSpeed >= 0.0f &&
         ghost.attackCooldownTime >= 0.0f && fc::IsBuiltInMesh(ghost.mesh);
}

bool DustCanPlay(const fc::VacuumSceneData::DustData& dust) {
  const fc::DustSpawnMapSettings& map = dust.spawnMapSettings;
  bool patchesOk = true;
  for (const fc::DustClearPatch& patch : map.clearPatches) patchesOk = patchesOk && patch.radius > 0.0f;
  return dust.numParticles >= 1 && dust.numParticles <= fc::DustManager::kMaxParticles && dust.size > 0.0f &&
         dust.attractRadius > 0.0f && dust.attractForce >= 0.0f && map.resolution >= 1 &&
         map.resolution <= fc::DustManager::kMaxSpawnMapResolution && map.density >= 0.0f && map.density <= 1.0f &&
         patchesOk && fc::IsBuiltInMesh(dust.mesh);
}

}  // namespace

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
    FUZZ_CHECK(scene.hose.hoseThickness > 0.0f && AnchorsDistinct(scene.hose.anchors));
    FUZZ_CHECK(scene.nozzle.ghostEatDst > 0.0f && scene.nozzle.streak.speed > 0.0f);
    FUZZ_CHECK(fc::Vec3::Distance(scene.nozzle.mouth, scene.nozzle.hoseConnection) >= 0.01f);
    FUZZ_CHECK(scene.wire.numPoints >= 2 && scene.wire.meshThickness > 0.0f && scene.wire.cylinderResolution >= 3);
    FUZZ_CHECK(AnchorsDistinct(scene.wire.anchors) && OnAWall(scene, scene.wire.socket));
    FUZZ_CHECK(GhostsCanPlay(scene.ghostSpawner));
    FUZZ_CHECK(DustCanPlay(scene.dust));
  } catch (const fc::DataError& error) {
    fc::fuzz::CheckOneLine(error.what());
  }
  return 0;
}
