#pragma once
// The vacuum cleaner's working parts in the vacuum scene: the nozzle the
// character holds, the hose from the unit on its back to the nozzle, and
// the power wire from the unit to a socket on a wall. BuildVacuumScene
// calls these inside its build, once the character and its unit exist, in
// this order (the hose joins the nozzle and lies under the cape).

#include "app/data/vacuum_scene_data.h"
#include "app/scenes/vacuum_scene.h"

namespace fc {

class GameObject;
class Scene;

// "VacuumHead" and "GhostModeHandle" under the character, the nozzle at
// rest; its streaks are built from the data's streak values.
void BuildNozzle(Scene& scene, const VacuumSceneData::NozzleData& data, GameObject& player, VacuumScene& built);

// "HosePath" on the unit's coupling, the Vacuum on the unit, "Hose" and
// "HoseColliders" at the root; the cape gets the hose's spheres when the
// vacuum has made them. Needs the nozzle and the cape built.
void BuildHose(Scene& scene, const VacuumSceneData::HoseData& data, GameObject& unit, VacuumScene& built);

// "WirePlug" on the unit, "WireSocket" on the wall, "WirePath" (the path,
// its end pins and the wire) and "Wire" at the root.
void BuildWire(Scene& scene, const VacuumSceneData::WireData& data, GameObject& unit, VacuumScene& built);

}  // namespace fc
