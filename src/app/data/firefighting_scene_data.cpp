#include "app/data/firefighting_scene_data.h"

#include <set>

#include "app/data/json_reader.h"
#include "platform/core/layers.h"

namespace fc {

namespace {

Material ReadMaterial(JsonObject object) {
  Material material;
  material.name = object.String("name");
  object.Read("color", material.color);
  object.Read("texture", material.texture);
  object.Read("tiling", material.tiling);
  object.RequirePositive("tiling", material.tiling);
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
  object.Read("position", director.position);
  director.widthOffset = object.Float("widthOffset");
  director.heightOffsetTop = object.Float("heightOffsetTop");
  director.heightOffsetdown = object.Float("heightOffsetdown");
  if (object.Optional("Units")) {
    for (JsonObject& unit : object.Objects("Units")) {
      director.Units.push_back(unit.Vector3("position"));
      unit.RejectUnknownKeys();
    }
  }
  director.whiteMat = ReadMaterial(object.Object("whiteMat"));
  for (JsonObject& look : object.Objects("floorMats", 1)) {
    BackgroundMaterialObject floorLook;
    floorLook.bgMaterial = ReadMaterial(look.Object("bgMaterial"));
    floorLook.bgColor = look.Color("bgColor");
    look.RejectUnknownKeys();
    director.floorMats.push_back(floorLook);
  }
  director.skidMarkPositions = object.Vector2List("skidMarkPositions");
  // Every burn mark is placed at one of these offsets.
  if (director.skidMarkPositions.empty()) object.Fail("skidMarkPositions", "must hold at least 1 entry");
  object.RejectUnknownKeys();
  return director;
}

RigidbodySceneData ReadRigidbody(JsonObject object) {
  RigidbodySceneData body;
  object.Read("mass", body.mass);
  object.RequirePositive("mass", body.mass);
  object.Read("drag", body.drag);
  object.RequireAtLeast("drag", body.drag, 0.0f);
  object.Read("angularDrag", body.angularDrag);
  object.RequireAtLeast("angularDrag", body.angularDrag, 0.0f);
  object.Read("useGravity", body.useGravity);
  object.Read("isKinematic", body.isKinematic);
  object.Read("freezeRotation", body.freezeRotation);
  object.Read("freezePositionY", body.freezePositionY);
  object.RejectUnknownKeys();
  return body;
}

AimSceneData ReadAim(JsonObject object) {
  AimSceneData aim;
  object.Read("turnRate", aim.turnRate);
  object.RequirePositive("turnRate", aim.turnRate);
  object.Read("maxAngle", aim.maxAngle);
  object.RequireAtLeast("maxAngle", aim.maxAngle, 0.0f);
  object.RejectUnknownKeys();
  return aim;
}

PlayerSceneData ReadPlayer(JsonObject object) {
  PlayerSceneData player;
  object.Read("position", player.position);
  object.Read("turnSpeed", player.turnSpeed);
  object.Read("maxMoveSpeed", player.maxMoveSpeed);
  object.Read("nearFireRadius", player.nearFireRadius);
  object.RequirePositive("nearFireRadius", player.nearFireRadius);
  object.Read("bodyRadius", player.bodyRadius);
  object.RequirePositive("bodyRadius", player.bodyRadius);
  object.Read("bodyHeight", player.bodyHeight);
  object.RequirePositive("bodyHeight", player.bodyHeight);
  if (object.Optional("rigidbody")) player.rigidbody = ReadRigidbody(object.Object("rigidbody"));
  object.Read("animator", player.animator);
  object.Read("backHose", player.backHose);
  object.Read("frontHose", player.frontHose);
  object.Read("gunPoint", player.gunPoint);
  object.Read("shootPoint", player.shootPoint);
  object.Read("shootMidPoint", player.shootMidPoint);
  object.Read("shootEndPoint", player.shootEndPoint);
  object.Read("followObject", player.followObject);
  if (object.Optional("aim")) player.aim = ReadAim(object.Object("aim"));
  object.RejectUnknownKeys();
  return player;
}

FormationSceneData ReadFormation(JsonObject object) {
  FormationSceneData formation;
  object.Read("_noise", formation._noise);
  object.Read("Spread", formation.Spread);
  object.Read("_hollow", formation._hollow);
  object.Read("_nthOffset", formation._nthOffset);
  object.Read("_unitWidth", formation._unitWidth);
  object.RequireAtLeast("_unitWidth", formation._unitWidth, 0);
  object.Read("_unitDepth", formation._unitDepth);
  object.RequireAtLeast("_unitDepth", formation._unitDepth, 0);
  object.RejectUnknownKeys();
  return formation;
}

JoystickSceneData ReadJoystick(JsonObject object) {
  JoystickSceneData joystick;
  object.Read("radius", joystick.radius);
  object.RequirePositive("radius", joystick.radius);
  object.Read("MoveAxisDeadZone", joystick.MoveAxisDeadZone);
  if (joystick.MoveAxisDeadZone < 0.0f || joystick.MoveAxisDeadZone >= 1.0f) {
    object.Fail("MoveAxisDeadZone", "must be in 0..1 (1 excluded)");
  }
  object.RejectUnknownKeys();
  return joystick;
}

NavigationSceneData ReadNavigation(JsonObject object) {
  NavigationSceneData navigation;
  object.Read("agentRadius", navigation.agentRadius);
  object.RequirePositive("agentRadius", navigation.agentRadius);
  object.Read("agentHeight", navigation.agentHeight);
  object.RequirePositive("agentHeight", navigation.agentHeight);
  object.Read("agentMaxClimb", navigation.agentMaxClimb);
  object.RequireAtLeast("agentMaxClimb", navigation.agentMaxClimb, 0.0f);
  object.RejectUnknownKeys();
  return navigation;
}

void ReadLayerPairs(JsonObject& root, const std::map<std::string, int>& layers,
                    std::vector<std::pair<std::string, std::string>>& pairs) {
  for (JsonObject& pair : root.Objects("ignoreLayerCollisions")) {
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
  object.Read("position", camera.position);
  object.Read("eulerAngles", camera.eulerAngles);
  object.Read("fieldOfView", camera.fieldOfView);
  object.Read("homeScreenPos", camera.homeScreenPos);
  object.Read("homeScreenRot", camera.homeScreenRot);
  if (camera.fieldOfView <= 0.0f || camera.fieldOfView >= 180.0f)
    object.Fail("fieldOfView", "must be in (0, 180) degrees");
  object.RejectUnknownKeys();
  return camera;
}

FloorSceneData ReadFloor(JsonObject object) {
  FloorSceneData floor;
  object.Read("position", floor.position);
  if (object.Optional("size")) floor.size = object.Vector2("size");
  if (floor.size.x <= 0.0f || floor.size.y <= 0.0f) object.Fail("size", "must be greater than 0 on both axes");
  object.RejectUnknownKeys();
  return floor;
}

void ReadPools(JsonObject object, std::map<std::string, PoolSettings>& pools) {
  for (const std::string& name : FirefightingPoolNames()) {
    JsonObject pool = object.Object(name);
    PoolSettings settings;
    settings.m_size = pool.Int("m_size");
    pool.RequireAtLeast("m_size", settings.m_size, 0);
    settings.increaseAmountPool = pool.Int("increaseAmountPool");
    pool.RequireAtLeast("increaseAmountPool", settings.increaseAmountPool, 1);
    pool.RejectUnknownKeys();
    pools[name] = settings;
  }
  object.RejectUnknownKeys();
}

FireSceneData ReadFire(JsonObject object) {
  FireSceneData fire;
  object.Read("triggerRadius", fire.triggerRadius);
  object.RequirePositive("triggerRadius", fire.triggerRadius);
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
  for (JsonObject& tierObject : root.Objects("powerShoots", 1)) {
    TierSceneData tier;
    tierObject.Read("isHavingFollower", tier.isHavingFollower);
    bool anyFollower = false;
    for (JsonObject& streamObject : tierObject.Objects("AllPowerShooter", 1)) {
      StreamSceneData stream;
      stream.shootPoint = streamObject.Vector3("shootPoint");
      stream.shootEndPoint = streamObject.Vector3("shootEndPoint");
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
  for (JsonObject& powerObject : root.Objects("powers", 4)) {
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
  object.Read("bodyRadius", civilian.bodyRadius);
  object.RequirePositive("bodyRadius", civilian.bodyRadius);
  object.Read("bodyHeight", civilian.bodyHeight);
  object.RequirePositive("bodyHeight", civilian.bodyHeight);
  for (JsonObject& ringObject : object.Objects("rings", 1)) {
    RingSceneData ring;
    ring.radius = ringObject.Float("radius");
    ringObject.RequirePositive("radius", ring.radius);
    ring.fires = ringObject.Int("fires");
    ringObject.RequireRange("fires", ring.fires, 1, 32);
    ringObject.Read("crate", ring.crate);
    ringObject.RejectUnknownKeys();
    civilian.rings.push_back(ring);
  }
  object.RejectUnknownKeys();
  return civilian;
}

CrewSceneData ReadCrew(JsonObject object) {
  CrewSceneData crew;
  object.Read("triggerRadius", crew.triggerRadius);
  object.RequirePositive("triggerRadius", crew.triggerRadius);
  object.Read("bodyRadius", crew.bodyRadius);
  object.RequirePositive("bodyRadius", crew.bodyRadius);
  object.Read("bodyHeight", crew.bodyHeight);
  object.RequirePositive("bodyHeight", crew.bodyHeight);
  if (object.Optional("agent")) {
    JsonObject agent = object.Object("agent");
    agent.Read("speed", crew.agent.speed);
    agent.RequirePositive("speed", crew.agent.speed);
    agent.Read("acceleration", crew.agent.acceleration);
    agent.RequirePositive("acceleration", crew.agent.acceleration);
    agent.Read("angularSpeed", crew.agent.angularSpeed);
    agent.RequirePositive("angularSpeed", crew.agent.angularSpeed);
    agent.Read("radius", crew.agent.radius);
    agent.RequirePositive("radius", crew.agent.radius);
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
  ReadPools(root.Object("pools"), data.pools);
  if (root.Optional("joystick")) data.joystick = ReadJoystick(root.Object("joystick"));
  if (root.Optional("Formation")) {
    JsonObject crew = root.Object("Formation");
    data.Formation = ReadFormation(crew);
    // The crew grid grows in depth only: with no width or no spread a merge
    // would never find a free slot.
    if (data.Formation._unitWidth < 1) root.Fail("Formation._unitWidth", "must be at least 1 for the crew");
    if (!(data.Formation.Spread > 0.0f)) root.Fail("Formation.Spread", "must be greater than 0 for the crew");
  }
  if (root.Optional("Formation_Flame")) data.Formation_Flame = ReadFormation(root.Object("Formation_Flame"));
  if (root.Optional("formationFriend")) data.formationFriend = ReadFormation(root.Object("formationFriend"));
  if (root.Optional("ignoreLayerCollisions")) ReadLayerPairs(root, data.layers, data.ignoreLayerCollisions);
  if (root.Optional("navigation")) data.navigation = ReadNavigation(root.Object("navigation"));
  data.fire = ReadFire(root.Object("fire"));
  data.burnMark = ReadEmitter(root.Object("burnMark"));
  root.Read("waterHeadRadius", data.waterHeadRadius);
  root.RequirePositive("waterHeadRadius", data.waterHeadRadius);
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
