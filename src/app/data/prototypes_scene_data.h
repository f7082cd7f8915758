#pragma once
// The values of the prototypes scene (assets/scenes/prototypes.json): the
// camera, the floor the walkers roam, the ink effect, the flat and the 3-D
// flock with the wanderer each chases, the walkers and the markers of the
// boid nearest each wanderer. Values a component documents a default for
// are optional and start from that default.

#include <filesystem>
#include <string>

#include "platform/core/color.h"
#include "platform/core/vec.h"

namespace fc {

struct WandererSceneData {
  Vec3 position;
  Vec3 bound;  // the wanderer's points stay within this of its position
  float speed = 0.0f;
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
  struct InkData {
    float minLifeTime = 0.0f;
    float maxLifeTime = 0.0f;
    float minSize = 0.0f;
    float maxSize = 0.0f;
    std::string mesh;
  } ink;
  struct Flock2dData {
    Vec3 position;
    Vec2 areaSize;  // the box members are spawned in (x, y)
    float minVelocity = 0.0f;
    float maxVelocity = 0.0f;
    float randomness = 0.0f;
    int flockSize = 0;
    float memberSize = 1.0f;
    Rgba memberColor = Rgba::White();
    WandererSceneData wanderer;
  } flock2d;
  struct Flock3dData {
    Vec3 position;
    float minVelocity = 0.0f;
    float maxVelocity = 0.0f;
    int flockSize = 0;
    int centerWeight = 0;
    int velocityWeight = 0;
    int separationWeight = 0;
    int followWeight = 0;
    int randomizeWeight = 0;
    float memberSize = 1.0f;
    Rgba memberColor = Rgba::White();
    WandererSceneData wanderer;
  } flock3d;
  struct WalkersData {
    int count = 0;
    Vec3 home;             // the middle of their row, and of the ball they roam
    float spacing = 2.0f;  // along x
    float range = 1.0f;    // radius of the ball their next points are drawn in
    float speed = 3.5f;
    Rgba color = Rgba::White();
    float circleRadius = 1.0f;  // the debug circle round each destination
    Rgba circleColor = Rgba::White();
  } walkers;
  struct NearestData {
    float updateRate = 1.0f;  // tree rebuilds a second
    Rgba color = Rgba::White();
  } nearest;
};

// Throws DataError naming the file, the field and the rule.
PrototypesSceneData LoadPrototypesSceneData(const std::filesystem::path& file, const std::string& displayName);

}  // namespace fc
