#pragma once
// The vacuum scene's quarry and its display: "GhostSpawner" (the ghosts
// come from its template, each a "Ghost" object at the root), "Dust" (the
// field on the floor) and "Hud" (a canvas with the dust gone in and the
// lives left). The scene's builder calls these inside its build once the
// character and the nozzle exist. Ghosts and dust reach the compute device
// through the scene's ComputeContext service; without one they play (the
// ghosts) or stand aside (the dust) as their components say.

#include "app/data/vacuum_scene_data.h"
#include "app/scenes/vacuum_scene.h"

namespace fc {

class Scene;

// The ghost every spawn is made of: one object "Ghost" carrying the Ghost
// with the data's settings, mesh and resting colour.
Template MakeGhostTemplate(const VacuumSceneData::GhostSpawnerData::GhostData& data);

void BuildGhostSpawner(Scene& scene, const VacuumSceneData::GhostSpawnerData& data, VacuumScene& built);
void BuildDust(Scene& scene, const VacuumSceneData::DustData& data, VacuumScene& built);
// Needs the character and the dust field built.
void BuildHud(Scene& scene, VacuumScene& built);

}  // namespace fc
