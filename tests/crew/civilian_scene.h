#pragma once
// The fire floor with trapped civilians and a crew: the fire-fighter gets
// its body model (a kinematic trigger on layer "Default", as in the game)
// and the anchor the crew formation follows; the director gets a crew
// formation (3 x 1, spread 1, no row shift), a crew pool whose members carry
// one model per kind and a civilian pool whose civilians carry the bodies
// and ring layouts a test asks for. Built like the game's templates, cut to
// what civilians and the crew merge touch.

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "crew/box_formation.h"
#include "crew/crew_pools.h"
#include "crew/enemy_object.h"
#include "crew/friend_type.h"
#include "crew/position_tracker.h"
#include "fire/fire_scene.h"
#include "platform/anim/animator.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "player/character_collison.h"
#include "player/node_object.h"

namespace fc::testing {

inline constexpr int kCrewLayer = 12;
inline constexpr float kCrateTop = 3.7f;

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

// A civilian: one body per kind (each with its trigger reaching down from
// the crate top to the floor) and the ring layouts, each a ring of fires
// under its root and maybe a crate.
inline Template CivilianTemplate(std::vector<FriendType> kinds, std::vector<RingLayout> rings) {
  auto controller = CivilianController();
  return Template("Civilian", [kinds, rings, controller](Scene& scene, Transform* parent) -> GameObject& {
    GameObject& root = scene.CreateObject("Civilian", parent);
    root.setLayer(kCivilianLayer);
    EnemyObject& civilian = root.AddComponent<EnemyObject>();
    for (FriendType kind : kinds) {
      GameObject& body = scene.CreateObject(BodyName(kind), &root.transform());
      body.setLayer(kCivilianLayer);
      body.AddComponent<MeshRenderer>().mesh = "civilian";
      CapsuleCollider& trigger = body.AddComponent<CapsuleCollider>();
      trigger.isTrigger = true;
      trigger.radius = 0.6f;
      trigger.height = 1.8f + kCrateTop;
      trigger.center = {0.0f, (1.8f - kCrateTop) * 0.5f, 0.0f};
      Animator& animator = body.AddComponent<Animator>();
      animator.controller = controller;
      body.AddComponent<FriendCollision>().friendObject = &civilian;
      body.SetActive(false);
      civilian.allCharacters.push_back({kind, &body, &trigger, &animator, "idle"});
    }
    for (size_t r = 0; r < rings.size(); ++r) {
      EnemyObject::FireFormatObject layout;
      layout.fireMainObject = &scene.CreateObject("Ring" + std::to_string(r), &root.transform());
      for (int i = 0; i < rings[r].fires; ++i) {
        GameObject& fire = scene.Instantiate(FlameTemplate(), &layout.fireMainObject->transform());
        fire.transform().setLocalPosition({2.5f * static_cast<float>(i) - 2.5f, 0.64f, 2.5f});
        layout.associatedFires.push_back(fire.GetComponent<FlameObject>());
      }
      if (rings[r].crate) {
        GameObject& crate = scene.CreateObject("Crate", &layout.fireMainObject->transform());
        crate.AddComponent<MeshRenderer>().mesh = "crate";
        layout.crateObject = &crate;
      }
      layout.fireMainObject->SetActive(false);
      civilian.allFireFormats.push_back(layout);
    }
    civilian.flameMeshDisplay = &scene.CreateObject("FlameMesh", &root.transform()).AddComponent<MeshRenderer>();
    return root;
  });
}

// A crew member: its trigger volume on layer "crew" and one model per kind
// on layer "Default", each a kinematic trigger with its own controller.
inline Template CrewTemplate() {
  auto controller = CivilianController();
  return Template("CrewMember", [controller](Scene& scene, Transform* parent) -> GameObject& {
    GameObject& root = scene.CreateObject("CrewMember", parent);
    root.setLayer(kCrewLayer);
    PositionTracker& member = root.AddComponent<PositionTracker>();
    root.AddComponent<Rigidbody>().isKinematic = true;
    SphereCollider& volume = root.AddComponent<SphereCollider>();
    volume.isTrigger = true;
    volume.radius = 5.0f;
    for (FriendType kind : {FriendType::female, FriendType::kids, FriendType::male}) {
      GameObject& model = scene.CreateObject(std::string(BodyName(kind)) + "Model", &root.transform());
      model.AddComponent<Rigidbody>().isKinematic = true;
      CapsuleCollider& body = model.AddComponent<CapsuleCollider>();
      body.isTrigger = true;
      body.radius = 0.5f;
      body.height = 1.8f;
      body.center = {0.0f, 0.9f, 0.0f};
      CharacterCollison& collision = model.AddComponent<CharacterCollison>();
      collision.pt = &member;
      Animator& animator = model.AddComponent<Animator>();
      animator.controller = controller;
      collision.animator = &animator;
      model.SetActive(false);
      member.availableFriends.push_back({kind, &collision});
    }
    return root;
  });
}

class CivilianScene : public FireScene {
 public:
  explicit CivilianScene(std::vector<FriendType> kinds = {FriendType::female, FriendType::kids, FriendType::male},
                         std::vector<RingLayout> rings = {{3, true}, {4, true}, {2, false}}, int crewPoolSize = 2) {
    scene.layers().Define(kCrewLayer, "crew");
    Scene::BuildScope build(scene);
    GameObject& model = scene.CreateObject("Model", &player->transform());
    model.AddComponent<Rigidbody>().isKinematic = true;
    CapsuleCollider& bodyVolume = model.AddComponent<CapsuleCollider>();
    bodyVolume.isTrigger = true;
    bodyVolume.radius = 0.5f;
    bodyVolume.height = 1.8f;
    bodyVolume.center = {0.0f, 0.9f, 0.0f};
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
    civilianPool = &AddPool<WhiteFriendsObjectPool>(scene, "CivilianPool",
                                                    CivilianTemplate(std::move(kinds), std::move(rings)), 1, 1);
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
