#pragma once
// The vacuum cleaner's working parts in the vacuum scene: the nozzle the
// character holds. BuildVacuumScene calls this inside its build, once the
// character exists.

#include "app/data/vacuum_scene_data.h"
#include "app/scenes/vacuum_scene.h"

namespace fc {

class GameObject;
class Scene;

// "VacuumHead" and "GhostModeHandle" under the character, the nozzle at
// rest; its streaks are built from the data's streak values.
void BuildNozzle(Scene& scene, const VacuumSceneData::NozzleData& data, GameObject& player, VacuumScene& built);

}  // namespace fc
