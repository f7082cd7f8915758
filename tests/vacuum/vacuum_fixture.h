#pragma once
// A small vacuum-scene fixture: a ground to stand on, the character with its
// capsule body (tilting locked), a cape cloth and a holder of cape
// colliders, the screen tint it drives, and the top-down camera following
// it. Frames run at 1/60 s; input goes straight into the scene's Input.

#include <memory>

#include "gpu/screen_col.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/cloth.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "vacuum/camera_follow.h"
#include "vacuum/player_controller.h"

namespace fc::testing {

inline constexpr float kFrameTime = 1.0f / 60.0f;

struct VacuumCharacterScene {
  explicit VacuumCharacterScene(float yaw = 0.0f, Vec3 start = {0.0f, 0.9f, 0.0f}) : scene(std::make_unique<Scene>(5)) {
    input = &scene->AddSystem<Input>();
    scene->AddSystem<PhysicsWorld>();
    Scene::BuildScope build(*scene);
    GameObject& ground = scene->CreateObject("Ground");
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    ground.transform().setLocalScale({200.0f, 1.0f, 200.0f});
    ground.AddComponent<BoxCollider>();

    GameObject& object = scene->CreateObject("Player");
    object.transform().setPosition(start);
    object.transform().setEulerAngles({0.0f, yaw, 0.0f});
    CapsuleCollider& capsule = object.AddComponent<CapsuleCollider>();
    capsule.radius = 0.35f;
    capsule.height = 1.8f;
    body = &object.AddComponent<Rigidbody>();
    body->constraints = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
    capeColliders = &scene->CreateObject("CapeColliders", &object.transform());
    cape = &scene->CreateObject("Cape", &object.transform()).AddComponent<Cloth>();
    cape->randomAcceleration = {0.5f, 0.5f, 0.5f};
    player = &object.AddComponent<PlayerController>();
    player->dashDuration = 0.25f;
    player->dashSpeed = 12.0f;
    player->dashCooldown = 0.75f;
    player->cape = cape;
    player->capeCollidersHolder = capeColliders;
    player->colEffect = &tint;

    GameObject& cameraObject = scene->CreateObject("Camera");
    cameraObject.transform().setPosition({start.x, 11.0f, start.z});
    camera = &cameraObject.AddComponent<CameraFollow>();
    camera->player = player;
    camera->smoothTime = 0.2f;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene->Step(kFrameTime);
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  void Axes(float horizontal, float vertical) {
    input->SetAxis("Horizontal", horizontal);
    input->SetAxis("Vertical", vertical);
  }
  // Presses a key for one frame.
  void Tap(int code) {
    input->SetKey(code, true);
    Frames(1);
    input->SetKey(code, false);
  }
  Vec3 planarBodyVelocity() const {
    const Vec3 v = body->velocity();
    return {v.x, 0.0f, v.z};
  }

  ScreenCol tint;  // outlives the scene, as the shared effect does
  std::unique_ptr<Scene> scene;
  Input* input = nullptr;
  Rigidbody* body = nullptr;
  GameObject* capeColliders = nullptr;
  Cloth* cape = nullptr;
  PlayerController* player = nullptr;
  CameraFollow* camera = nullptr;
};

}  // namespace fc::testing
