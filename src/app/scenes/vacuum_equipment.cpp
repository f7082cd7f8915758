#include "app/scenes/vacuum_equipment.h"

#include <utility>
#include <vector>

#include "app/scenes/hose_on_cape.h"
#include "platform/core/game_object.h"
#include "platform/core/quat.h"
#include "platform/core/scene.h"
#include "platform/misc/bezier_path.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_filter.h"
#include "util/scene_parts.h"
#include "vacuum/cape_helper.h"
#include "vacuum/path_auto_end_points.h"
#include "vacuum/suck_line.h"
#include "vacuum/vacuum.h"
#include "vacuum/vacuum_head.h"
#include "vacuum/vacuum_hum.h"
#include "vacuum/vacuum_wire.h"

namespace fc {

namespace {

// The top of the hose coupling on the vacuum unit's model, in the unit's
// space: the hose's fixed end. The hose leaves it upwards.
constexpr Vec3 kCouplingTop{0.0f, 0.42f, 0.0f};
// The socket's plate on the wall.
constexpr Vec3 kSocketSize{0.16f, 0.22f, 0.05f};

// A root object drawing a mesh that game code rebuilds, in one colour.
MeshFilter& MeshHolder(Scene& scene, const char* name, const char* look, Rgba color) {
  MeshFilter& filter = scene.CreateObject(name).AddComponent<MeshFilter>();
  filter.material = Lit(look, color);
  return filter;
}

// Keeps the hose's spheres off the room: their layer meets no layer.
void IsolateHoseLayer(Scene& scene) {
  scene.layers().Define(kHoseColliderLayer, "HoseColliders");
  PhysicsWorld* physics = scene.system<PhysicsWorld>();
  if (physics == nullptr) return;
  for (int layer = 0; layer < LayerTable::kLayerCount; ++layer) {
    physics->SetLayerCollision(kHoseColliderLayer, layer, false);
  }
}

}  // namespace

void BuildNozzle(Scene& scene, const VacuumSceneData::NozzleData& data, GameObject& player, VacuumScene& built) {
  GameObject& head = scene.CreateObject("VacuumHead", &player.transform());
  head.transform().setLocalPosition(data.position);
  head.transform().setLocalRotation(Quat::Euler(data.eulerAngles));
  // Part of the character's body: it shoves what it bumps into.
  head.AddComponent<BoxCollider>().size = data.size;
  GameObject& look = scene.CreateObject("NozzleLook", &head.transform());
  look.transform().setLocalScale(data.size);
  Look(look, "box", Lit("NozzleLook", data.color));

  GameObject& handle = scene.CreateObject("GhostModeHandle", &player.transform());
  handle.transform().setLocalPosition(data.ghostPosition);
  handle.transform().setLocalRotation(Quat::Euler(data.ghostEulerAngles));

  GameObject& mouth = AddPoint(scene, "Mouth", head.transform(), data.mouth);
  GameObject& connection = AddPoint(scene, "HoseConnection", head.transform(), data.hoseConnection);
  // The hose leaves the nozzle straight out of its back: the connection's
  // up, which the hose prefers at this end, points away from the mouth.
  connection.transform().setLocalRotation(
      Quat::FromToRotation(Vec3::Up(), (data.hoseConnection - data.mouth).Normalized()));

  VacuumHead& nozzle = head.AddComponent<VacuumHead>(data);
  nozzle.ghostModeHandle = &handle;
  nozzle.mouth = &mouth;
  nozzle.suckLineTemplate = MakeSuckLineTemplate(data.streak, data.streak);

  built.nozzle = &nozzle;
  built.ghostModeHandle = &handle;
  built.mouth = &mouth;
  built.hoseConnection = &connection;
}

void BuildHose(Scene& scene, const VacuumSceneData::HoseData& data, GameObject& unit, VacuumScene& built) {
  GameObject& pathObject = scene.CreateObject("HosePath", &unit.transform());
  pathObject.transform().setLocalPosition(kCouplingTop);
  // The rest shape: from the coupling through the anchors to the nozzle's
  // connection where the nozzle rests.
  std::vector<Vec3> anchors{Vec3::Zero()};
  anchors.insert(anchors.end(), data.anchors.begin(), data.anchors.end());
  anchors.push_back(pathObject.transform().InverseTransformPoint(built.hoseConnection->transform().position()));
  BezierPath& path = pathObject.AddComponent<BezierPath>(std::move(anchors));

  MeshFilter& tube = MeshHolder(scene, "Hose", "HoseLook", data.color);
  IsolateHoseLayer(scene);
  GameObject& colliders = scene.CreateObject("HoseColliders");
  colliders.setLayer(kHoseColliderLayer);

  Vacuum& vacuum = unit.AddComponent<Vacuum>(data);
  vacuum.hoseHeadConnectionPoint = built.hoseConnection;
  vacuum.hosePath = &path;
  vacuum.hoseMeshFilter = &tube;
  vacuum.hoseCapeColliderHolder = &colliders;

  GameObject& character = built.player->gameObject();
  CapeHelper& capeHelper = character.AddComponent<CapeHelper>();
  capeHelper.capeSim = built.cape;
  HoseOnCape& link = unit.AddComponent<HoseOnCape>();
  link.vacuum = &vacuum;
  link.cape = &capeHelper;

  // The vacuum is heard from its unit: its hum, higher while the nozzle
  // eats ghosts, and the whoosh of every streak.
  VacuumHum& hum = unit.AddComponent<VacuumHum>();
  hum.head = built.nozzle;
  built.hum = &hum;

  built.vacuum = &vacuum;
  built.hosePath = &path;
  built.hoseMeshFilter = &tube;
  built.hoseColliders = &colliders;
  built.capeHelper = &capeHelper;
}

void BuildWire(Scene& scene, const VacuumSceneData::WireData& data, GameObject& unit, VacuumScene& built) {
  GameObject& plug = AddPoint(scene, "WirePlug", unit.transform(), data.plug);
  GameObject& socket = scene.CreateObject("WireSocket");
  socket.transform().setPosition(data.socket);
  GameObject& plate = scene.CreateObject("SocketLook", &socket.transform());
  plate.transform().setLocalScale(kSocketSize);
  Look(plate, "box", Lit("SocketLook", data.color));

  // The path lies in world space; its ends follow the plug and the socket.
  GameObject& pathObject = scene.CreateObject("WirePath");
  std::vector<Vec3> anchors{plug.transform().position()};
  anchors.insert(anchors.end(), data.anchors.begin(), data.anchors.end());
  anchors.push_back(data.socket);
  BezierPath& path = pathObject.AddComponent<BezierPath>(std::move(anchors));
  PathAutoEndPoints& ends = pathObject.AddComponent<PathAutoEndPoints>();
  ends.origin = &plug;
  ends.target = &socket;
  ends.runInPlayMode = true;
  ends.pathCreator = &path;

  MeshFilter& tube = MeshHolder(scene, "Wire", "WireLook", data.color);
  VacuumWire& wire = pathObject.AddComponent<VacuumWire>(data);
  wire.pathInfo = &ends;
  wire.meshFilter = &tube;

  built.wirePlug = &plug;
  built.wireSocket = &socket;
  built.wirePath = &path;
  built.wireEnds = &ends;
  built.wire = &wire;
  built.wireMeshFilter = &tube;
}

}  // namespace fc
