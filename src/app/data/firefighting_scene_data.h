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
#include "game/background_material_object.h"
#include "platform/core/color.h"
#include "platform/core/vec.h"
#include "platform/render/material.h"

namespace fc {

// The size of a pool at creation and its growth step.
struct PoolSettings {
  int m_size = 0;
  int increaseAmountPool = 1;
};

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

struct RigidbodySceneData {
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;
  bool freezePositionY = false;
};

struct AimSceneData {
  float turnRate = 360.0f;  // degrees per second
  float maxAngle = 80.0f;   // degrees from the rest pose
};

struct PlayerSceneData {
  Vec3 position;
  float turnSpeed = 10.0f;
  float maxMoveSpeed = 14.0f;
  float nearFireRadius = 9.0f;  // the trigger volume that decides which fires are near
  float bodyRadius = 0.45f;     // the model's trigger volume, a capsule
  float bodyHeight = 1.8f;
  RigidbodySceneData rigidbody;
  std::string animator = "Player";  // controller name in animators.json
  Vec3 backHose{0.0f, 1.1f, -0.35f};
  Vec3 frontHose{0.3f, 0.9f, 0.45f};
  Vec3 gunPoint{0.3f, 1.0f, 0.7f};
  Vec3 shootPoint{0.0f, 1.0f, 0.8f};
  Vec3 shootMidPoint{0.0f, 2.5f, 4.0f};
  Vec3 shootEndPoint{0.0f, 0.0f, 8.0f};
  Vec3 followObject{0.0f, 0.0f, -3.0f};  // the crew formation's anchor
  AimSceneData aim;
};

struct FormationSceneData {
  float _noise = 0.0f;
  float Spread = 1.0f;
  bool _hollow = false;
  float _nthOffset = 0.0f;
  int _unitWidth = 5;
  int _unitDepth = 5;
};

struct JoystickSceneData {
  float radius = 120.0f;          // pixels of a full deflection
  float MoveAxisDeadZone = 0.2f;  // per-axis dead zone of the input reader
};

struct NavigationSceneData {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;
};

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

// The fire template: its trigger and its three emitters.
struct FireSceneData {
  float triggerRadius = 0.9f;
  EmitterSceneData flame;
  EmitterSceneData splash;
  EmitterSceneData smoke;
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

// One ring layout of a civilian: fires on a circle, with or without a crate.
struct RingSceneData {
  float radius = 2.5f;
  int fires = 6;
  bool crate = true;
};

struct CivilianSceneData {
  float bodyRadius = 0.6f;  // the body's trigger, a capsule
  float bodyHeight = 1.8f;
  std::vector<RingSceneData> rings;  // at least one
};

struct AgentSceneData {
  float speed = 9.0f;
  float acceleration = 24.0f;
  float angularSpeed = 360.0f;
  float radius = 0.4f;
};

struct CrewSceneData {
  float triggerRadius = 6.0f;  // the volume whose fires a crew member aims at
  float bodyRadius = 0.4f;
  float bodyHeight = 1.6f;
  AgentSceneData agent;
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
  FormationSceneData Formation;
  FormationSceneData Formation_Flame;
  FormationSceneData formationFriend;
  // Layer pairs that never meet.
  std::vector<std::pair<std::string, std::string>> ignoreLayerCollisions;
  NavigationSceneData navigation;
  FireSceneData fire;
  EmitterSceneData burnMark;               // one cycle of a burn mark
  float waterHeadRadius = 0.35f;           // the collider of a stream's head 0
  EmitterSceneData waterHead;              // a stream head's spray
  std::vector<TierSceneData> powerShoots;  // at least one
  // At least four, and no fewer than the panel's buttons; the first four
  // are more water streams, more damage, faster water, faster walking.
  std::vector<PowerSceneData> powers;
  int panelButtons = 3;
  CivilianSceneData civilian;
  CrewSceneData crew;
};

// The pool class names the scene builds, in the order the file lists them.
const std::vector<std::string>& FirefightingPoolNames();

// Layers the game resolves by name; the file must define each.
const std::vector<std::string>& FirefightingRequiredLayers();

FirefightingSceneData LoadFirefightingSceneData(const std::filesystem::path& file, const std::string& displayName);

}  // namespace fc
