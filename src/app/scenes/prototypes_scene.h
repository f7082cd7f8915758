#pragma once
// Builds the prototypes scene: a flat flock chasing a wanderer in the x-y
// plane, a 3-D flock following another wanderer, walkers roaming a floor's
// navigation mesh, the ink effect over the picture, and a marker per flock
// that colours the member nearest its wanderer. Structure is here; values
// come from assets/scenes/prototypes.json.

#include <vector>

#include "app/data/prototypes_scene_data.h"
#include "app/scenes/nearest_member_marker.h"

namespace fc {

class BoidController;
class BoidFlocking;
class Camera;
class Enemy;
class Flock;
class FlockController;
class Scene;
class SpreadingOfInkEffect;
class TargetMovement;

struct PrototypesScene {
  Camera* camera = nullptr;
  SpreadingOfInkEffect* ink = nullptr;
  BoidController* flock2d = nullptr;
  FlockController* flock3d = nullptr;
  TargetMovement* wanderer2d = nullptr;
  TargetMovement* wanderer3d = nullptr;
  std::vector<Enemy*> walkers;
  NearestMemberMarker<BoidFlocking>* nearest2d = nullptr;
  NearestMemberMarker<Flock>* nearest3d = nullptr;
};

// The scene should have its PhysicsWorld, NavMeshSystem and DebugLines
// added; the navigation mesh is built here.
PrototypesScene BuildPrototypesScene(Scene& scene, const PrototypesSceneData& data);

}  // namespace fc
