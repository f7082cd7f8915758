#pragma once
// The values of the prototypes scene (assets/scenes/prototypes.json): the
// camera, the floor the walkers roam, the ink effect, the flat and the 3-D
// flock with the wanderer each chases, the walkers and the markers of the
// boid nearest each wanderer. Values a component documents a default for
// are optional and start from that default.

#include <filesystem>
#include <string>

#include "app/scenes/walker_roaming.h"
#include "platform/core/color.h"
#include "platform/core/vec.h"
#include "platform/nav/nav_mesh_agent.h"
#include "prototypes/boid_controller.h"
#include "prototypes/flock_controller.h"
#include "prototypes/spreading_of_ink_effect.h"
#include "prototypes/target_movement.h"

namespace fc {

// A wanderer's movement settings plus its place and look.
struct WandererSceneData : TargetMovementSettings {
  Vec3 position;
  float size = 1.0f;
  Rgba color = Rgba::White();
};

struct PrototypesSceneData {
  struct CameraData {
    Vec3 position;
    Vec3 eulerAngles;
    float fieldOfView = 60.0f;
    Rgba backgroundColor = Rgba::White();
  } camera;
  struct FloorData {
    Vec3 position;
    Vec2 size;  // along x and z
    Rgba color = Rgba::White();
  } floor;
  InkSettings ink;
  struct Flock2dData : BoidControllerSettings {
    Vec3 position;
    Vec2 areaSize;  // the box members are spawned in (x, y)
    float memberSize = 1.0f;
    Rgba memberColor = Rgba::White();
    WandererSceneData wanderer;
  } flock2d;
  struct Flock3dData : FlockControllerSettings {
    Vec3 position;
    float memberSize = 1.0f;
    Rgba memberColor = Rgba::White();
    WandererSceneData wanderer;
  } flock3d;
  struct WalkersData : WalkerRoamingSettings {
    int count = 0;
    float spacing = 2.0f;  // along x
    float speed = NavMeshAgentSettings{}.speed;
    Rgba color = Rgba::White();
  } walkers;
  struct NearestData {
    float updateRate = 1.0f;  // tree rebuilds a second
    Rgba color = Rgba::White();
  } nearest;
};

// Throws DataError naming the file, the field and the rule.
PrototypesSceneData LoadPrototypesSceneData(const std::filesystem::path& file, const std::string& displayName);

}  // namespace fc
