#include "app/data/firefighting_scene_data.h"

#include <cmath>
#include <set>

#include "app/data/json_reader.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"

namespace fc {

namespace {

// Places in the world, offsets on a character, sizes of bodies and angles.
constexpr NumberRange kPlaceRange = Range(-10000, 10000);
constexpr NumberRange kOffsetRange = Range(-100, 100);
constexpr NumberRange kBodySizeRange = Range(0.05, 20);
constexpr NumberRange kAngleRange = Range(-720, 720);
constexpr int kMostRingFires = 64;
constexpr int kLargestFormationSide = 20;

Material ReadMaterial(JsonObject object) {
  Material material;
  material.name = object.String("name");
  object.Read("color", material.color);
  object.Read("texture", material.texture);
  object.Read("tiling", material.tiling, Range(0.001, 10000));
  object.Read("lit", material.lit);
  object.Read("transparent", material.transparent);
  object.RejectUnknownKeys();
  return material;
}

void ReadLayers(JsonObject object, std::map<std::string, int>& layers) {
  std::set<int> numbers;
  for (const std::string& name : object.Keys()) {
    const int number = object.Int(name);
    object.RequireRange(name, number, 0, LayerTable::kLayerCount - 1);
    if (number == 0 && name != "Default") object.Fail(name, "layer 0 is \"Default\"");
    if (!numbers.insert(number).second) object.Fail(name, "layer " + std::to_string(number) + " is named twice");
    layers[name] = number;
  }
  for (const std::string& name : FirefightingRequiredLayers()) {
    if (layers.count(name) == 0) object.Fail(name, "is required");
  }
}

DirectorSceneData ReadDirector(JsonObject object) {
  DirectorSceneData director;
  object.Read("position", director.position, kPlaceRange);
  // The fire spawn area around the director.
  director.widthOffset = object.Float("widthOffset", Range(-1000, 1000));
  director.heightOffsetTop = object.Float("heightOffsetTop", Range(-1000, 1000));
  director.heightOffsetdown = object.Float("heightOffsetdown", Range(-1000, 1000));
  if (object.Optional("Units")) {
    for (JsonObject& unit : object.Objects("Units", 0, 1000)) {
      director.Units.push_back(unit.Vector3("position", kPlaceRange));
      unit.RejectUnknownKeys();
    }
  }
  director.whiteMat = ReadMaterial(object.Object("whiteMat"));
  for (JsonObject& look : object.Objects("floorMats", 1, 64)) {
    BackgroundMaterialObject floorLook;
    floorLook.bgMaterial = ReadMaterial(look.Object("bgMaterial"));
    floorLook.bgColor = look.Color("bgColor");
    look.RejectUnknownKeys();
    director.floorMats.push_back(floorLook);
  }
  director.skidMarkPositions = object.Vector2List("skidMarkPositions");
  // Every burn mark is placed at one of these offsets.
  if (director.skidMarkPositions.empty()) object.Fail("skidMarkPositions", "must hold at least 1 entry");
  if (director.skidMarkPositions.size() > 256) object.Fail("skidMarkPositions", "must hold at most 256 entries");
  for (size_t i = 0; i < director.skidMarkPositions.size(); ++i) {
    const Vec2 offset = director.skidMarkPositions[i];
    if (std::fabs(offset.x) > 100.0f || std::fabs(offset.y) > 100.0f) {
      throw DataError(object.file(), object.FieldPath("skidMarkPositions") + "[" + std::to_string(i) + "]",
                      "must be in -100..100 on both axes");
    }
  }
  object.RejectUnknownKeys();
  return director;
}

RigidbodySceneData ReadRigidbody(JsonObject object) {
  RigidbodySceneData body;
  // Masses far below a gram or above a hundred tonnes make the solver's
  // numbers overflow.
  object.Read("mass", body.mass, Range(0.01, 100000));
  object.Read("drag", body.drag, Range(0, 1000));
  object.Read("angularDrag", body.angularDrag, Range(0, 1000));
  object.Read("useGravity", body.useGravity);
  object.Read("isKinematic", body.isKinematic);
  object.Read("freezeRotation", body.freezeRotation);
  object.Read("freezePositionY", body.freezePositionY);
  object.RejectUnknownKeys();
  return body;
}

AimSceneData ReadAim(JsonObject object) {
  AimSceneData aim;
  object.Read("turnRate", aim.turnRate, Range(1, 100000));
  object.Read("maxAngle", aim.maxAngle, Range(0, 180));
  object.RejectUnknownKeys();
  return aim;
}

PlayerSceneData ReadPlayer(JsonObject object) {
  PlayerSceneData player;
  // Whether the position lies on the floor is checked with the floor.
  object.Read("position", player.position, kPlaceRange);
  object.Read("turnSpeed", player.turnSpeed, Range(0, 1000));
  // Units per second; one physics step then moves at most a unit.
  object.Read("maxMoveSpeed", player.maxMoveSpeed, Range(0.1, 50));
  object.Read("nearFireRadius", player.nearFireRadius, Range(0.1, 100));
  object.Read("bodyRadius", player.bodyRadius, kBodySizeRange);
  object.Read("bodyHeight", player.bodyHeight, kBodySizeRange);
  if (object.Optional("rigidbody")) player.rigidbody = ReadRigidbody(object.Object("rigidbody"));
  object.Read("animator", player.animator);
  object.Read("backHose", player.backHose, kOffsetRange);
  object.Read("frontHose", player.frontHose, kOffsetRange);
  object.Read("gunPoint", player.gunPoint, kOffsetRange);
  object.Read("shootPoint", player.shootPoint, kOffsetRange);
  object.Read("shootMidPoint", player.shootMidPoint, kOffsetRange);
  object.Read("shootEndPoint", player.shootEndPoint, kOffsetRange);
  object.Read("followObject", player.followObject, kOffsetRange);
  if (object.Optional("aim")) player.aim = ReadAim(object.Object("aim"));
  object.RejectUnknownKeys();
  return player;
}

FormationSceneData ReadFormation(JsonObject object, int largestSide) {
  FormationSceneData formation;
  object.Read("_noise", formation._noise, Range(0, 100));
  object.Read("Spread", formation.Spread, Range(0, 100));
  object.Read("_hollow", formation._hollow);
  object.Read("_nthOffset", formation._nthOffset, Range(-100, 100));
  object.Read("_unitWidth", formation._unitWidth, Range(0, largestSide));
  object.Read("_unitDepth", formation._unitDepth, Range(0, largestSide));
  object.RejectUnknownKeys();
  return formation;
}

JoystickSceneData ReadJoystick(JsonObject object) {
  JoystickSceneData joystick;
  object.Read("radius", joystick.radius, Range(1, 10000));
  object.Read("MoveAxisDeadZone", joystick.MoveAxisDeadZone);
  if (joystick.MoveAxisDeadZone < 0.0f || joystick.MoveAxisDeadZone >= 1.0f) {
    object.Fail("MoveAxisDeadZone", "must be in 0..1 (1 excluded)");
  }
  object.RejectUnknownKeys();
  return joystick;
}

NavigationSceneData ReadNavigation(JsonObject object) {
  NavigationSceneData navigation;
  object.Read("agentRadius", navigation.agentRadius, Range(0.05, 10));
  object.Read("agentHeight", navigation.agentHeight, Range(0.1, 20));
  object.Read("agentMaxClimb", navigation.agentMaxClimb, Range(0, 10));
  object.RejectUnknownKeys();
  return navigation;
}

void ReadLayerPairs(JsonObject& root, const std::map<std::string, int>& layers,
                    std::vector<std::pair<std::string, std::string>>& pairs) {
  for (JsonObject& pair : root.Objects("ignoreLayerCollisions", 0, 1024)) {
    const std::string a = pair.String("a");
    const std::string b = pair.String("b");
    if (layers.count(a) == 0) pair.Fail("a", "names no layer of \"layers\"");
    if (layers.count(b) == 0) pair.Fail("b", "names no layer of \"layers\"");
    pair.RejectUnknownKeys();
    pairs.emplace_back(a, b);
  }
}

CameraSceneData ReadCamera(JsonObject object) {
  CameraSceneData camera;
  object.Read("position", camera.position, kOffsetRange);
  object.Read("eulerAngles", camera.eulerAngles, kAngleRange);
  object.Read("fieldOfView", camera.fieldOfView);
  object.Read("homeScreenPos", camera.homeScreenPos, kOffsetRange);
  object.Read("homeScreenRot", camera.homeScreenRot, kAngleRange);
  if (camera.fieldOfView <= 0.0f || camera.fieldOfView >= 180.0f)
    object.Fail("fieldOfView", "must be in (0, 180) degrees");
  object.RejectUnknownKeys();
  return camera;
}

FloorSceneData ReadFloor(JsonObject object) {
  FloorSceneData floor;
  // Near the origin: far out, floats lose the precision the navigation mesh
  // and the physics need.
  object.Read("position", floor.position, Range(-10000, 10000));
  if (object.Optional("size")) floor.size = object.Vector2("size");
  // At least the size the floor has when the file says nothing, room for
  // the spawn areas and the crew around the fire-fighter; at most 128 x 128
  // navigation tiles of 16 units.
  if (!(floor.size.x >= 400.0f && floor.size.x <= 2048.0f && floor.size.y >= 400.0f && floor.size.y <= 2048.0f)) {
    object.Fail("size", "must be in 400..2048 on both axes (is " + FormatFloat(floor.size.x) + " x " +
                            FormatFloat(floor.size.y) + ")");
  }
  object.RejectUnknownKeys();
  return floor;
}

// The most items a pool may build at creation. Every item is a built object
// with its bodies and emitters, and each frame visits every object built; a
// civilian carries the fires of all its rings.
int LargestPool(const std::string& name) {
  if (name == "FiresObjectPool" || name == "BlackSkidMarkObjectPool") return 500;
  if (name == "WhiteFriendsObjectPool") return 50;
  return 100;
}

void ReadPools(JsonObject object, std::map<std::string, PoolSettings>& pools) {
  for (const std::string& name : FirefightingPoolNames()) {
    JsonObject pool = object.Object(name);
    PoolSettings settings;
    settings.m_size = pool.Int("m_size", Range(0, LargestPool(name)));
    settings.increaseAmountPool = pool.Int("increaseAmountPool", Range(1, 100));
    pool.RejectUnknownKeys();
    pools[name] = settings;
  }
  object.RejectUnknownKeys();
}

FireSceneData ReadFire(JsonObject object) {
  FireSceneData fire;
  object.Read("triggerRadius", fire.triggerRadius, Range(0.05, 10));
  fire.flame = ReadEmitter(object.Object("flame"));
  // The fire darkens both ends of a random-between-two-gradients colour.
  if (!fire.flame.gradientMin) object.Fail("flame", "needs gradientMin and gradientMax");
  fire.splash = ReadEmitter(object.Object("splash"));
  fire.smoke = ReadEmitter(object.Object("smoke"));
  object.RejectUnknownKeys();
  return fire;
}

std::vector<TierSceneData> ReadTiers(JsonObject& root) {
  std::vector<TierSceneData> tiers;
  for (JsonObject& tierObject : root.Objects("powerShoots", 1, 20)) {
    TierSceneData tier;
    tierObject.Read("isHavingFollower", tier.isHavingFollower);
    bool anyFollower = false;
    // Each stream has its own heads, bodies and emitters.
    for (JsonObject& streamObject : tierObject.Objects("AllPowerShooter", 1, 16)) {
      StreamSceneData stream;
      stream.shootPoint = streamObject.Vector3("shootPoint", kOffsetRange);
      stream.shootEndPoint = streamObject.Vector3("shootEndPoint", kOffsetRange);
      streamObject.Read("shouldHaveFollower", stream.shouldHaveFollower);
      anyFollower = anyFollower || stream.shouldHaveFollower;
      streamObject.RejectUnknownKeys();
      tier.streams.push_back(stream);
    }
    if (tier.isHavingFollower && !anyFollower) {
      tierObject.Fail("isHavingFollower", "needs at least one stream with shouldHaveFollower");
    }
    tierObject.RejectUnknownKeys();
    tiers.push_back(tier);
  }
  return tiers;
}

std::vector<PowerSceneData> ReadPowers(JsonObject& root) {
  std::vector<PowerSceneData> powers;
  for (JsonObject& powerObject : root.Objects("powers", 4, 16)) {
    PowerSceneData power;
    power.powerName = powerObject.String("powerName");
    powerObject.Read("image", power.image);
    powerObject.RejectUnknownKeys();
    powers.push_back(power);
  }
  return powers;
}

CivilianSceneData ReadCivilian(JsonObject object) {
  CivilianSceneData civilian;
  object.Read("bodyRadius", civilian.bodyRadius, kBodySizeRange);
  object.Read("bodyHeight", civilian.bodyHeight, kBodySizeRange);
  for (JsonObject& ringObject : object.Objects("rings", 1, 16)) {
    RingSceneData ring;
    ring.radius = ringObject.Float("radius", Range(0.1, 50));
    ring.fires = ringObject.Int("fires");
    ringObject.RequireRange("fires", ring.fires, 1, 32);
    ringObject.Read("crate", ring.crate);
    ringObject.RejectUnknownKeys();
    civilian.rings.push_back(ring);
  }
  // Each civilian is built with the fires of every ring.
  int ringFires = 0;
  for (const RingSceneData& ring : civilian.rings) ringFires += ring.fires;
  if (ringFires > kMostRingFires) {
    object.Fail("rings", "must hold at most " + std::to_string(kMostRingFires) + " fires in all (holds " +
                             std::to_string(ringFires) + ")");
  }
  object.RejectUnknownKeys();
  return civilian;
}

CrewSceneData ReadCrew(JsonObject object) {
  CrewSceneData crew;
  object.Read("triggerRadius", crew.triggerRadius, Range(0.1, 100));
  object.Read("bodyRadius", crew.bodyRadius, kBodySizeRange);
  object.Read("bodyHeight", crew.bodyHeight, kBodySizeRange);
  if (object.Optional("agent")) {
    JsonObject agent = object.Object("agent");
    agent.Read("speed", crew.agent.speed, Range(0.1, 100));
    agent.Read("acceleration", crew.agent.acceleration, Range(0.1, 1000));
    agent.Read("angularSpeed", crew.agent.angularSpeed, Range(1, 100000));
    agent.Read("radius", crew.agent.radius, Range(0.05, 10));
    agent.RejectUnknownKeys();
  }
  object.RejectUnknownKeys();
  return crew;
}

}  // namespace

const std::vector<std::string>& FirefightingPoolNames() {
  static const std::vector<std::string> names = {"FiresObjectPool",         "FireGroupObjectPool",
                                                 "BlackSkidMarkObjectPool", "WhiteFriendsObjectPool",
                                                 "EnemyObjectPool",         "FriendsObjectPool"};
  return names;
}

const std::vector<std::string>& FirefightingRequiredLayers() {
  static const std::vector<std::string> names = {"enemy2", "enemy", "player", "bullet", "crew"};
  return names;
}

FirefightingSceneData LoadFirefightingSceneData(const std::filesystem::path& file, const std::string& displayName) {
  const nlohmann::json document = ReadJsonFile(file, displayName);
  JsonObject root(document, displayName, "");
  FirefightingSceneData data;
  ReadLayers(root.Object("layers"), data.layers);
  data.director = ReadDirector(root.Object("AIManager"));
  data.player = ReadPlayer(root.Object("Player"));
  if (root.Optional("camera")) data.camera = ReadCamera(root.Object("camera"));
  if (root.Optional("floor")) data.floor = ReadFloor(root.Object("floor"));
  // The fire-fighter starts on the floor, the crew's navigation mesh.
  const Vec3 start = data.player.position;
  if (std::fabs(start.x - data.floor.position.x) > data.floor.size.x * 0.5f ||
      std::fabs(start.z - data.floor.position.z) > data.floor.size.y * 0.5f) {
    root.Fail("Player.position", "must lie on the floor (" + FormatFloat(data.floor.size.x) + " x " +
                                     FormatFloat(data.floor.size.y) + " around floor.position)");
  }
  ReadPools(root.Object("pools"), data.pools);
  if (root.Optional("joystick")) data.joystick = ReadJoystick(root.Object("joystick"));
  if (root.Optional("Formation")) {
    JsonObject crew = root.Object("Formation");
    data.Formation = ReadFormation(crew, kLargestFormationSide);
    // The crew grid grows in depth only: with no width or no spread a merge
    // would never find a free slot.
    if (data.Formation._unitWidth < 1) root.Fail("Formation._unitWidth", "must be at least 1 for the crew");
    if (!(data.Formation.Spread > 0.0f)) root.Fail("Formation.Spread", "must be greater than 0 for the crew");
  }
  if (root.Optional("Formation_Flame")) {
    data.Formation_Flame = ReadFormation(root.Object("Formation_Flame"), kLargestFormationSide);
  }
  // The fire-fighter's cells grow from this size over 52 passes and every
  // civilian placed tests the cells near the fire-fighter against all of
  // them: a solid 10 x 10 start gives about 250 000 cells.
  if (root.Optional("formationFriend")) data.formationFriend = ReadFormation(root.Object("formationFriend"), 10);
  if (root.Optional("ignoreLayerCollisions")) ReadLayerPairs(root, data.layers, data.ignoreLayerCollisions);
  if (root.Optional("navigation")) data.navigation = ReadNavigation(root.Object("navigation"));
  data.fire = ReadFire(root.Object("fire"));
  data.burnMark = ReadEmitter(root.Object("burnMark"));
  root.Read("waterHeadRadius", data.waterHeadRadius, Range(0.01, 10));
  data.waterHead = ReadEmitter(root.Object("waterHead"));
  data.powerShoots = ReadTiers(root);
  data.powers = ReadPowers(root);
  root.Read("panelButtons", data.panelButtons);
  root.RequireRange("panelButtons", data.panelButtons, 1, static_cast<int>(data.powers.size()));
  data.civilian = ReadCivilian(root.Object("civilian"));
  if (root.Optional("crew")) data.crew = ReadCrew(root.Object("crew"));
  root.RejectUnknownKeys();
  return data;
}

}  // namespace fc
