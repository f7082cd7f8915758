#pragma once
// The values of the vacuum scene (assets/scenes/vacuum.json): the camera,
// the character, the plank floor, the walls and the loose bodies of the
// room, the vacuum's hose and nozzle and its power wire. Values a
// component documents a default for are optional and start from that
// default; the others are required. The character must start on open
// floor, kVacuumStartClearance clear of every wall, body and floor edge,
// and the wire's socket must sit on a wall. The ghosts' spawner and the
// dust field carry the settings of their components, with the look of a
// ghost's and a grain's particles.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/vec.h"
#include "platform/input/floating_joystick.h"
#include "platform/physics/rigidbody.h"
#include "vacuum/camera_follow.h"
#include "vacuum/cape.h"
#include "vacuum/dust_manager.h"
#include "vacuum/floor_spawner.h"
#include "vacuum/ghost.h"
#include "vacuum/ghost_spawner.h"
#include "vacuum/player_controller.h"
#include "vacuum/suck_line.h"
#include "vacuum/vacuum.h"
#include "vacuum/vacuum_head.h"
#include "vacuum/vacuum_wire.h"

namespace fc {

inline constexpr float kVacuumStartClearance = 15.0f;

// The scene's sections hold the settings of the components they build
// (read straight into them) plus what places and draws those components.
struct VacuumSceneData {
  struct CameraData : CameraFollowSettings {
    Vec3 eulerAngles{90.0f, 0.0f, 0.0f};  // looking down
    float fieldOfView = 60.0f;
    Rgba backgroundColor = Rgba::Black();
    // The shared full-screen effects (assets/effects/NAME.json) the picture
    // goes through, in order; "" is an empty entry.
    std::vector<std::string> effects;
  } camera;
  struct TouchData : FloatingJoystickSettings {
    float buttonSize = 200.0f;  // canvas units across each on-screen button
  } touch;
  struct PlayerData : PlayerControllerSettings {
    Vec3 position;  // the feet
    float yaw = 0.0f;
    RigidbodySettings body;
    float radius = 0.4f;  // of the body's capsule
    float height = 1.8f;
    Rgba suitColor = Rgba::White();
    // The cloth hung from the shoulders (its top edge in the body's space,
    // whose origin is the body's centre).
    CapeSettings cape;
  } player;
  struct FloorData : FloorSpawnerSettings {
    Vec3 position;
  } floor;
  struct WallData {
    Vec3 position;  // centre
    Vec3 size;
    Rgba color = Rgba::White();
  };
  std::vector<WallData> walls;
  enum class Shape { Box, Sphere, Capsule };
  struct PropData {
    std::string name;
    Shape shape = Shape::Box;
    Vec3 position;  // centre
    // Box: full sides; sphere: x is the diameter; capsule: x the diameter
    // and y the height, standing.
    Vec3 size{1.0f, 1.0f, 1.0f};
    RigidbodySettings body;
    bool ignoreForce = false;  // tagged "IgnoreForce": the character does not shove it
    Rgba color = Rgba::White();
  };
  std::vector<PropData> props;
  // The hose from the vacuum unit's coupling to the nozzle: its rest shape
  // runs from the coupling through anchors (in the coupling's space, which
  // is the unit's turned as the unit is, with the origin on the coupling)
  // to the nozzle's hose connection.
  struct HoseData : VacuumSettings {
    std::vector<Vec3> anchors;
    Rgba color = Rgba::White();
  } hose;
  // The nozzle the character holds: its resting pose and its ghost-eating
  // pose (the handle's) in the character's space, whose origin is the
  // body's centre; the mouth and the hose connection in the nozzle's
  // space, the nozzle running along its own +z with the mouth in front.
  struct NozzleData : VacuumHeadSettings {
    Vec3 position;
    Vec3 eulerAngles;
    Vec3 ghostPosition;
    Vec3 ghostEulerAngles;
    Vec3 size{0.1f, 0.1f, 0.4f};  // the drawn box, which is also its collider
    Rgba color = Rgba::White();
    Vec3 mouth;
    Vec3 hoseConnection;
    // The suction streaks: how fast they close in on the mouth, how long
    // and wide each line is, and its colour at the start (it fades out).
    struct StreakData : SuckLineSettings, SuckLineLook {
    } streak;
  } nozzle;
  // The power wire from a plug on the vacuum unit (in the unit's space) to
  // a socket on a wall (world space), resting at first along the anchors
  // (world space) between them.
  struct WireData : VacuumWireSettings {
    Vec3 plug;
    Vec3 socket;
    std::vector<Vec3> anchors;
    Rgba color = Rgba::White();
  } wire;
  // The ghosts: the spawner's rectangle about its position, and the ghost
  // every spawn is made from, its particles drawn as a built-in mesh in
  // its resting colour (see-through when that colour is).
  struct GhostSpawnerData : GhostSpawnerSettings {
    Vec3 position;
    struct GhostData : GhostSettings {
      std::string mesh = "box";
      Rgba color = Rgba::White();
    } ghost;
  } ghostSpawner;
  // The dust on the floor: the field's settings, and each grain drawn as a
  // built-in mesh in one colour.
  struct DustData : DustManagerSettings {
    std::string mesh = "plane";
    Rgba color = Rgba::White();
  } dust;
  // Where the scene's compute programs are read from: the "shaders" folder
  // beside the folder of the scene's file.
  std::filesystem::path programFolder;
};

// Throws DataError naming the file, the field and the rule.
VacuumSceneData LoadVacuumSceneData(const std::filesystem::path& file, const std::string& displayName);

}  // namespace fc
