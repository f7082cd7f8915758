#include "app/scenes/vacuum_equipment.h"

#include "platform/core/game_object.h"
#include "platform/core/quat.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "util/scene_parts.h"
#include "vacuum/suck_line.h"
#include "vacuum/vacuum_head.h"

namespace fc {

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

}  // namespace fc
