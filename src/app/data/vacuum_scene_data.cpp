/*
 * Reads the vacuum room's settings from JSON, section by section, and refuses values that can't
 * work together. LoadVacuumSceneData starts at the root, whose overload of ReadFields passes the
 * sections on to the overloads for their types; a section built on a component's settings also
 * calls that component's overload for the shared keys. Rules within one section are tested while
 * it is read. Those that compare sections, the open start and the socket on a wall, wait until the
 * whole struct is filled.
 */
#include "app/data/vacuum_scene_data.h"

#include <algorithm>
#include <cmath>

#include "app/data/cloth_data.h"
#include "app/data/ghost_and_dust_data.h"
#include "app/data/json_reader.h"

namespace fc {

namespace {

// A longer chain than this costs more than a phone can draw.
constexpr size_t kMostEffects = 8;

// The room stays near the origin and small enough that the floor's planks
// (a few thousand at most) are built in a moment.
constexpr double kReach = 1000.0;
constexpr double kLargestFloor = 200.0;
constexpr int kMostPalette = 64;
constexpr int kMostWalls = 64;
constexpr int kMostProps = 500;
// The hose is a short wand's length from the unit to the nozzle; the wire
// may cross the room.
constexpr double kNozzleReach = 5.0;
constexpr size_t kMostHoseAnchors = 16;
constexpr size_t kMostWireAnchors = 64;
// Points closer than this are one point: a path would turn on the spot
// there.
constexpr float kSmallestGap = 0.01f;
// How far the socket may stand off a wall's surface.
constexpr float kSocketOnWall = 0.05f;

// How far the floor-plane point p lies outside a box of centre c and full
// sides s (0 inside it).
float DistanceOutside(Vec3 p, Vec3 c, Vec3 s) {
  // Distance from the centre less half the side, and never below zero. For a side of 10 and a
  // point 8 from the centre this gives 3; with 4 on the other axis the result is 5. Height plays
  // no part, so a body overhead counts like one on the ground.
  const float dx = std::max(0.0f, std::fabs(p.x - c.x) - s.x / 2.0f);
  const float dz = std::max(0.0f, std::fabs(p.z - c.z) - s.z / 2.0f);
  return std::sqrt(dx * dx + dz * dz);
}

// Full sides of an upright box around the prop, for the start check. A sphere of diameter 2 gives
// 2 by 2 by 2, a capsule uses its diameter for both x and z, and a box of 3 by 4 on the floor
// gives 5 by 5, its diagonal, whichever way it faces.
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

// How far p lies outside a box of centre c and full sides s (0 inside it).
float DistanceOutsideBox(Vec3 p, Vec3 c, Vec3 s) {
  const float dx = std::max(0.0f, std::fabs(p.x - c.x) - s.x / 2.0f);
  // Height counts here, unlike in DistanceOutside, because a point above a wall's top is not on
  // that wall.
  const float dy = std::max(0.0f, std::fabs(p.y - c.y) - s.y / 2.0f);
  const float dz = std::max(0.0f, std::fabs(p.z - c.z) - s.z / 2.0f);
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// One wall within reach is enough, and a socket inside a wall has distance 0 and passes. With no
// walls the loop finds nothing, so such a scene is refused here although the list itself may be
// empty.
void RequireSocketOnAWall(JsonObject& root, const VacuumSceneData& data) {
  for (const VacuumSceneData::WallData& wall : data.walls) {
    if (DistanceOutsideBox(data.wire.socket, wall.position, wall.size) <= kSocketOnWall) return;
  }
  root.Fail("wire.socket", "must lie on a wall (within 0.05 of one)");
}

// Anchors of a path, each a distinct point from the one before.
std::vector<Vec3> ReadAnchors(JsonObject& object, double reach, size_t most) {
  std::vector<Vec3> anchors = object.Vector3List("anchors", Range(-reach, reach), 0, most);
  // Starts at the second point, so an empty or one-point list passes. Just neighbours are
  // compared, and a path may come back to an earlier point. The number in the message counts from
  // zero: "point 1" is the second anchor.
  for (size_t i = 1; i < anchors.size(); ++i) {
    if (Vec3::Distance(anchors[i], anchors[i - 1]) < kSmallestGap) {
      std::string rule = "point ";
      rule += std::to_string(i);
      rule += " must differ from the one before it by at least 0.01";
      object.Fail("anchors", rule);
    }
  }
  return anchors;
}

void RequireOpenStart(JsonObject& root, const VacuumSceneData& data) {
  const Vec3 start = data.player.position;
  const float clearance = kVacuumStartClearance;
  const Vec3 floorCentre = data.floor.position;
  // On a floor 40 wide the limit is 20 - 15 = 5, so the start may be up to 5 from the centre.
  // Below 30 the limit turns negative and no start passes, though the floor reader takes sizes
  // from 1. The y of the floor's size runs along z.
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
    // Measured by PropExtent rather than by size, since a sphere or a capsule doesn't use all
    // three numbers.
    if (DistanceOutside(start, data.props[i].position, PropExtent(data.props[i])) < clearance) {
      root.Fail("player.position", "must be at least 15 from every loose body (props[" + std::to_string(i) + "])");
    }
  }
}

}  // namespace

void ReadFields(JsonObject& object, CameraFollowSettings& follow) {
  object.Read("height", follow.height, Range(1, 1000));
  object.Require("smoothTime", follow.smoothTime, Range(0, 10));
}

void ReadFields(JsonObject& object, PlayerControllerSettings& player) {
  object.Read("moveSpeed", player.moveSpeed, Range(0, 50));
  object.Read("smoothMoveTime", player.smoothMoveTime, Range(0, 10));
  object.Read("turnSpeed", player.turnSpeed, Range(0, 50));
  object.Read("collisionForce", player.collisionForce, Range(0, 100));
  // The three dash values must be given, while the movement values around them keep the struct's
  // own when left out.
  object.Require("dashDuration", player.dashDuration, Range(0, 10));
  object.Require("dashSpeed", player.dashSpeed, Range(0, 100));
  object.Require("dashCooldown", player.dashCooldown, Range(0, 60));
  object.Read("capeForce", player.capeForce, Range(-1000, 1000));
  object.Read("capeVerticalForce", player.capeVerticalForce, Range(-1000, 1000));
}

void ReadFields(JsonObject& object, FloorSpawnerSettings& floor) {
  object.Require("size", floor.size, Range(1, kLargestFloor));
  object.Read("plankWidth", floor.plankWidth, Range(0.25, 20));
  object.Require("plankLengthMinMax", floor.plankLengthMinMax, Range(0.5, 100));
  if (floor.plankLengthMinMax.y < floor.plankLengthMinMax.x) {
    object.Fail("plankLengthMinMax", "the longest length (second) must be at least the shortest (first)");
  }
  object.Require("seed", floor.seed, Range(0, 2147483647));
  // Each palette entry is an object holding one colour.
  floor.cols.clear();
  for (JsonObject& entry : object.Objects("cols", 1, kMostPalette)) {
    // emplace_back adds a default colour and returns a reference to it, so the value is read in
    // place and an entry without the key keeps that default.
    entry.Read("color", floor.cols.emplace_back());
    entry.RejectUnknownKeys();
  }
  object.Read("noise", floor.noise, Range(0, 1));
  object.Read("materialColor", floor.material.color);
}

void ReadFields(JsonObject& object, VacuumSceneData::CameraData& camera) {
  object.Read("eulerAngles", camera.eulerAngles, Range(-360, 360));
  object.Read("fieldOfView", camera.fieldOfView, Range(1, 179));
  object.Read("backgroundColor", camera.backgroundColor);
  // The cast picks the overload for the base settings. Without it the call would match this same
  // function and recurse without end. The same holds for the casts in the sections below.
  ReadFields(object, static_cast<CameraFollowSettings&>(camera));
  if (object.Has("effects")) camera.effects = object.StringList("effects", kMostEffects);
}

void ReadFields(JsonObject& object, VacuumSceneData::TouchData& touch) {
  object.Read("joystickRadius", touch.radius, Range(10, 2000));
  object.Read("buttonSize", touch.buttonSize, Range(40, 600));
}

void ReadFields(JsonObject& object, VacuumSceneData::PlayerData& player) {
  object.Require("position", player.position, Range(-kReach, kReach));
  object.Read("yaw", player.yaw, Range(-360, 360));
  ReadFields(object, static_cast<PlayerControllerSettings&>(player));
  // Mass and drag are keys of the player's own section, not of a nested one, and have tighter
  // limits than in the general rigidbody reader. The body's other fields keep their defaults.
  object.Read("mass", player.body.mass, Range(0.01, 10000));
  object.Read("drag", player.body.drag, Range(0, 100));
  object.Read("radius", player.radius, Range(0.05, 5));
  object.Read("height", player.height, Range(0.2, 10));
  // A capsule's two round ends take up twice the radius: with 0.4 the height must be at least 0.8.
  // Testing after both reads also covers a given value paired with a default.
  if (player.height < 2.0f * player.radius) object.Fail("height", "must be at least twice radius");
  object.Read("suitColor", player.suitColor);
  object.Read("cape", player.cape);
}

void ReadFields(JsonObject& object, VacuumSceneData::FloorData& floor) {
  object.Require("position", floor.position, Range(-kReach, kReach));
  ReadFields(object, static_cast<FloorSpawnerSettings&>(floor));
}

void ReadFields(JsonObject& object, VacuumSceneData::WallData& wall) {
  object.Require("position", wall.position, Range(-kReach, kReach));
  // Sides may reach 2000, enough to span the whole range of positions from -1000 to 1000.
  object.Require("size", wall.size, Range(0.01, 2 * kReach));
  object.Read("color", wall.color);
}

void ReadFields(JsonObject& object, VacuumSceneData::PropData& prop) {
  object.Require("name", prop.name);
  if (prop.name.empty()) object.Fail("name", "must not be empty");
  object.RequireChoice("shape", prop.shape,
                       {{"box", VacuumSceneData::Shape::Box},
                        {"sphere", VacuumSceneData::Shape::Sphere},
                        {"capsule", VacuumSceneData::Shape::Capsule}});
  object.Require("position", prop.position, Range(-kReach, kReach));
  object.Read("size", prop.size, Range(0.05, 20));
  // Needs the shape and the size read first. Equal numbers pass and leave a capsule with no
  // straight part.
  if (prop.shape == VacuumSceneData::Shape::Capsule && prop.size.y < prop.size.x) {
    object.Fail("size", "a capsule's height (y) must be at least its diameter (x)");
  }
  object.Read("mass", prop.body.mass, Range(0.01, 10000));
  object.Read("ignoreForce", prop.ignoreForce);
  object.Read("color", prop.color);
}

void ReadFields(JsonObject& object, VacuumSettings& hose) {
  object.Read("hoseThickness", hose.hoseThickness, Range(0.005, 1));
  object.Read("w1", hose.w1, Range(0, 100));
  object.Read("w2", hose.w2, Range(0, 100));
}

void ReadFields(JsonObject& object, VacuumWireSettings& wire) {
  object.Read("iterations", wire.iterations, Range(1, 50));
  object.Read("gravity", wire.gravity, Range(0, 100));
  object.Read("damping", wire.damping, Range(0, 1));
  // Two points are the least that give the wire a start and an end.
  object.Read("numPoints", wire.numPoints, Range(2, 200));
  object.Read("meshThickness", wire.meshThickness, Range(0.005, 1));
  object.Read("cylinderResolution", wire.cylinderResolution, Range(3, 32));
  object.Read("pinStart", wire.pinStart);
  object.Read("pinEnd", wire.pinEnd);
}

void ReadFields(JsonObject& object, VacuumHeadSettings& nozzle) {
  object.Read("collisionForce", nozzle.collisionForce, Range(0, 100));
  object.Require("ghostEatDst", nozzle.ghostEatDst, Range(0.1, 50));
  object.Require("ghostEatAngle", nozzle.ghostEatAngle, Range(1, 360));
  object.Read("suckObjectForce", nozzle.suckObjectForce, Range(0, 100));
  object.Read("maxTimeBetweenLines", nozzle.maxTimeBetweenLines, Range(0, 10));
}

void ReadFields(JsonObject& object, SuckLineSettings& streak) { object.Read("speed", streak.speed, Range(0.01, 100)); }

void ReadFields(JsonObject& object, VacuumSceneData::NozzleData::StreakData& streak) {
  ReadFields(object, static_cast<SuckLineSettings&>(streak));
  object.Read("length", streak.length, Range(0.01, 5));
  object.Read("width", streak.width, Range(0.001, 1));
  object.Read("color", streak.color);
}

void ReadFields(JsonObject& object, VacuumSceneData::NozzleData& nozzle) {
  // An offset from the body's centre, hence limited to 5 per axis instead of the room's 1000.
  object.Require("position", nozzle.position, Range(-kNozzleReach, kNozzleReach));
  object.Read("eulerAngles", nozzle.eulerAngles, Range(-360, 360));
  object.Require("ghostPosition", nozzle.ghostPosition, Range(-kNozzleReach, kNozzleReach));
  object.Read("ghostEulerAngles", nozzle.ghostEulerAngles, Range(-360, 360));
  object.Read("size", nozzle.size, Range(0.01, 2));
  object.Read("color", nozzle.color);
  object.Require("mouth", nozzle.mouth, Range(-2, 2));
  object.Require("hoseConnection", nozzle.hoseConnection, Range(-2, 2));
  // The same gap as between anchors: closer than 0.01, the two ends would count as one point.
  if (Vec3::Distance(nozzle.mouth, nozzle.hoseConnection) < kSmallestGap) {
    object.Fail("hoseConnection", "must differ from mouth by at least 0.01");
  }
  ReadFields(object, static_cast<VacuumHeadSettings&>(nozzle));
  // Read as a nested section of its own, while the head settings above are keys of the nozzle's
  // section.
  object.Read("streak", nozzle.streak);
}

void ReadFields(JsonObject& object, VacuumSceneData::HoseData& hose) {
  ReadFields(object, static_cast<VacuumSettings&>(hose));
  hose.anchors = ReadAnchors(object, kNozzleReach, kMostHoseAnchors);
  object.Read("color", hose.color);
}

void ReadFields(JsonObject& object, VacuumSceneData::WireData& wire) {
  ReadFields(object, static_cast<VacuumWireSettings&>(wire));
  object.Require("plug", wire.plug, Range(-2, 2));
  object.Require("socket", wire.socket, Range(-kReach, kReach));
  // These points are in world space and may lie anywhere in the room, while the hose's are
  // relative to its coupling and stay within 5 per axis.
  wire.anchors = ReadAnchors(object, kReach, kMostWireAnchors);
  object.Read("color", wire.color);
}

void ReadFields(JsonObject& root, VacuumSceneData& data) {
  root.Require("camera", data.camera);
  root.Require("touch", data.touch);
  root.Require("player", data.player);
  root.Require("floor", data.floor);
  // Walls and props must be present as lists, but this step accepts empty ones.
  root.Require("walls", data.walls, Entries(0, kMostWalls));
  root.Require("props", data.props, Entries(0, kMostProps));
  root.Require("hose", data.hose);
  root.Require("nozzle", data.nozzle);
  root.Require("wire", data.wire);
  root.Require("ghostSpawner", data.ghostSpawner);
  root.Require("dust", data.dust);
}

VacuumSceneData LoadVacuumSceneData(const std::filesystem::path& file, const std::string& displayName) {
  const nlohmann::json document = ReadJsonFile(file, displayName);
  JsonObject root(document, displayName, "");
  VacuumSceneData data;
  // Must come before the two checks below, which compare the player with the floor, walls and
  // props, and the socket with the walls.
  root.ReadAll(data);
  RequireOpenStart(root, data);
  RequireSocketOnAWall(root, data);
  // Goes up from the file twice and then down: assets/scenes/vacuum.json gives assets/shaders. The
  // path is put together without looking whether the folder exists.
  data.programFolder = file.parent_path().parent_path() / "shaders";
  return data;
}

}  // namespace fc
