#include "app/data/vacuum_scene_data.h"

#include <algorithm>
#include <cmath>

#include "app/data/cloth_data.h"
#include "app/data/json_reader.h"
#include "vacuum/camera_follow.h"
#include "vacuum/floor_spawner.h"
#include "vacuum/player_controller.h"

namespace fc {

namespace {

// The room stays near the origin and small enough that the floor's planks
// (a few thousand at most) are built in a moment.
constexpr double kReach = 1000.0;
constexpr double kLargestFloor = 200.0;
constexpr int kMostPalette = 64;
constexpr int kMostWalls = 64;
constexpr int kMostProps = 500;

void RequireVector2InRange(JsonObject& object, const char* key, Vec2 value, NumberRange range) {
  object.RequireInRange(key, value.x, range);
  object.RequireInRange(key, value.y, range);
}

VacuumSceneData::CameraData ReadCamera(JsonObject object) {
  VacuumSceneData::CameraData camera;
  const CameraFollow defaults;
  camera.height = defaults.height;
  object.Read("eulerAngles", camera.eulerAngles, Range(-360, 360));
  object.Read("fieldOfView", camera.fieldOfView, Range(1, 179));
  object.Read("backgroundColor", camera.backgroundColor);
  object.Read("height", camera.height, Range(1, 1000));
  camera.smoothTime = object.Float("smoothTime", Range(0, 10));
  object.RejectUnknownKeys();
  return camera;
}

VacuumSceneData::TouchData ReadTouch(JsonObject object) {
  VacuumSceneData::TouchData touch;
  object.Read("joystickRadius", touch.joystickRadius, Range(10, 2000));
  object.Read("buttonSize", touch.buttonSize, Range(40, 600));
  object.RejectUnknownKeys();
  return touch;
}

VacuumSceneData::PlayerData ReadPlayer(JsonObject object) {
  VacuumSceneData::PlayerData player;
  const PlayerController defaults;
  player.moveSpeed = defaults.moveSpeed;
  player.smoothMoveTime = defaults.smoothMoveTime;
  player.turnSpeed = defaults.turnSpeed;
  player.collisionForce = defaults.collisionForce;
  player.capeForce = defaults.capeForce;
  player.capeVerticalForce = defaults.capeVerticalForce;
  player.position = object.Vector3("position", Range(-kReach, kReach));
  object.Read("yaw", player.yaw, Range(-360, 360));
  object.Read("moveSpeed", player.moveSpeed, Range(0, 50));
  object.Read("smoothMoveTime", player.smoothMoveTime, Range(0, 10));
  object.Read("turnSpeed", player.turnSpeed, Range(0, 50));
  object.Read("collisionForce", player.collisionForce, Range(0, 100));
  player.dashDuration = object.Float("dashDuration", Range(0, 10));
  player.dashSpeed = object.Float("dashSpeed", Range(0, 100));
  player.dashCooldown = object.Float("dashCooldown", Range(0, 60));
  object.Read("capeForce", player.capeForce, Range(-1000, 1000));
  object.Read("capeVerticalForce", player.capeVerticalForce, Range(-1000, 1000));
  object.Read("mass", player.mass, Range(0.01, 10000));
  object.Read("drag", player.drag, Range(0, 100));
  object.Read("radius", player.radius, Range(0.05, 5));
  object.Read("height", player.height, Range(0.2, 10));
  if (player.height < 2.0f * player.radius) object.Fail("height", "must be at least twice radius");
  object.Read("suitColor", player.suitColor);
  if (object.Optional("cape")) player.cape = ReadCapeSettings(object.Object("cape"));
  object.RejectUnknownKeys();
  return player;
}

VacuumSceneData::FloorData ReadFloor(JsonObject object) {
  VacuumSceneData::FloorData floor;
  const FloorSpawner defaults;
  floor.plankWidth = defaults.plankWidth;
  floor.position = object.Vector3("position", Range(-kReach, kReach));
  floor.size = object.Vector2("size");
  RequireVector2InRange(object, "size", floor.size, Range(1, kLargestFloor));
  object.Read("plankWidth", floor.plankWidth, Range(0.25, 20));
  floor.plankLengthMinMax = object.Vector2("plankLengthMinMax");
  RequireVector2InRange(object, "plankLengthMinMax", floor.plankLengthMinMax, Range(0.5, 100));
  if (floor.plankLengthMinMax.y < floor.plankLengthMinMax.x) {
    object.Fail("plankLengthMinMax", "the longest length (second) must be at least the shortest (first)");
  }
  floor.seed = object.Int("seed", Range(0, 2147483647));
  for (JsonObject& entry : object.Objects("cols", 1, kMostPalette)) {
    Rgba colour;
    entry.Read("color", colour);
    entry.RejectUnknownKeys();
    floor.cols.push_back(colour);
  }
  object.Read("noise", floor.noise, Range(0, 1));
  object.Read("materialColor", floor.materialColor);
  object.RejectUnknownKeys();
  return floor;
}

VacuumSceneData::WallData ReadWall(JsonObject object) {
  VacuumSceneData::WallData wall;
  wall.position = object.Vector3("position", Range(-kReach, kReach));
  wall.size = object.Vector3("size", Range(0.01, 2 * kReach));
  object.Read("color", wall.color);
  object.RejectUnknownKeys();
  return wall;
}

VacuumSceneData::Shape ReadShape(JsonObject& object) {
  const std::string shape = object.String("shape");
  if (shape == "box") return VacuumSceneData::Shape::Box;
  if (shape == "sphere") return VacuumSceneData::Shape::Sphere;
  if (shape == "capsule") return VacuumSceneData::Shape::Capsule;
  object.Fail("shape", "must be box, sphere or capsule, not '" + shape + "'");
}

VacuumSceneData::PropData ReadProp(JsonObject object) {
  VacuumSceneData::PropData prop;
  prop.name = object.String("name");
  if (prop.name.empty()) object.Fail("name", "must not be empty");
  prop.shape = ReadShape(object);
  prop.position = object.Vector3("position", Range(-kReach, kReach));
  object.Read("size", prop.size, Range(0.05, 20));
  if (prop.shape == VacuumSceneData::Shape::Capsule && prop.size.y < prop.size.x) {
    object.Fail("size", "a capsule's height (y) must be at least its diameter (x)");
  }
  object.Read("mass", prop.mass, Range(0.01, 10000));
  object.Read("ignoreForce", prop.ignoreForce);
  object.Read("color", prop.color);
  object.RejectUnknownKeys();
  return prop;
}

// How far the floor-plane point p lies outside a box of centre c and full
// sides s (0 inside it).
float DistanceOutside(Vec3 p, Vec3 c, Vec3 s) {
  const float dx = std::max(0.0f, std::fabs(p.x - c.x) - s.x / 2.0f);
  const float dz = std::max(0.0f, std::fabs(p.z - c.z) - s.z / 2.0f);
  return std::sqrt(dx * dx + dz * dz);
}

Vec3 PropExtent(const VacuumSceneData::PropData& prop) {
  switch (prop.shape) {
    case VacuumSceneData::Shape::Sphere:
      return Vec3::One() * prop.size.x;
    case VacuumSceneData::Shape::Capsule:
      return {prop.size.x, prop.size.y, prop.size.x};
    case VacuumSceneData::Shape::Box:
      break;
  }
  // A box may be turned: its largest side bounds it every way.
  const float side = std::sqrt(prop.size.x * prop.size.x + prop.size.z * prop.size.z);
  return {side, prop.size.y, side};
}

void RequireOpenStart(JsonObject& root, const VacuumSceneData& data) {
  const Vec3 start = data.player.position;
  const float clearance = kVacuumStartClearance;
  const Vec3 floorCentre = data.floor.position;
  if (std::fabs(start.x - floorCentre.x) > data.floor.size.x / 2.0f - clearance ||
      std::fabs(start.z - floorCentre.z) > data.floor.size.y / 2.0f - clearance) {
    root.Fail("player.position", "must lie at least 15 inside every edge of the floor");
  }
  for (size_t i = 0; i < data.walls.size(); ++i) {
    if (DistanceOutside(start, data.walls[i].position, data.walls[i].size) < clearance) {
      root.Fail("player.position", "must be at least 15 from every wall (walls[" + std::to_string(i) + "])");
    }
  }
  for (size_t i = 0; i < data.props.size(); ++i) {
    if (DistanceOutside(start, data.props[i].position, PropExtent(data.props[i])) < clearance) {
      root.Fail("player.position", "must be at least 15 from every loose body (props[" + std::to_string(i) + "])");
    }
  }
}

}  // namespace

VacuumSceneData LoadVacuumSceneData(const std::filesystem::path& file, const std::string& displayName) {
  const nlohmann::json document = ReadJsonFile(file, displayName);
  JsonObject root(document, displayName, "");
  VacuumSceneData data;
  data.camera = ReadCamera(root.Object("camera"));
  data.touch = ReadTouch(root.Object("touch"));
  data.player = ReadPlayer(root.Object("player"));
  data.floor = ReadFloor(root.Object("floor"));
  for (JsonObject& entry : root.Objects("walls", 0, kMostWalls)) data.walls.push_back(ReadWall(entry));
  for (JsonObject& entry : root.Objects("props", 0, kMostProps)) data.props.push_back(ReadProp(entry));
  root.RejectUnknownKeys();
  RequireOpenStart(root, data);
  return data;
}

}  // namespace fc
