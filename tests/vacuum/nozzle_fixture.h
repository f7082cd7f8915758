#pragma once
// A small nozzle scene: a character object carrying the nozzle and its
// ghost-eating handle side by side, the mouth on the nozzle, the streak
// template, the input and the physics world (no gravity, no floor, so loose
// bodies move only by what the nozzle gives them). Frames run at 1/60 s.

#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "vacuum/suck_line.h"
#include "vacuum/vacuum_head.h"

namespace fc::testing {

inline constexpr float kNozzleFrame = 1.0f / 60.0f;

struct NozzleScene {
  // The normal pose: in front of the character near the floor; the handle:
  // higher up and tipped up by 40 degrees.
  static constexpr Vec3 kNormalPos{0.0f, 0.3f, 1.2f};
  static constexpr Vec3 kHandlePos{0.0f, 1.5f, 1.0f};
  static constexpr Vec3 kHandleEuler{-40.0f, 0.0f, 0.0f};
  static constexpr Vec3 kMouthLocal{0.0f, 0.0f, 0.6f};

  explicit NozzleScene(const VacuumHeadSettings& settings = DefaultSettings(), float streakSpeed = 0.01f,
                       bool withHandle = true, bool withMouth = true)
      : scene(std::make_unique<Scene>(11)) {
    input = &scene->AddSystem<Input>();
    physics = &scene->AddSystem<PhysicsWorld>();
    physics->SetGravity(Vec3::Zero());
    Scene::BuildScope build(*scene);
    character = &scene->CreateObject("Character");
    GameObject& nozzle = scene->CreateObject("Nozzle", &character->transform());
    nozzle.transform().setLocalPosition(kNormalPos);
    handle = &scene->CreateObject("GhostModeHandle", &character->transform());
    handle->transform().setLocalPosition(kHandlePos);
    handle->transform().setLocalEulerAngles(kHandleEuler);
    mouth = &scene->CreateObject("Mouth", &nozzle.transform());
    mouth->transform().setLocalPosition(kMouthLocal);
    head = &nozzle.AddComponent<VacuumHead>(settings);
    head->ghostModeHandle = withHandle ? handle : nullptr;
    head->mouth = withMouth ? mouth : nullptr;
    head->suckLineTemplate = MakeSuckLineTemplate(SuckLineSettings{streakSpeed}, look);
  }

  static VacuumHeadSettings DefaultSettings() {
    VacuumHeadSettings s;
    s.ghostEatDst = 4.0f;
    s.ghostEatAngle = 60.0f;
    s.suckObjectForce = 0.0f;
    s.maxTimeBetweenLines = 0.0f;
    return s;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene->Step(kNozzleFrame);
  }
  void Hold(bool held) { input->SetKey(VacuumHead::ModeKey, held); }

  Transform& nozzle() const { return head->transform(); }
  Vec3 mouthPosition() const { return mouth->transform().position(); }

  SuckLineLook look{0.6f, 0.05f, Rgba(0.2f, 0.6f, 1.0f, 0.8f)};
  std::unique_ptr<Scene> scene;
  Input* input = nullptr;
  PhysicsWorld* physics = nullptr;
  GameObject* character = nullptr;
  GameObject* handle = nullptr;
  GameObject* mouth = nullptr;
  VacuumHead* head = nullptr;
};

}  // namespace fc::testing
