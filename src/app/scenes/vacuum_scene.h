#pragma once
// Builds the vacuum scene: the top-down camera following the caped
// character, the plank floor on a ground collider, the walls of the room
// and its loose bodies (crates, chairs, balls, barrels), some tagged
// "IgnoreForce". Structure is here; values come from
// assets/scenes/vacuum.json.
//
// The character's object ("Player") carries its Rigidbody, capsule and
// PlayerController; under it "Look" draws the figure (feet at the floor),
// "VacuumUnit" the vacuum cleaner on its back, "Shoulders" marks where the
// cape's top edge is pinned, and "CapeColliders" holds the spheres the cape
// collides with (switched off at death).

#include <vector>

#include "app/data/vacuum_scene_data.h"

namespace fc {

class Camera;
class CameraFollow;
class Cloth;
class FloorSpawner;
class GameObject;
class PlayerController;
class Rigidbody;
class Scene;
class ScreenCol;
class SphereCollider;

struct VacuumScene {
  Camera* camera = nullptr;
  CameraFollow* cameraFollow = nullptr;
  PlayerController* player = nullptr;
  GameObject* shoulders = nullptr;
  GameObject* capeColliders = nullptr;
  std::vector<SphereCollider*> capeSpheres;
  Cloth* cape = nullptr;
  FloorSpawner* floor = nullptr;
  std::vector<Rigidbody*> props;
};

// The scene should have its PhysicsWorld added, and its TouchControls
// after its Input for touch play. colEffect (may be null) is
// the full-screen tint the character drives. The floor is generated here,
// leaving the scene's random sequence as it was.
VacuumScene BuildVacuumScene(Scene& scene, const VacuumSceneData& data, ScreenCol* colEffect);

}  // namespace fc
