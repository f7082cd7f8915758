/*
 * Builds the small scene that the character, movement and shooting tests run in. The constructor
 * first provides the settings store and analytics, names the layers and adds the input and physics
 * systems; then, inside one build scope, it creates the objects and links them to each other by
 * pointer. Tests reach those objects through the public pointers, which point into the scene and
 * must not be used after it is gone. Time moves only when a test steps the scene, for example
 * through Frames.
 */
#pragma once
// A fire-fighter on an empty floor: physics, input, the joystick, the input
// reader, the director (with its level manager and layers), a camera
// looking along +z, and the model child. Tests drive the stick through
// Input and step frames of 1/60 s.

#include "crew/position_tracker.h"
#include "game/ai_manager.h"
#include "game/layer_manager.h"
#include "game/level_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/analytics.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/scratch_directory.h"
#include "platform/core/settings_store.h"
#include "platform/input/floating_joystick.h"
#include "platform/input/input.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "player/character_collison.h"
#include "player/player.h"
#include "player/player_input.h"

namespace fc::testing {

// Each call makes a new controller, so scenes share no animation state. The parameter names must
// match those the player code sets and the tests read. The single state has no transitions, so
// what tests observe here is parameter values, not state changes.
inline std::shared_ptr<AnimatorController> BlendController() {
  auto controller = std::make_shared<AnimatorController>();
  controller->name = "Player";
  for (const char* name : {"VelocityZ", "VelocityX"}) {
    controller->parameters.push_back({name, AnimatorParameterType::Float});
  }
  for (const char* name : {"death", "idle", "idleshoot"}) {
    controller->parameters.push_back({name, AnimatorParameterType::Trigger});
  }
  controller->parameters.push_back({"isrunning", AnimatorParameterType::Bool});
  AnimatorState idle;
  idle.name = "Idle";
  controller->states.push_back(idle);
  controller->defaultState = "Idle";
  return controller;
}

class PlayerScene {
 public:
  PlayerScene() : store(folder / "prefs.json"), analytics(folder / "events.jsonl") {
    scene.Provide(store);
    scene.Provide(analytics);
    // MakeFire, the player object and some tests use these layer numbers directly while other code
    // looks layers up by name, so number and name must be changed together.
    scene.layers().Define(8, "enemy2");
    scene.layers().Define(9, "enemy");
    scene.layers().Define(10, "player");
    scene.layers().Define(11, "bullet");
    input = &scene.AddSystem<Input>();
    physics = &scene.AddSystem<PhysicsWorld>();

    // The scope closes when this constructor ends. A derived scene's constructor body, such as
    // WaterScene's, therefore runs after it.
    Scene::BuildScope build(scene);
    scene.CreateObject("LayerManager").AddComponent<LayerManager>();
    levelManager = &scene.CreateObject("LevelManager").AddComponent<LevelManager>();
    AllLevelData row;
    row.MaxLevel = 10;
    row.TotalLevelProgress = 30;
    levelManager->levelDataObj.m_levelDataList = {row};

    camera = &scene.CreateObject("Camera");
    camera->transform().setPosition({0.0f, 20.0f, -15.0f});
    // Pitched 55 degrees down with no yaw, so the view flattened onto the floor points along +z
    // and stick up means +z.
    camera->transform().setEulerAngles({55.0f, 0.0f, 0.0f});

    joystick = &scene.CreateObject("Joystick").AddComponent<FloatingJoystick>();
    playerInput = &scene.CreateObject("PlayerInput").AddComponent<PlayerInput>();
    playerInput->joystick = joystick;

    GameObject& playerObject = scene.CreateObject("Player");
    playerObject.setTag("Player");
    playerObject.setLayer(10);
    body = &playerObject.AddComponent<Rigidbody>();
    // No floor collider exists in this scene. With gravity off and the height frozen, the body
    // stays at y 0 while it walks.
    body->useGravity = false;
    body->constraints = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY;
    nearVolume = &playerObject.AddComponent<SphereCollider>();
    nearVolume->isTrigger = true;
    // Fires within 8 units count as near. Tests may also list a fire by calling the player's
    // OnTriggerEnter themselves.
    nearVolume->radius = 8.0f;
    animator = &playerObject.AddComponent<Animator>();
    animator->controller = BlendController();
    player = &playerObject.AddComponent<Player>();
    player->upgradeData.FireKillDatas = {{5, 5}};
    player->_playerInput = playerInput;
    player->cameraTransform = &camera->transform();

    GameObject& model = scene.CreateObject("Model", &playerObject.transform());
    // The model has a kinematic body of its own, so a collider that a test adds to it does not
    // have to hang on the moving player body.
    model.AddComponent<Rigidbody>().isKinematic = true;
    modelCollision = &model.AddComponent<CharacterCollison>();
    modelCollision->character = player;
    player->charCollision = modelCollision;

    GameObject& directorObject = scene.CreateObject("AIManager");
    director = &directorObject.AddComponent<AIManager>();
    // Director and player point at each other: the player asks the director whether play is held,
    // and the director needs its target.
    director->TargetPlayer = player;
    director->_levelManager = levelManager;
    director->floorMats = {BackgroundMaterialObject{}};
    player->aiManager = director;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.Step(1.0f / 60.0f);
  }

  // A fire-like object on layer "enemy" with a trigger collider.
  SphereCollider& MakeFire(Vec3 at) {
    GameObject& fire = scene.CreateObject("Fire");
    fire.setLayer(9);
    fire.transform().setPosition(at);
    SphereCollider& collider = fire.AddComponent<SphereCollider>();
    // Layer and trigger are all that mark this object as a fire; it has no burning behaviour. The
    // collider is returned because that is what OnTriggerEnter takes.
    collider.isTrigger = true;
    return collider;
  }

  // Declared before store and analytics because their paths lie inside it. Members are destroyed
  // in reverse order, so the scene goes first, then the services it was given, and the folder
  // last.
  ScratchDirectory folder{"player"};
  SettingsStore store;
  Quorvel analytics;
  Scene scene{3};
  Input* input = nullptr;
  PhysicsWorld* physics = nullptr;
  LevelManager* levelManager = nullptr;
  GameObject* camera = nullptr;
  FloatingJoystick* joystick = nullptr;
  PlayerInput* playerInput = nullptr;
  Rigidbody* body = nullptr;
  SphereCollider* nearVolume = nullptr;
  Animator* animator = nullptr;
  Player* player = nullptr;
  CharacterCollison* modelCollision = nullptr;
  AIManager* director = nullptr;
};

}  // namespace fc::testing
