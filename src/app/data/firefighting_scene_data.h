#pragma once
// The scene values of the fire-fighting scene, read from
// assets/scenes/firefighting.json. The scene builder turns them into
// objects; the documented defaults of the components stay in their field
// initialisers and hold wherever the file says nothing.

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/data/emitter_data.h"
#include "app/data/hud_data.h"
#include "crew/box_formation.h"
#include "crew/civilian_template.h"
#include "crew/crew_member_template.h"
#include "fire/fire_template.h"
#include "game/background_material_object.h"
#include "platform/core/color.h"
#include "platform/core/vec.h"
#include "platform/input/floating_joystick.h"
#include "platform/misc/aim_solver.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_settings.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "player/player_input.h"
#include "util/object_pool.h"

namespace fc {

struct DirectorSceneData {
  Vec3 position;
  float widthOffset = 0.0f;
  float heightOffsetTop = 0.0f;
  float heightOffsetdown = 0.0f;
  std::vector<Vec3> Units;  // where the scene's walkers stand
  Material whiteMat;
  std::vector<BackgroundMaterialObject> floorMats;  // at least one
  std::vector<Vec2> skidMarkPositions;
};

struct PlayerSceneData {
  Vec3 position;
  float turnSpeed = 10.0f;
  float maxMoveSpeed = 14.0f;
  float nearFireRadius = 9.0f;  // the trigger volume that decides which fires are near
  float bodyRadius = 0.45f;     // the model's trigger volume, a capsule
  float bodyHeight = 1.8f;
  RigidbodySettings rigidbody;
  std::string animator = "Player";  // controller name in animators.json
  Vec3 backHose{0.0f, 1.1f, -0.35f};
  Vec3 frontHose{0.3f, 0.9f, 0.45f};
  Vec3 gunPoint{0.3f, 1.0f, 0.7f};
  Vec3 shootPoint{0.0f, 1.0f, 0.8f};
  Vec3 shootMidPoint{0.0f, 2.5f, 4.0f};
  Vec3 shootEndPoint{0.0f, 0.0f, 8.0f};
  Vec3 followObject{0.0f, 0.0f, -3.0f};  // the crew formation's anchor
  AimSettings aim;
};

// The on-screen stick and the input reader's dead zone.
struct JoystickSceneData : FloatingJoystickSettings, PlayerInputSettings {};

struct CameraSceneData {
  Vec3 position{0.0f, 22.0f, -16.0f};
  Vec3 eulerAngles{55.0f, 0.0f, 0.0f};  // degrees: pitch, yaw, roll
  float fieldOfView = 60.0f;
  // The title view's pose (SmoothFollow's homeScreenPos and homeScreenRot).
  Vec3 homeScreenPos{7.0f, 2.5f, 1.8f};
  Vec3 homeScreenRot{-9.0f, -80.0f, 0.0f};
};

struct FloorSceneData {
  Vec3 position;
  Vec2 size{400.0f, 400.0f};  // extent on x and z
};

// One stream of a water tier: muzzle and end point on the shoot holder.
struct StreamSceneData {
  Vec3 shootPoint;
  Vec3 shootEndPoint{0.0f, 0.0f, 8.0f};
  bool shouldHaveFollower = false;
};

struct TierSceneData {
  std::vector<StreamSceneData> streams;  // firing order; the first leads
  bool isHavingFollower = false;
};

struct PowerSceneData {
  std::string powerName;
  std::string image;
};

struct FirefightingSceneData {
  std::map<std::string, int> layers;  // layer name -> number
  DirectorSceneData director;
  PlayerSceneData player;
  CameraSceneData camera;
  FloorSceneData floor;
  std::map<std::string, PoolSettings> pools;  // by pool class name
  JoystickSceneData joystick;
  // The director's crew and fire formations and the fire-fighter's cells.
  BoxFormationSettings Formation;
  BoxFormationSettings Formation_Flame;
  BoxFormationSettings formationFriend;
  // Layer pairs that never meet.
  std::vector<std::pair<std::string, std::string>> ignoreLayerCollisions;
  NavMeshSettings navigation;  // the agent sizes; the floor gives the rest
  FireSettings fire;
  EmitterSettings burnMark;                // one cycle of a burn mark
  float waterHeadRadius = 0.35f;           // the collider of a stream's head 0
  EmitterSettings waterHead;               // a stream head's spray
  std::vector<TierSceneData> powerShoots;  // at least one
  // At least four, and no fewer than the panel's buttons; the first four
  // are more water streams, more damage, faster water, faster walking.
  std::vector<PowerSceneData> powers;
  int panelButtons = 3;
  CivilianSettings civilian;
  CrewMemberSettings crew;
  HudData hud;
};

// The pool class names the scene builds, in the order the file lists them.
const std::vector<std::string>& FirefightingPoolNames();

// Layers the game resolves by name; the file must define each.
const std::vector<std::string>& FirefightingRequiredLayers();

FirefightingSceneData LoadFirefightingSceneData(const std::filesystem::path& file, const std::string& displayName);

}  // namespace fc
