/*
 * Turns the JSON of the fire-fighting scene into a FirefightingSceneData and stops at the first
 * value that breaks a rule. Each section has its own ReadFields overload, which holds the limits
 * for its fields, and the overload for the whole scene at the end calls for the sections in order.
 * Rules that span two sections, such as the start position and the floor, sit in helpers that run
 * once both sides have been read. The order of the calls there therefore matters: layers come
 * before the layer pairs, the player and the floor before the start check, and the powers before
 * the number of panel buttons.
 */
#include "app/data/firefighting_scene_data.h"

#include <cmath>
#include <set>

#include "app/data/json_reader.h"
#include "app/data/settings_readers.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"

namespace fc {

namespace {

// Places in the world, offsets on a character, sizes of bodies and angles.
constexpr NumberRange kPlaceRange = Range(-10000, 10000);
// Also bounds the camera's position and its title pose, which are held to 100 units a side and not
// to the wider range for places.
constexpr NumberRange kOffsetRange = Range(-100, 100);
constexpr NumberRange kBodySizeRange = Range(0.05, 20);
constexpr NumberRange kAngleRange = Range(-720, 720);
// Limits the sum over all rings of a civilian. The limits on a single ring are no substitute: 16
// rings of 32 fires would pass them with 512 fires.
constexpr int kMostRingFires = 64;
// The fire-fighter's cells grow from this size over 52 passes and every
// civilian placed tests the cells near the fire-fighter against all of
// them: a solid 10 x 10 start gives about 250 000 cells.
constexpr int kLargestCellGridSide = 10;

// Takes the keys of the section as layer names, so there is no fixed list of fields and no check
// for unknown keys. It fills the map that ReadLayerPairs later looks names up in.
void ReadLayers(JsonObject object, std::map<std::string, int>& layers) {
  std::set<int> numbers;
  for (const std::string& name : object.Keys()) {
    const int number = object.Int(name, Range(0, LayerTable::kLayerCount - 1));
    // Number 0 is reserved for the name "Default"; another layer that asks for it is refused here.
    if (number == 0 && name != "Default") object.Fail(name, "layer 0 is \"Default\"");
    // The insert reports whether the number was new. With "crew": 9 and "enemy": 9, the keys
    // arrive sorted, so "crew" takes 9 and the error names "enemy".
    if (!numbers.insert(number).second) object.Fail(name, "layer " + std::to_string(number) + " is named twice");
    layers[name] = number;
  }
  // Runs after the loop, since a required layer can stand anywhere among the keys. Extra layers
  // beyond the required ones are accepted.
  for (const std::string& name : FirefightingRequiredLayers()) {
    if (layers.count(name) == 0) object.Fail(name, "is required");
  }
}

// Needs the finished layer map, because both names of a pair are checked against it. The pairs
// keep the order of the file, and an empty list is fine.
void ReadLayerPairs(JsonObject& root, const std::map<std::string, int>& layers,
                    std::vector<std::pair<std::string, std::string>>& pairs) {
  for (JsonObject& pair : root.Objects("ignoreLayerCollisions", 0, 1024)) {
    const std::string a = pair.String("a");
    const std::string b = pair.String("b");
    if (layers.count(a) == 0) pair.Fail("a", "names no layer of \"layers\"");
    if (layers.count(b) == 0) pair.Fail("b", "names no layer of \"layers\"");
    // Each pair has a reader of its own with its own list of read keys, so a misspelt key inside
    // it has to be caught here; a check on the root looks only at the root's keys.
    pair.RejectUnknownKeys();
    pairs.emplace_back(a, b);
  }
}

// The most items a pool may build at creation. Every item is a built object
// with its bodies and emitters, and each frame visits every object built; a
// civilian carries the fires of all its rings.
int LargestPool(const std::string& name) {
  // These caps bound only the size at creation, as the upper end of the range for m_size in
  // ReadPools.
  if (name == "FiresObjectPool" || name == "BlackSkidMarkObjectPool") return 500;
  if (name == "WhiteFriendsObjectPool") return 50;
  return 100;
}

// Walks the fixed list of pool names and not the keys of the file. A pool missing from the file
// therefore fails by name, and one the list does not know is caught by the last check.
void ReadPools(JsonObject object, std::map<std::string, PoolSettings>& pools) {
  for (const std::string& name : FirefightingPoolNames()) {
    JsonObject pool = object.Object(name);
    // The lookup creates the entry, so once this function returns the map has settings for each
    // name in the list.
    PoolSettings& settings = pools[name];
    // A pool may start with no items at all, while the amount it grows by must be at least 1.
    pool.Require("m_size", settings.m_size, Range(0, LargestPool(name)));
    pool.Require("increaseAmountPool", settings.increaseAmountPool, Range(1, 100));
    pool.RejectUnknownKeys();
  }
  object.RejectUnknownKeys();
}

// The fire-fighter starts on the floor, the crew's navigation mesh.
void RequireStartOnFloor(JsonObject& root, const FirefightingSceneData& data) {
  // The size is the full extent, so half of it is allowed to each side, and the y of the size runs
  // along the world's z. A 400 x 400 floor at the origin accepts x from -200 to 200 with both ends
  // included; 200.5 fails. Height is not compared.
  const Vec3 start = data.player.position;
  if (std::fabs(start.x - data.floor.position.x) > data.floor.size.x * 0.5f ||
      std::fabs(start.z - data.floor.position.z) > data.floor.size.y * 0.5f) {
    root.Fail("Player.position", "must lie on the floor (" + FormatFloat(data.floor.size.x) + " x " +
                                     FormatFloat(data.floor.size.y) + " around floor.position)");
  }
}

// The crew grid grows in depth only: with no width or no spread a merge
// would never find a free slot.
void RequireCrewGrid(JsonObject& root, const BoxFormationSettings& crew) {
  if (crew._unitWidth < 1) root.Fail("Formation._unitWidth", "must be at least 1 for the crew");
  // Written as a negated comparison so that a NaN would fail as well; Spread <= 0 would let it
  // through.
  if (!(crew.Spread > 0.0f)) root.Fail("Formation.Spread", "must be greater than 0 for the crew");
}

// Applies to formationFriend alone; the crew and flame formations are not held to this side
// length. Both sides are checked, since the number of cells grows with their product.
void RequireCellGridSide(JsonObject& root, const BoxFormationSettings& cells) {
  const std::pair<const char*, int> sides[] = {{"_unitWidth", cells._unitWidth}, {"_unitDepth", cells._unitDepth}};
  for (const auto& [key, side] : sides) {
    if (side > kLargestCellGridSide) {
      root.Fail(std::string("formationFriend.") + key,
                "must be in 0.." + std::to_string(kLargestCellGridSide) + " (is " + std::to_string(side) + ")");
    }
  }
}

}  // namespace

// Read leaves the default of the field in place when the key is absent, while Require fails. The
// position of the director is optional, but its spawn offsets, materials and burn mark offsets
// have to be given.
void ReadFields(JsonObject& object, DirectorSceneData& director) {
  object.Read("position", director.position, kPlaceRange);
  // The fire spawn area around the director.
  object.Require("widthOffset", director.widthOffset, Range(-1000, 1000));
  object.Require("heightOffsetTop", director.heightOffsetTop, Range(-1000, 1000));
  object.Require("heightOffsetdown", director.heightOffsetdown, Range(-1000, 1000));
  // Objects fails on a missing key, so the presence test comes first. Without "Units" the list
  // stays empty.
  if (object.Optional("Units")) {
    for (JsonObject& unit : object.Objects("Units", 0, 1000)) {
      director.Units.push_back(unit.Vector3("position", kPlaceRange));
      // Has to follow the read of "position", which marks that key as known; called earlier, it
      // would reject the position itself.
      unit.RejectUnknownKeys();
    }
  }
  object.Require("whiteMat", director.whiteMat);
  object.Require("floorMats", director.floorMats, Entries(1, 64));
  // This call takes neither a range nor a count, unlike Vector3List, so the limits on both are
  // tested by hand below.
  director.skidMarkPositions = object.Vector2List("skidMarkPositions");
  // Every burn mark is placed at one of these offsets.
  if (director.skidMarkPositions.empty()) object.Fail("skidMarkPositions", "must hold at least 1 entry");
  if (director.skidMarkPositions.size() > 256) object.Fail("skidMarkPositions", "must hold at most 256 entries");
  for (size_t i = 0; i < director.skidMarkPositions.size(); ++i) {
    const Vec2 offset = director.skidMarkPositions[i];
    if (std::fabs(offset.x) > 100.0f || std::fabs(offset.y) > 100.0f) {
      // Thrown directly so that the path names the entry at fault: a third offset of [120, 0] is
      // reported at skidMarkPositions[2].
      throw DataError(object.file(), object.FieldPath("skidMarkPositions") + "[" + std::to_string(i) + "]",
                      "must be in -100..100 on both axes");
    }
  }
}

void ReadFields(JsonObject& object, BackgroundMaterialObject& look) {
  object.Require("bgMaterial", look.bgMaterial);
  object.Require("bgColor", look.bgColor);
}

void ReadFields(JsonObject& object, PlayerSceneData& player) {
  // Whether the position lies on the floor is checked with the floor.
  object.Read("position", player.position, kPlaceRange);
  object.Read("turnSpeed", player.turnSpeed, Range(0, 1000));
  // Units per second; one physics step then moves at most a unit.
  object.Read("maxMoveSpeed", player.maxMoveSpeed, Range(0.1, 50));
  object.Read("nearFireRadius", player.nearFireRadius, Range(0.1, 100));
  object.Read("bodyRadius", player.bodyRadius, kBodySizeRange);
  object.Read("bodyHeight", player.bodyHeight, kBodySizeRange);
  object.Read("rigidbody", player.rigidbody);
  object.Read("animator", player.animator);
  object.Read("backHose", player.backHose, kOffsetRange);
  object.Read("frontHose", player.frontHose, kOffsetRange);
  object.Read("gunPoint", player.gunPoint, kOffsetRange);
  object.Read("shootPoint", player.shootPoint, kOffsetRange);
  object.Read("shootMidPoint", player.shootMidPoint, kOffsetRange);
  object.Read("shootEndPoint", player.shootEndPoint, kOffsetRange);
  object.Read("followObject", player.followObject, kOffsetRange);
  object.Read("aim", player.aim);
}

// The target inherits from two settings structs, so one JSON object fills both the stick and the
// input reader.
void ReadFields(JsonObject& object, JoystickSceneData& joystick) {
  object.Read("radius", joystick.radius, Range(1, 10000));
  object.Read("MoveAxisDeadZone", joystick.MoveAxisDeadZone);
  // Tested by hand because the upper end is excluded: 0.99 passes and 1 fails. The default is
  // tested too when the file leaves the field out.
  if (joystick.MoveAxisDeadZone < 0.0f || joystick.MoveAxisDeadZone >= 1.0f) {
    object.Fail("MoveAxisDeadZone", "must be in 0..1 (1 excluded)");
  }
}

void ReadFields(JsonObject& object, CameraSceneData& camera) {
  object.Read("position", camera.position, kOffsetRange);
  object.Read("eulerAngles", camera.eulerAngles, kAngleRange);
  object.Read("fieldOfView", camera.fieldOfView);
  object.Read("homeScreenPos", camera.homeScreenPos, kOffsetRange);
  object.Read("homeScreenRot", camera.homeScreenRot, kAngleRange);
  if (camera.fieldOfView <= 0.0f || camera.fieldOfView >= 180.0f)
    object.Fail("fieldOfView", "must be in (0, 180) degrees");
}

void ReadFields(JsonObject& object, FloorSceneData& floor) {
  // Near the origin: far out, floats lose the precision the navigation mesh
  // and the physics need.
  object.Read("position", floor.position, Range(-10000, 10000));
  object.Read("size", floor.size);
  // At least the size the floor has when the file says nothing, room for
  // the spawn areas and the crew around the fire-fighter; at most 128 x 128
  // navigation tiles of 16 units.
  if (!(floor.size.x >= 400.0f && floor.size.x <= 2048.0f && floor.size.y >= 400.0f && floor.size.y <= 2048.0f)) {
    // Both limits are included, so the default floor of 400 x 400 passes when the file has no
    // size.
    object.Fail("size", "must be in 400..2048 on both axes (is " + FormatFloat(floor.size.x) + " x " +
                            FormatFloat(floor.size.y) + ")");
  }
}

void ReadFields(JsonObject& object, FireSettings& fire) {
  object.Read("triggerRadius", fire.triggerRadius, Range(0.05, 10));
  object.Require("flame", fire.flame);
  // The fire darkens both ends of a random-between-two-gradients colour.
  if (!fire.flame.gradientMin) object.Fail("flame", "needs gradientMin and gradientMax");
  object.Require("splash", fire.splash);
  object.Require("smoke", fire.smoke);
}

void ReadFields(JsonObject& object, StreamSceneData& stream) {
  object.Require("shootPoint", stream.shootPoint, kOffsetRange);
  object.Require("shootEndPoint", stream.shootEndPoint, kOffsetRange);
  object.Read("shouldHaveFollower", stream.shouldHaveFollower);
}

// The flag is checked in one direction only: a tier that claims a follower needs a stream with
// one, but a stream may have one while the tier's flag is off.
void ReadFields(JsonObject& object, TierSceneData& tier) {
  object.Read("isHavingFollower", tier.isHavingFollower);
  // Each stream has its own heads, bodies and emitters.
  object.Require("AllPowerShooter", tier.streams, Entries(1, 16));
  bool anyFollower = false;
  for (const StreamSceneData& stream : tier.streams) anyFollower = anyFollower || stream.shouldHaveFollower;
  if (tier.isHavingFollower && !anyFollower) {
    object.Fail("isHavingFollower", "needs at least one stream with shouldHaveFollower");
  }
}

void ReadFields(JsonObject& object, PowerSceneData& power) {
  object.Require("powerName", power.powerName);
  object.Read("image", power.image);
}

void ReadFields(JsonObject& object, CivilianRing& ring) {
  object.Require("radius", ring.radius, Range(0.1, 50));
  object.Require("fires", ring.fires, Range(1, 32));
  object.Read("crate", ring.crate);
}

void ReadFields(JsonObject& object, CivilianSettings& civilian) {
  object.Read("bodyRadius", civilian.bodyRadius, kBodySizeRange);
  object.Read("bodyHeight", civilian.bodyHeight, kBodySizeRange);
  object.Require("rings", civilian.rings, Entries(1, 16));
  // Each civilian is built with the fires of every ring.
  int ringFires = 0;
  // Two rings of 32 fires reach the limit of 64 and pass; a third ring of even one fire fails. The
  // sum cannot overflow, as the limits above keep it at 512 or less.
  for (const CivilianRing& ring : civilian.rings) ringFires += ring.fires;
  if (ringFires > kMostRingFires) {
    object.Fail("rings", "must hold at most " + std::to_string(kMostRingFires) + " fires in all (holds " +
                             std::to_string(ringFires) + ")");
  }
}

void ReadFields(JsonObject& object, CrewMemberSettings& crew) {
  object.Read("triggerRadius", crew.triggerRadius, Range(0.1, 100));
  object.Read("bodyRadius", crew.bodyRadius, kBodySizeRange);
  object.Read("bodyHeight", crew.bodyHeight, kBodySizeRange);
  object.Read("agent", crew.agent);
}

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. ReadPools takes its required keys from here, so a name added here must also be added to
// the file.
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

void ReadFields(JsonObject& root, FirefightingSceneData& data) {
  ReadLayers(root.Object("layers"), data.layers);
  root.Require("AIManager", data.director);
  root.Require("Player", data.player);
  root.Read("camera", data.camera);
  root.Read("floor", data.floor);
  // Runs even when the file has no floor section, in which case the start is tested against the
  // default floor.
  RequireStartOnFloor(root, data);
  ReadPools(root.Object("pools"), data.pools);
  root.Read("joystick", data.joystick);
  root.Read("Formation", data.Formation);
  RequireCrewGrid(root, data.Formation);
  root.Read("Formation_Flame", data.Formation_Flame);
  root.Read("formationFriend", data.formationFriend);
  // Checks the values as they stand after the read, defaults included.
  RequireCellGridSide(root, data.formationFriend);
  if (root.Optional("ignoreLayerCollisions")) ReadLayerPairs(root, data.layers, data.ignoreLayerCollisions);
  root.Read("navigation", data.navigation);
  root.Require("fire", data.fire);
  root.Require("burnMark", data.burnMark);
  root.Read("waterHeadRadius", data.waterHeadRadius, Range(0.01, 10));
  root.Require("waterHead", data.waterHead);
  root.Require("powerShoots", data.powerShoots, Entries(1, 20));
  root.Require("powers", data.powers, Entries(4, 16));
  // The upper limit is the number of powers just read, so this line must stay below that one. With
  // 5 powers the panel may have 1 to 5 buttons. The default of 3 always fits, since at least 4
  // powers are required.
  root.Read("panelButtons", data.panelButtons, Range(1, static_cast<double>(data.powers.size())));
  root.Require("civilian", data.civilian);
  root.Read("crew", data.crew);
  root.Require("hud", data.hud);
}

FirefightingSceneData LoadFirefightingSceneData(const std::filesystem::path& file, const std::string& displayName) {
  return ReadSettingsFile<FirefightingSceneData>(file, displayName);
}

}  // namespace fc
