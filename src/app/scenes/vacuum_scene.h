#pragma once
// Builds the vacuum scene: the top-down camera following the caped
// character, the plank floor on a ground collider, the walls of the room
// and its loose bodies (crates, chairs, balls, barrels), some tagged
// "IgnoreForce". Structure is here; values come from
// assets/scenes/vacuum.json.
//
// The character's object ("Player") carries its Rigidbody and
// PlayerController; under it "BodyShape" holds the body's capsule, "Look"
// draws the figure (feet at the floor),
// "VacuumUnit" the vacuum cleaner on its back, "Shoulders" marks where the
// cape's top edge is pinned, and "CapeColliders" holds the spheres the cape
// collides with (switched off at death).
//
// The character holds the nozzle: "VacuumHead" (its look and box collider,
// "Mouth" in front and "HoseConnection" behind under it) and
// "GhostModeHandle" beside it, both children of "Player". The hose runs
// from "HosePath" on the vacuum unit's coupling to the connection; its tube
// is drawn by "Hose" at the root, and the spheres that ride along it sit
// under "HoseColliders" on a layer that meets nothing (they are for the
// cape, which rests on them). The power wire runs from "WirePlug" on the
// unit to "WireSocket" on a wall along the path of "WirePath", drawn by
// "Wire". Ghosts come from "GhostSpawner", the dust lies on the floor as
// "Dust", and "Hud" shows the dust gone in and the lives left
// (vacuum_ghosts_and_dust.h).

#include <vector>

#include "app/data/vacuum_scene_data.h"

namespace fc {

class BezierPath;
class Camera;
class CameraFollow;
class CapeHelper;
class DustManager;
class Cloth;
class FloorSpawner;
class GameObject;
class GhostSpawner;
class MeshFilter;
class PathAutoEndPoints;
class PlayerController;
class PostProcessingEffect;
class Rigidbody;
class Scene;
class ScreenCol;
class SphereCollider;
class Vacuum;
class VacuumHead;
class VacuumHud;
class VacuumHum;
class VacuumWire;

// The layer of the spheres riding along the hose: it meets no other layer,
// so the spheres touch only the cape.
inline constexpr int kHoseColliderLayer = 8;

struct VacuumScene {
  Camera* camera = nullptr;
  CameraFollow* cameraFollow = nullptr;
  PlayerController* player = nullptr;
  GameObject* shoulders = nullptr;
  GameObject* vacuumUnit = nullptr;
  GameObject* capeColliders = nullptr;
  std::vector<SphereCollider*> capeSpheres;
  Cloth* cape = nullptr;
  FloorSpawner* floor = nullptr;
  std::vector<Rigidbody*> props;
  VacuumHead* nozzle = nullptr;
  GameObject* ghostModeHandle = nullptr;
  GameObject* mouth = nullptr;
  GameObject* hoseConnection = nullptr;
  CapeHelper* capeHelper = nullptr;
  Vacuum* vacuum = nullptr;
  VacuumHum* hum = nullptr;
  BezierPath* hosePath = nullptr;
  MeshFilter* hoseMeshFilter = nullptr;
  GameObject* hoseColliders = nullptr;
  GameObject* wirePlug = nullptr;
  GameObject* wireSocket = nullptr;
  BezierPath* wirePath = nullptr;
  PathAutoEndPoints* wireEnds = nullptr;
  VacuumWire* wire = nullptr;
  MeshFilter* wireMeshFilter = nullptr;
  GhostSpawner* ghostSpawner = nullptr;
  DustManager* dust = nullptr;
  VacuumHud* hud = nullptr;
};

// The shared full-screen effects the scene's camera draws through, in order
// (empty entries skipped), and the tint the character drives (may be null;
// usually one of the chain's effects).
struct VacuumEffects {
  std::vector<PostProcessingEffect*> chain;
  ScreenCol* screenCol = nullptr;
};

// The scene should have its PhysicsWorld added, and its TouchControls
// after its Input for touch play. The floor is generated here,
// leaving the scene's random sequence as it was.
VacuumScene BuildVacuumScene(Scene& scene, const VacuumSceneData& data, const VacuumEffects& effects);

}  // namespace fc
