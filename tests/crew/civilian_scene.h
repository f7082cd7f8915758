#pragma once
// The fire floor with trapped civilians and a crew: the fire-fighter gets
// its body model (a kinematic trigger on layer "Default", as in the game)
// and the anchor the crew formation follows; the director gets a crew
// formation (3 x 1, spread 1, no row shift), a crew pool whose members carry
// one model per kind and a civilian pool whose civilians carry the bodies
// and ring layouts a test asks for, both from the game's own templates, and
// a 100 x 100 navigation mesh for the crew's agents.

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "crew/box_formation.h"
#include "crew/civilian_template.h"
#include "crew/crew_member_template.h"
#include "crew/crew_pools.h"
#include "crew/enemy_object.h"
#include "crew/friend_type.h"
#include "crew/position_tracker.h"
#include "fire/fire_scene.h"
#include "platform/anim/animator.h"
#include "platform/nav/nav_mesh_system.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "player/character_collison.h"
#include "player/node_object.h"
#include "util/scene_parts.h"

namespace fc::testing {

inline constexpr int kCrewLayer = 12;

// One ring layout of a civilian: how many fires, and whether it has a crate.
struct RingLayout {
  int fires = 3;
  bool crate = true;
};

inline const char* BodyName(FriendType kind) {
  switch (kind) {
    case FriendType::female:
      return "Woman";
    case FriendType::kids:
      return "Child";
    case FriendType::male:
      return "Man";
  }
  return "Body";
}

inline std::shared_ptr<AnimatorController> CivilianController() {
  auto controller = std::make_shared<AnimatorController>();
  controller->name = "Civilian";
  for (const char* name : {"VelocityZ", "VelocityX"})
    controller->parameters.push_back({name, AnimatorParameterType::Float});
  controller->parameters.push_back({"idle", AnimatorParameterType::Trigger});
  AnimatorState idle;
  idle.name = "Idle";
  controller->states.push_back(idle);
  controller->defaultState = "Idle";
  return controller;
}

// A civilian as the game builds it, with the bodies of the given kinds and
// rings of radius 4 (clear of the crew slots) holding the test fires.
inline Template TestCivilianTemplate(std::vector<FriendType> kinds, const std::vector<RingLayout>& rings) {
  CivilianSettings settings;
  for (const RingLayout& ring : rings) settings.rings.push_back({4.0f, ring.fires, ring.crate});
  CivilianParts parts;
  parts.fire = TestFireSettings();
  parts.civilianLayer = kCivilianLayer;
  parts.fireLayer = kFireLayer;
  parts.controller = CivilianController();
  parts.kinds = std::move(kinds);
  return CivilianTemplate(settings, parts);
}

// A crew member as the game builds it, with a volume of radius 5 and
// bodies 0.5 wide and 1.8 tall.
inline Template CrewTemplate() {
  CrewMemberSettings settings;
  settings.triggerRadius = 5.0f;
  settings.bodyRadius = 0.5f;
  settings.bodyHeight = 1.8f;
  CrewMemberParts parts;
  parts.crewLayer = kCrewLayer;
  parts.streamHead.waterLayer = kWaterLayer;
  parts.controller = CivilianController();
  return CrewMemberTemplate(settings, parts);
}

class CivilianScene : public FireScene {
 public:
  explicit CivilianScene(std::vector<FriendType> kinds = {FriendType::female, FriendType::kids, FriendType::male},
                         std::vector<RingLayout> rings = {{3, true}, {4, true}, {2, false}}, int crewPoolSize = 2) {
    scene.layers().Define(kCrewLayer, "crew");
    // The crew members' agents walk on it.
    NavMeshSettings floor;
    floor.size = {100.0f, 100.0f};
    scene.AddSystem<NavMeshSystem>().Build(floor);
    Scene::BuildScope build(scene);
    GameObject& model = scene.CreateObject("Model", &player->transform());
    AddBodyTrigger(model, 0.5f, 1.8f);
    fireFighterModel = &model;

    followObject = &scene.CreateObject("FollowObject", &player->transform());
    player->followObject = followObject;
    crewFormation = &scene.CreateObject("Formation").AddComponent<BoxFormation>();
    crewFormation->_unitWidth = 3;
    crewFormation->_unitDepth = 1;
    crewFormation->Spread = 1.0f;
    director->Formation = crewFormation;
    crewPool = &AddPool<FriendsObjectPool>(scene, "FriendsObjectPool", CrewTemplate(), crewPoolSize, 2);
    director->m_explosionPool = crewPool;
    civilianPool =
        &AddPool<WhiteFriendsObjectPool>(scene, "CivilianPool", TestCivilianTemplate(std::move(kinds), rings), 1, 1);
    director->whiteFriendsObjectPool = civilianPool;
  }

  // As the director's civilian loop places one: from the pool into the
  // cell's centre, listed, then initialised with the level's fire life.
  EnemyObject& PlaceCivilian(NodeObject& cell) {
    cell.occupied = true;
    EnemyObject& civilian = *civilianPool->Get(true);
    civilian.transform().setPosition(cell.nodeBounds.center);
    director->generatedEnemyObjects.push_back(&civilian);
    civilian.InitializeEnemyObject(player, kLevelFlameLife, &cell);
    return civilian;
  }

  // A collider on the given layer, for handing to a civilian's trigger.
  Collider& Toucher(int layer) {
    GameObject& object = scene.CreateObject("Toucher");
    object.setLayer(layer);
    object.transform().setPosition({200.0f, -50.0f, 200.0f});  // meets nothing in the world
    return object.AddComponent<SphereCollider>();
  }

  // Frees the civilian as a collider on layer "Default" would.
  void Free(EnemyObject& civilian) { civilian.TriggerEnterCustom(Toucher(0), kCivilianLayer); }

  void PutOutRing(EnemyObject& civilian) {
    const std::vector<FlameObject*> fires = civilian.surroundedFireObject;
    for (FlameObject* fire : fires) PutOut(*fire);
  }

  // The layer names and the pairs that never meet, as the game's scene
  // data sets them.
  void ApplyShippedLayerMatrix() {
    const std::string path = std::string(FIRECREW_TEST_ASSETS) + "/scenes/firefighting.json";
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot open " + path);
    const nlohmann::json data = nlohmann::json::parse(file);
    for (const auto& [name, number] : data.at("layers").items()) {
      if (number.get<int>() != 0) scene.layers().Define(number.get<int>(), name);
    }
    for (const auto& pair : data.at("ignoreLayerCollisions")) {
      physics->SetLayerCollision(scene.layers().NameToLayer(pair.at("a").get<std::string>()),
                                 scene.layers().NameToLayer(pair.at("b").get<std::string>()), false);
    }
  }

  GameObject* fireFighterModel = nullptr;
  GameObject* followObject = nullptr;
  BoxFormation* crewFormation = nullptr;
  FriendsObjectPool* crewPool = nullptr;
  WhiteFriendsObjectPool* civilianPool = nullptr;
};

}  // namespace fc::testing
