/*
 * Reads the ghost spawner and the dust field of the vacuum scene and holds each value to the range
 * its component needs. The readers nest: the spawner's asks for its ghost, the dust's for its
 * spawn map, and the map's for its clear patches. Required fields fail when absent, while optional
 * ones keep the default of the struct. Limits on particle counts and on the map's resolution come
 * from shared constants, so a change there moves the limit here too.
 */
#include "app/data/ghost_and_dust_data.h"

#include <string>

#include "platform/render/mesh_builder.h"

namespace fc {

namespace {

// The room stays near the origin (as the rest of the scene's places do).
constexpr double kReach = 1000.0;
// Bounds the list of patches from above; an empty list is allowed.
constexpr size_t kMostClearPatches = 64;

// Tests the name after the optional read, so a default mesh name has to be a built-in one as well.
void ReadMeshName(JsonObject& object, std::string& mesh) {
  object.Read("mesh", mesh);
  if (!IsBuiltInMesh(mesh)) {
    object.Fail("mesh", "must be a built-in mesh (box, sphere, capsule, cylinder, plane, disc or cone)");
  }
}

}  // namespace

void ReadFields(JsonObject& object, VacuumSceneData::GhostSpawnerData::GhostData& ghost) {
  object.Require("moveSpeed", ghost.moveSpeed, AtLeast(0));
  object.Require("attackDstThreshold", ghost.attackDstThreshold, AtLeast(0));
  object.Require("attackLungeDst", ghost.attackLungeDst, AtLeast(0));
  object.Require("attackForce", ghost.attackForce, AtLeast(0));
  object.Require("attackCooldownTime", ghost.attackCooldownTime, AtLeast(0));
  object.Require("attackCol", ghost.attackCol);
  // Excludes 0, unlike most limits around it, which allow it: a shield of 0 is refused, one of
  // 0.01 passes.
  object.Require("shieldDuration", ghost.shieldDuration, Above(0));
  object.Require("numParticles", ghost.numParticles, Range(1, kMostGhostParticles));
  object.Require("size", ghost.size, AtLeast(0));
  object.Read("speedMultiplier", ghost.speedMultiplier, AtLeast(0));
  object.Read("orbitRadiusMultiplier", ghost.orbitRadiusMultiplier, AtLeast(0));
  object.Read("moveToTargetSpeed", ghost.moveToTargetSpeed, AtLeast(0));
  object.Read("attackLungeSpeed", ghost.attackLungeSpeed, AtLeast(0));
  ReadMeshName(object, ghost.mesh);
  object.Read("color", ghost.color);
}

void ReadFields(JsonObject& object, VacuumSceneData::GhostSpawnerData& spawner) {
  object.Require("position", spawner.position, Range(-kReach, kReach));
  // Twice the reach, because an extent centred on the origin from -1000 to 1000 is 2000 units
  // long.
  object.Require("spawnPerimeter", spawner.spawnPerimeter, Range(0, 2 * kReach));
  object.Require("initialDelay", spawner.initialDelay, AtLeast(0));
  // The two gaps are not compared with each other, so the gap may shrink or grow over the ramp;
  // only negative gaps are refused.
  object.Require("delayBetweenSpawnsStart", spawner.delayBetweenSpawnsStart, AtLeast(0));
  object.Require("delayBetweenSpawnsEnd", spawner.delayBetweenSpawnsEnd, AtLeast(0));
  object.Require("timeToMaxDifficulty", spawner.timeToMaxDifficulty, Above(0));
  object.Read("maxGhostsAlive", spawner.maxGhostsAlive, AtLeast(0));
  object.Require("ghost", spawner.ghost);
}

void ReadFields(JsonObject& object, DustClearPatch& patch) {
  object.Require("centre", patch.centre, Range(-kReach, kReach));
  object.Require("radius", patch.radius, Above(0));
}

void ReadFields(JsonObject& object, DustSpawnMapSettings& map) {
  object.Require("resolution", map.resolution, Range(1, DustManager::kMaxSpawnMapResolution));
  // A share from none to all, with both ends allowed.
  object.Require("density", map.density, Range(0, 1));
  object.Read("clearPatches", map.clearPatches, Entries(0, kMostClearPatches));
}

void ReadFields(JsonObject& object, VacuumSceneData::DustData& dust) {
  // At least one grain is required here, while a field with bare ground is described through the
  // density and the clear patches of the spawn map.
  object.Require("numParticles", dust.numParticles, Range(1, DustManager::kMaxParticles));
  object.Require("size", dust.size, Above(0));
  object.Read("attractRadius", dust.attractRadius, Above(0));
  object.Read("attractForce", dust.attractForce, AtLeast(0));
  object.Read("spawnRegion", dust.spawnRegion, Range(0, 2 * kReach));
  object.Read("updateProgress", dust.updateProgress);
  object.Require("spawnMap", dust.spawnMapSettings);
  ReadMeshName(object, dust.mesh);
  object.Read("color", dust.color);
}

}  // namespace fc
