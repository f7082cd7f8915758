// The vacuum scene file read into the settings of the components the scene
// builds: every value given lands in its component, every optional value
// left out starts from the component's own default, and each mistake is one
// line naming the file, the field and the rule. The hose, the nozzle with
// its streaks and the wire read the same way.

#include "app/data/vacuum_scene_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/data/asset_copy.h"
#include "app/data/data_error.h"
#include "app/vacuum_session.h"
#include "platform/input/floating_joystick.h"
#include "platform/physics/cloth.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_filter.h"
#include "vacuum/camera_follow.h"
#include "vacuum/dust_manager.h"
#include "vacuum/floor_spawner.h"
#include "vacuum/ghost.h"
#include "vacuum/ghost_spawner.h"
#include "vacuum/player_controller.h"
#include "vacuum/suck_line.h"
#include "vacuum/touch_controls.h"
#include "vacuum/vacuum.h"
#include "vacuum/vacuum_head.h"
#include "vacuum/vacuum_wire.h"

namespace fc {
namespace {

using nlohmann::json;

// The path inside the asset folder, used to edit and open the file. The loader is also handed the
// short name "vacuum.json", and that is the name its messages begin with.
constexpr const char* kScene = "scenes/vacuum.json";

// One value of the built scene, read back as a number.
using Probe = std::function<double(VacuumSession&)>;

// These helpers go through the running session to the live component, not to the parsed data, so a
// value the loader reads but the scene fails to pass on is noticed too.
const PlayerController& Player(VacuumSession& s) { return *s.objects().player; }
// The body sits on the player's own game object. Its mass and drag are given under "player" in the
// file but land in this separate component.
const Rigidbody& PlayerBody(VacuumSession& s) { return *s.objects().player->gameObject().GetComponent<Rigidbody>(); }
const CameraFollow& Follow(VacuumSession& s) { return *s.objects().cameraFollow; }
const FloorSpawner& Floor(VacuumSession& s) { return *s.objects().floor; }
const Vacuum& Hose(VacuumSession& s) { return *s.objects().vacuum; }
const VacuumHead& Nozzle(VacuumSession& s) { return *s.objects().nozzle; }
const VacuumWire& Wire(VacuumSession& s) { return *s.objects().wire; }
// A streak waiting in the nozzle's pool (built when the nozzle starts).
const SuckLine& Streak(VacuumSession& s) { return *s.objects().nozzle->pool->available.front(); }
// The position relative to the parent, which is how the file gives the nozzle's parts and the
// plug. The wire's socket and the ghost spawner are read by world position instead.
Vec3 LocalPosition(const GameObject* object) { return object->transform().localPosition(); }
const GhostSpawner& Spawner(VacuumSession& s) { return *s.objects().ghostSpawner; }
const DustManager& Dust(VacuumSession& s) { return *s.objects().dust; }
// A ghost made from the spawner's template (made on first use, kept).
const Ghost& SpawnedGhost(VacuumSession& s) {
  GhostSpawner& spawner = *s.objects().ghostSpawner;
  // Several probes ask for a ghost in turn. The first call spawns one if none is alive, and later
  // calls find that one in the list, so the number of probes does not drive up the number of
  // ghosts.
  const std::vector<Ghost*> live = spawner.LiveGhosts();
  return live.empty() ? *spawner.SpawnGhost() : *live.front();
}

// One edit to the scene file paired with the place where its value must turn up once the session
// is built.
struct Landing {
  // A JSON pointer, in which a number selects an array element: "/floor/materialColor/0" is the
  // first colour component, read back as r, and "/nozzle/mouth/2" is the third coordinate, read
  // back as z.
  const char* pointer;
  json value;  // differs from the shipped value and from the default
  // The lambdas return float or int members as they are, and the std::function type converts them
  // to double, so one table can hold both kinds.
  Probe built;
};

// The rows are all applied to one file before it is loaded, so they must be valid together as well
// as singly. The mouth's z of 0.3 and the hose connection's z of -0.2, for example, keep those
// points more than the required 0.01 apart, and the socket moved to x 1.5 must still lie on a
// wall. Neighbouring fields get different values, such as 2.5 for w1 and 1.5 for w2, so that
// swapping them in the loader shows up.
const Landing kLandings[] = {
    {"/player/moveSpeed", 4.5, [](VacuumSession& s) { return Player(s).moveSpeed; }},
    {"/player/smoothMoveTime", 0.3, [](VacuumSession& s) { return Player(s).smoothMoveTime; }},
    {"/player/turnSpeed", 3.5, [](VacuumSession& s) { return Player(s).turnSpeed; }},
    {"/player/collisionForce", 7.5, [](VacuumSession& s) { return Player(s).collisionForce; }},
    {"/player/dashDuration", 0.5, [](VacuumSession& s) { return Player(s).dashDuration; }},
    {"/player/dashSpeed", 9.5, [](VacuumSession& s) { return Player(s).dashSpeed; }},
    {"/player/dashCooldown", 1.25, [](VacuumSession& s) { return Player(s).dashCooldown; }},
    {"/player/capeForce", 6.5, [](VacuumSession& s) { return Player(s).capeForce; }},
    {"/player/capeVerticalForce", 3.5, [](VacuumSession& s) { return Player(s).capeVerticalForce; }},
    {"/player/mass", 2.5, [](VacuumSession& s) { return PlayerBody(s).mass; }},
    {"/player/drag", 0.5, [](VacuumSession& s) { return PlayerBody(s).drag; }},
    {"/player/cape/cloth/rows", 12, [](VacuumSession& s) { return s.objects().cape->settings.rows; }},
    {"/camera/height", 14.5, [](VacuumSession& s) { return Follow(s).height; }},
    {"/camera/smoothTime", 0.5, [](VacuumSession& s) { return Follow(s).smoothTime; }},
    {"/touch/joystickRadius", 150,
     [](VacuumSession& s) { return s.scene().system<TouchControls>()->joystick->radius; }},
    {"/floor/plankWidth", 1.5, [](VacuumSession& s) { return Floor(s).plankWidth; }},
    {"/floor/seed", 99, [](VacuumSession& s) { return Floor(s).seed; }},
    {"/floor/noise", 0.25, [](VacuumSession& s) { return Floor(s).noise; }},
    {"/floor/materialColor/0", 0.5, [](VacuumSession& s) { return Floor(s).material.color.r; }},
    {"/props/0/mass", 3.5, [](VacuumSession& s) { return s.objects().props[0]->mass; }},
    {"/hose/hoseThickness", 0.08, [](VacuumSession& s) { return Hose(s).hoseThickness; }},
    {"/hose/w1", 2.5, [](VacuumSession& s) { return Hose(s).w1; }},
    {"/hose/w2", 1.5, [](VacuumSession& s) { return Hose(s).w2; }},
    {"/hose/color/0", 0.4, [](VacuumSession& s) { return s.objects().hoseMeshFilter->material.color.r; }},
    {"/nozzle/position/0", 0.35, [](VacuumSession& s) { return Nozzle(s).normalModeLocalPos.x; }},
    {"/nozzle/ghostPosition/1", 0.1, [](VacuumSession& s) { return LocalPosition(s.objects().ghostModeHandle).y; }},
    {"/nozzle/mouth/2", 0.3, [](VacuumSession& s) { return LocalPosition(s.objects().mouth).z; }},
    {"/nozzle/hoseConnection/2", -0.2, [](VacuumSession& s) { return LocalPosition(s.objects().hoseConnection).z; }},
    {"/nozzle/collisionForce", 7.5, [](VacuumSession& s) { return Nozzle(s).collisionForce; }},
    {"/nozzle/ghostEatDst", 2.5, [](VacuumSession& s) { return Nozzle(s).ghostEatDst; }},
    {"/nozzle/ghostEatAngle", 75, [](VacuumSession& s) { return Nozzle(s).ghostEatAngle; }},
    {"/nozzle/suckObjectForce", 0.35, [](VacuumSession& s) { return Nozzle(s).suckObjectForce; }},
    {"/nozzle/maxTimeBetweenLines", 0.15, [](VacuumSession& s) { return Nozzle(s).maxTimeBetweenLines; }},
    {"/nozzle/streak/speed", 6.5, [](VacuumSession& s) { return Streak(s).speed; }},
    {"/nozzle/streak/width", 0.07, [](VacuumSession& s) { return Streak(s).lineRenderer->width; }},
    {"/wire/iterations", 7, [](VacuumSession& s) { return Wire(s).iterations; }},
    {"/wire/gravity", 12.5, [](VacuumSession& s) { return Wire(s).gravity; }},
    {"/wire/damping", 0.55, [](VacuumSession& s) { return Wire(s).damping; }},
    {"/wire/numPoints", 24, [](VacuumSession& s) { return Wire(s).numPoints; }},
    {"/wire/meshThickness", 0.07, [](VacuumSession& s) { return Wire(s).meshThickness; }},
    {"/wire/cylinderResolution", 8, [](VacuumSession& s) { return Wire(s).cylinderResolution; }},
    {"/wire/socket/0", 1.5, [](VacuumSession& s) { return s.objects().wireSocket->transform().position().x; }},
    {"/wire/plug/1", -0.25, [](VacuumSession& s) { return LocalPosition(s.objects().wirePlug).y; }},
    {"/wire/color/1", 0.45, [](VacuumSession& s) { return s.objects().wireMeshFilter->material.color.g; }},
    {"/ghostSpawner/position/0", 2.5, [](VacuumSession& s) { return Spawner(s).transform().position().x; }},
    {"/ghostSpawner/spawnPerimeter/1", 33, [](VacuumSession& s) { return Spawner(s).spawnPerimeter.y; }},
    {"/ghostSpawner/initialDelay", 3.5, [](VacuumSession& s) { return Spawner(s).initialDelay; }},
    {"/ghostSpawner/delayBetweenSpawnsStart", 5.5, [](VacuumSession& s) { return Spawner(s).delayBetweenSpawnsStart; }},
    {"/ghostSpawner/delayBetweenSpawnsEnd", 1.5, [](VacuumSession& s) { return Spawner(s).delayBetweenSpawnsEnd; }},
    {"/ghostSpawner/timeToMaxDifficulty", 45, [](VacuumSession& s) { return Spawner(s).timeToMaxDifficulty; }},
    {"/ghostSpawner/maxGhostsAlive", 4, [](VacuumSession& s) { return Spawner(s).maxGhostsAlive; }},
    {"/ghostSpawner/ghost/moveSpeed", 1.25, [](VacuumSession& s) { return SpawnedGhost(s).moveSpeed; }},
    {"/ghostSpawner/ghost/attackDstThreshold", 0.7,
     [](VacuumSession& s) { return SpawnedGhost(s).attackDstThreshold; }},
    {"/ghostSpawner/ghost/attackLungeDst", 1.75, [](VacuumSession& s) { return SpawnedGhost(s).attackLungeDst; }},
    {"/ghostSpawner/ghost/attackForce", 5.5, [](VacuumSession& s) { return SpawnedGhost(s).attackForce; }},
    {"/ghostSpawner/ghost/attackCooldownTime", 2.5,
     [](VacuumSession& s) { return SpawnedGhost(s).attackCooldownTime; }},
    {"/ghostSpawner/ghost/attackCol/1", 0.35, [](VacuumSession& s) { return SpawnedGhost(s).attackCol.g; }},
    {"/ghostSpawner/ghost/shieldDuration", 0.75, [](VacuumSession& s) { return SpawnedGhost(s).shieldDuration; }},
    {"/ghostSpawner/ghost/numParticles", 128, [](VacuumSession& s) { return SpawnedGhost(s).numParticles; }},
    {"/ghostSpawner/ghost/size", 0.06, [](VacuumSession& s) { return SpawnedGhost(s).size; }},
    {"/ghostSpawner/ghost/color/0", 0.65, [](VacuumSession& s) { return SpawnedGhost(s).material.color.r; }},
    {"/dust/numParticles", 4096, [](VacuumSession& s) { return Dust(s).numParticles; }},
    {"/dust/size", 0.04, [](VacuumSession& s) { return Dust(s).size; }},
    {"/dust/attractRadius", 1.25, [](VacuumSession& s) { return Dust(s).attractRadius; }},
    {"/dust/attractForce", 12, [](VacuumSession& s) { return Dust(s).attractForce; }},
    {"/dust/spawnRegion/0", 18, [](VacuumSession& s) { return Dust(s).spawnRegion.x; }},
    {"/dust/spawnMap/resolution", 32, [](VacuumSession& s) { return Dust(s).spawnMapSettings.resolution; }},
    {"/dust/spawnMap/density", 0.75, [](VacuumSession& s) { return Dust(s).spawnMapSettings.density; }},
    {"/dust/spawnMap/clearPatches/0/radius", 2.5,
     [](VacuumSession& s) { return Dust(s).spawnMapSettings.clearPatches[0].radius; }},
    {"/dust/color/2", 0.35, [](VacuumSession& s) { return Dust(s).instancedMaterial.color.b; }},
};

// All edits share a single load and a single session, so one row that the loader rejects throws
// before any probe has run, and the whole test fails rather than that row alone.
TEST(VacuumSceneData, EveryValueGivenLandsInTheComponentBuiltFromIt) {
  testing::AssetCopy assets;
  // Edits build up in the copied file. A row added later must not replace a block that an earlier
  // row has already changed inside, or the earlier value is lost.
  for (const Landing& c : kLandings) assets.Edit(kScene, c.pointer, c.value);
  VacuumSession session(LoadVacuumSceneData(assets.file(kScene), "vacuum.json"), 1);
  // The nozzle takes its resting pose and fills its pool as the scene starts.
  session.Step(1.0f / 60.0f);
  // The comparison is made in float with a small tolerance. The table's 0.3 is a double, while the
  // component holds the nearest float, about 0.30000001, so an exact comparison in double would
  // fail. Whole numbers such as 4096 pass through get<double>() unchanged.
  for (const Landing& c : kLandings) EXPECT_FLOAT_EQ(c.built(session), c.value.get<double>()) << c.pointer;
  // The table changes the red part of the floor's colour, and the material must still carry its
  // name afterwards.
  EXPECT_EQ(Floor(session).material.name, "PlankLook");
  // The expected count is read from the file itself, so adding or removing a floor colour there
  // needs no change here.
  EXPECT_EQ(Floor(session).cols.size(), assets.Read(kScene)["floor"]["cols"].size());
}

// One key to leave out, and the value its component must then have.
struct Default {
  const char* pointer;  // removed from the shipped file
  Probe built;
  // Taken from a freshly built settings struct in the table, not typed in as a number, so a
  // changed default is followed without touching the test.
  double expected;  // the component's own default
};

// A row may remove one value or a whole block: without "/player/cape" the cloth must still be
// built with its default columns, and without "/nozzle/streak" the streak must have its default
// speed. Since the removals add up, no row should point inside a block that another row removes.
// Required keys, such as player.dashSpeed, cannot be listed because the load would throw. The
// casts are needed for the int members, since an int variable does not convert to double inside
// braces without one. For clearPatches the default is an empty list, hence a size of 0.
const Default kDefaults[] = {
    {"/player/moveSpeed", [](VacuumSession& s) { return Player(s).moveSpeed; },
     static_cast<double>(PlayerControllerSettings{}.moveSpeed)},
    {"/player/turnSpeed", [](VacuumSession& s) { return Player(s).turnSpeed; },
     static_cast<double>(PlayerControllerSettings{}.turnSpeed)},
    {"/player/capeForce", [](VacuumSession& s) { return Player(s).capeForce; },
     static_cast<double>(PlayerControllerSettings{}.capeForce)},
    {"/player/mass", [](VacuumSession& s) { return PlayerBody(s).mass; },
     static_cast<double>(RigidbodySettings{}.mass)},
    {"/player/cape", [](VacuumSession& s) { return s.objects().cape->settings.columns; },
     static_cast<double>(ClothSettings{}.columns)},
    {"/camera/height", [](VacuumSession& s) { return Follow(s).height; },
     static_cast<double>(CameraFollowSettings{}.height)},
    {"/touch/joystickRadius", [](VacuumSession& s) { return s.scene().system<TouchControls>()->joystick->radius; },
     static_cast<double>(FloatingJoystickSettings{}.radius)},
    {"/floor/plankWidth", [](VacuumSession& s) { return Floor(s).plankWidth; },
     static_cast<double>(FloorSpawnerSettings{}.plankWidth)},
    {"/floor/noise", [](VacuumSession& s) { return Floor(s).noise; },
     static_cast<double>(FloorSpawnerSettings{}.noise)},
    {"/hose/w1", [](VacuumSession& s) { return Hose(s).w1; }, static_cast<double>(VacuumSettings{}.w1)},
    {"/nozzle/collisionForce", [](VacuumSession& s) { return Nozzle(s).collisionForce; },
     static_cast<double>(VacuumHeadSettings{}.collisionForce)},
    {"/nozzle/streak", [](VacuumSession& s) { return Streak(s).speed; }, static_cast<double>(SuckLineSettings{}.speed)},
    {"/wire/iterations", [](VacuumSession& s) { return Wire(s).iterations; },
     static_cast<double>(VacuumWireSettings{}.iterations)},
    {"/wire/damping", [](VacuumSession& s) { return Wire(s).damping; },
     static_cast<double>(VacuumWireSettings{}.damping)},
    {"/wire/numPoints", [](VacuumSession& s) { return Wire(s).numPoints; },
     static_cast<double>(VacuumWireSettings{}.numPoints)},
    {"/ghostSpawner/maxGhostsAlive", [](VacuumSession& s) { return Spawner(s).maxGhostsAlive; },
     static_cast<double>(GhostSpawnerSettings{}.maxGhostsAlive)},
    {"/ghostSpawner/ghost/speedMultiplier", [](VacuumSession& s) { return SpawnedGhost(s).speedMultiplier; },
     static_cast<double>(GhostSettings{}.speedMultiplier)},
    {"/dust/attractForce", [](VacuumSession& s) { return Dust(s).attractForce; },
     static_cast<double>(DustManagerSettings{}.attractForce)},
    {"/dust/spawnMap/clearPatches",
     [](VacuumSession& s) { return static_cast<double>(Dust(s).spawnMapSettings.clearPatches.size()); }, 0.0},
};

// This is the counterpart of the test above: there each key is given a new value, here each is
// taken away, and the same kind of probe reads the built scene.
TEST(VacuumSceneData, AnOptionalValueLeftOutStartsFromTheComponentsDefault) {
  testing::AssetCopy assets;
  // A discarded value tells Edit to remove the key. Writing null would be a different case, a key
  // that is present with a value of the wrong type.
  for (const Default& c : kDefaults) assets.Edit(kScene, c.pointer, json(json::value_t::discarded));
  VacuumSession session(LoadVacuumSceneData(assets.file(kScene), "vacuum.json"), 1);
  // One frame has to run before the probes, because the streak is taken from the front of the
  // nozzle's pool and that pool is filled only when the nozzle starts.
  session.Step(1.0f / 60.0f);
  for (const Default& c : kDefaults) EXPECT_FLOAT_EQ(c.built(session), c.expected) << c.pointer;
}

// One edit that must make the load fail, with the full text of the error. Unlike the tables above,
// each row is tried alone on an otherwise unchanged file.
struct Mistake {
  // The edit can be wider than the fault it causes: replacing all of "/walls/0/size" with 1, 0, 1
  // is reported as walls[0].size[1], the element that breaks the rule.
  const char* pointer;
  json value;  // discarded: the key is removed
  // File, field and rule, joined by colons. The field is the pointer rewritten with dots and
  // brackets, so "/props/0/shape" reads props[0].shape. Range rules end with the offending value
  // in parentheses.
  const char* message;
};

// This must stay above the table, which copies it while globals are initialized in the order they
// are written. The parentheses matter as well: with braces the json type would take the value as a
// list and build an array around it.
const json kRemoved(json::value_t::discarded);

// Limits are probed just outside where that matters: 4194241 against a top of 4194240, 4097
// against 4096. Zero fails where the rule is "greater than 0", while "at least 0" needs a negative
// number. A few rows depend on other shipped values: the second hose anchor is put on top of the
// first, the hose connection on top of the mouth, and the socket away from the walls. If those
// move in the scene file, these rows must move too. The "colour" rows are unknown fields because
// the file spells it "color".
const Mistake kMistakes[] = {
    {"/player/dashSpeed", kRemoved, "vacuum.json: player.dashSpeed: is required"},
    {"/player/dashCooldown", 61, "vacuum.json: player.dashCooldown: must be in 0..60 (is 61)"},
    {"/player/mass", 0, "vacuum.json: player.mass: must be in 0.01..10000 (is 0)"},
    {"/player/cape/cloth/pinning", "left",
     "vacuum.json: player.cape.cloth.pinning: must be topEdge, topCorners or listed (is \"left\")"},
    {"/player/cape/colour", json::array({1, 0, 0}), "vacuum.json: player.cape.colour: is not a known field"},
    {"/camera/smoothTime", kRemoved, "vacuum.json: camera.smoothTime: is required"},
    {"/camera/height", 0.5, "vacuum.json: camera.height: must be in 1..1000 (is 0.5)"},
    {"/touch/joystickRadius", 5, "vacuum.json: touch.joystickRadius: must be in 10..2000 (is 5)"},
    {"/touch/radius", 100, "vacuum.json: touch.radius: is not a known field"},
    {"/floor/size", json::array({300, 60}), "vacuum.json: floor.size[0]: must be in 1..200 (is 300)"},
    {"/floor/seed", -1, "vacuum.json: floor.seed: must be in 0..2147483647 (is -1)"},
    {"/floor/cols/0/colour", json::array({1, 0, 0}), "vacuum.json: floor.cols[0].colour: is not a known field"},
    {"/floor/material", json::object(), "vacuum.json: floor.material: is not a known field"},
    {"/walls", kRemoved, "vacuum.json: walls: is required"},
    {"/walls/0/size", json::array({1, 0, 1}), "vacuum.json: walls[0].size[1]: must be in 0.01..2000 (is 0)"},
    {"/props/0/shape", "cone", "vacuum.json: props[0].shape: must be box, sphere or capsule (is \"cone\")"},
    {"/props/0/shape", kRemoved, "vacuum.json: props[0].shape: is required"},
    {"/props/0/name", "", "vacuum.json: props[0].name: must not be empty"},
    {"/props/0/mass", 20000, "vacuum.json: props[0].mass: must be in 0.01..10000 (is 20000)"},
    {"/hose", kRemoved, "vacuum.json: hose: is required"},
    {"/hose/hoseThickness", 0, "vacuum.json: hose.hoseThickness: must be in 0.005..1 (is 0)"},
    {"/hose/anchors/0", json::array({9, 0, 0}), "vacuum.json: hose.anchors[0][0]: must be in -5..5 (is 9)"},
    {"/hose/anchors/1", json::array({0.1, 0.15, 0.05}),
     "vacuum.json: hose.anchors: point 1 must differ from the one before it by at least 0.01"},
    {"/hose/anchors", json::array({0, 0, 0}), "vacuum.json: hose.anchors[0]: must be an array of 3 numbers [x, y, z]"},
    {"/nozzle/ghostEatDst", kRemoved, "vacuum.json: nozzle.ghostEatDst: is required"},
    {"/nozzle/ghostEatAngle", 400, "vacuum.json: nozzle.ghostEatAngle: must be in 1..360 (is 400)"},
    {"/nozzle/maxTimeBetweenLines", -0.1, "vacuum.json: nozzle.maxTimeBetweenLines: must be in 0..10 (is -0.1)"},
    {"/nozzle/hoseConnection", json::array({0, 0, 0.25}),
     "vacuum.json: nozzle.hoseConnection: must differ from mouth by at least 0.01"},
    {"/nozzle/streak/speed", 0, "vacuum.json: nozzle.streak.speed: must be in 0.01..100 (is 0)"},
    {"/nozzle/streak/colour", json::array({1, 1, 1}), "vacuum.json: nozzle.streak.colour: is not a known field"},
    {"/wire/numPoints", 1, "vacuum.json: wire.numPoints: must be in 2..200 (is 1)"},
    {"/wire/damping", 1.5, "vacuum.json: wire.damping: must be in 0..1 (is 1.5)"},
    {"/wire/pinEnd", "yes", "vacuum.json: wire.pinEnd: must be true or false, not a string"},
    {"/wire/socket", json::array({0, 0.3, -20}), "vacuum.json: wire.socket: must lie on a wall (within 0.05 of one)"},
    {"/wire/socket", kRemoved, "vacuum.json: wire.socket: is required"},
    {"/ghostSpawner", kRemoved, "vacuum.json: ghostSpawner: is required"},
    {"/ghostSpawner/timeToMaxDifficulty", 0,
     "vacuum.json: ghostSpawner.timeToMaxDifficulty: must be greater than 0 (is 0)"},
    {"/ghostSpawner/initialDelay", -1, "vacuum.json: ghostSpawner.initialDelay: must be at least 0 (is -1)"},
    {"/ghostSpawner/delayBetweenSpawnsStart", -0.5,
     "vacuum.json: ghostSpawner.delayBetweenSpawnsStart: must be at least 0 (is -0.5)"},
    {"/ghostSpawner/delayBetweenSpawnsEnd", kRemoved, "vacuum.json: ghostSpawner.delayBetweenSpawnsEnd: is required"},
    {"/ghostSpawner/maxGhostsAlive", -1, "vacuum.json: ghostSpawner.maxGhostsAlive: must be at least 0 (is -1)"},
    {"/ghostSpawner/ghost/numParticles", 0, "vacuum.json: ghostSpawner.ghost.numParticles: must be in 1..65536 (is 0)"},
    {"/ghostSpawner/ghost/numParticles", 2000000000,
     "vacuum.json: ghostSpawner.ghost.numParticles: must be in 1..65536 (is 2000000000)"},
    {"/ghostSpawner/ghost/shieldDuration", 0,
     "vacuum.json: ghostSpawner.ghost.shieldDuration: must be greater than 0 (is 0)"},
    {"/ghostSpawner/ghost/size", -0.1, "vacuum.json: ghostSpawner.ghost.size: must be at least 0 (is -0.1)"},
    {"/ghostSpawner/ghost/moveSpeed", -1, "vacuum.json: ghostSpawner.ghost.moveSpeed: must be at least 0 (is -1)"},
    {"/ghostSpawner/ghost/attackCooldownTime", -2,
     "vacuum.json: ghostSpawner.ghost.attackCooldownTime: must be at least 0 (is -2)"},
    {"/ghostSpawner/ghost/mesh", "teapot",
     "vacuum.json: ghostSpawner.ghost.mesh: must be a built-in mesh (box, sphere, capsule, cylinder, plane, disc or "
     "cone)"},
    {"/ghostSpawner/ghost/colour", json::array({1, 1, 1}),
     "vacuum.json: ghostSpawner.ghost.colour: is not a known field"},
    {"/dust", kRemoved, "vacuum.json: dust: is required"},
    {"/dust/numParticles", 0, "vacuum.json: dust.numParticles: must be in 1..4194240 (is 0)"},
    {"/dust/numParticles", 4194241, "vacuum.json: dust.numParticles: must be in 1..4194240 (is 4194241)"},
    {"/dust/size", 0, "vacuum.json: dust.size: must be greater than 0 (is 0)"},
    {"/dust/attractRadius", 0, "vacuum.json: dust.attractRadius: must be greater than 0 (is 0)"},
    {"/dust/attractForce", -1, "vacuum.json: dust.attractForce: must be at least 0 (is -1)"},
    {"/dust/spawnMap/resolution", 0, "vacuum.json: dust.spawnMap.resolution: must be in 1..4096 (is 0)"},
    {"/dust/spawnMap/resolution", 4097, "vacuum.json: dust.spawnMap.resolution: must be in 1..4096 (is 4097)"},
    {"/dust/spawnMap/density", 1.5, "vacuum.json: dust.spawnMap.density: must be in 0..1 (is 1.5)"},
    {"/dust/spawnMap/clearPatches/0/radius", 0,
     "vacuum.json: dust.spawnMap.clearPatches[0].radius: must be greater than 0 (is 0)"},
    {"/dust/updateProgress", 1, "vacuum.json: dust.updateProgress: must be true or false, not a whole number"},
};

TEST(VacuumSceneData, EachMistakeIsOneLineNamingTheFileTheFieldAndTheRule) {
  testing::AssetCopy assets;
  // Read before the first edit, so this text is the valid starting point for every row.
  const std::string shipped = testing::ReadWholeFileForTest(assets.file(kScene));
  for (const Mistake& c : kMistakes) {
    // Without this restore the mistakes would pile up. The dashSpeed removed by the first row
    // would still be missing in the second, and the load could report that instead of the mistake
    // under test.
    assets.WriteText(kScene, shipped);
    assets.Edit(kScene, c.pointer, c.value);
    try {
      // Only the load is run and its result is dropped. The mistakes have to be caught while
      // reading the file, before a session is built from it.
      LoadVacuumSceneData(assets.file(kScene), "vacuum.json");
      // This records the failure and goes on to the next row, where FAIL() would leave the test
      // and hide the remaining rows.
      ADD_FAILURE() << "accepted " << c.pointer;
    } catch (const DataError& error) {
      // The whole message is compared, so a change to a range or to the wording of a rule must be
      // repeated in the table. Wrapping what() in a std::string makes this a comparison of text,
      // as two plain char pointers would be compared by address.
      EXPECT_EQ(std::string(error.what()), c.message) << c.pointer;
    }
  }
}

}  // namespace
}  // namespace fc
