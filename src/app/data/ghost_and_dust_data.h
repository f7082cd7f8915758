#pragma once
// The readers of the vacuum scene's ghost spawner and dust field
// sections, with the rules their components need to play: a spawn gap of
// no less than 0, a ramp of positive length, a ghost of at least one
// particle and a shield that takes time to break, and a dust field of
// 1..DustManager::kMaxParticles grains over a spawn map of
// 1..DustManager::kMaxSpawnMapResolution texels a side.

#include "app/data/json_reader.h"
#include "app/data/vacuum_scene_data.h"

namespace fc {

// The most particles one ghost's cloud may have: one dispatch's reach at
// the ghost kernel's group size, and far past what a phone can draw.
inline constexpr int kMostGhostParticles = 65536;

void ReadFields(JsonObject& object, VacuumSceneData::GhostSpawnerData::GhostData& ghost);
void ReadFields(JsonObject& object, VacuumSceneData::GhostSpawnerData& spawner);
void ReadFields(JsonObject& object, DustClearPatch& patch);
void ReadFields(JsonObject& object, DustSpawnMapSettings& map);
void ReadFields(JsonObject& object, VacuumSceneData::DustData& dust);

}  // namespace fc
