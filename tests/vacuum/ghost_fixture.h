#pragma once
// A small ghost scene: the character standing at the origin (no body, so
// nothing but the test moves it), the nozzle on its own object with its
// mouth looking along +z (its ghost-eating pose is its normal pose, so the
// mouth stays where it is while the mode swings), the input, and a CPU
// compute device with the shipped programs, provided to the scene as its
// ComputeContext, and the screen tint the character drives. The device
// counts the buffers it holds. Frames run at
// 1/60 s and end the device's frame as the program's loop does.

#include <memory>

#include "gpu/compute_context.h"
#include "gpu/compute_toolkit_support.h"
#include "gpu/screen_col.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/render/cpu/cpu_compute_device.h"
#include "vacuum/ghost.h"
#include "vacuum/player_controller.h"
#include "vacuum/suck_line.h"
#include "vacuum/vacuum_head.h"

namespace fc::testing {

inline constexpr float kGhostFrame = 1.0f / 60.0f;

// A CPU device that counts the buffers it holds.
class CountingCpuDevice : public CpuComputeDevice {
 public:
  int liveBuffers() const { return liveBuffers_; }

 protected:
  void MakeBuffer(ComputeBufferId buffer, const BufferInfo& info) override {
    ++liveBuffers_;
    CpuComputeDevice::MakeBuffer(buffer, info);
  }
  void DropBuffer(ComputeBufferId buffer) override {
    --liveBuffers_;
    CpuComputeDevice::DropBuffer(buffer);
  }

 private:
  int liveBuffers_ = 0;
};

inline GhostSettings TestGhostSettings() {
  GhostSettings s;
  s.moveSpeed = 2.0f;
  s.attackDstThreshold = 0.5f;
  s.attackLungeDst = 1.5f;
  s.attackForce = 4.0f;
  s.attackCooldownTime = 1.0f;
  s.attackCol = Rgba(1.0f, 0.0f, 0.0f, 1.0f);
  s.shieldDuration = 0.5f;
  s.numParticles = 100;
  s.size = 0.2f;
  return s;
}

inline VacuumHeadSettings TestNozzleSettings() {
  VacuumHeadSettings s;
  s.ghostEatDst = 4.0f;
  s.ghostEatAngle = 60.0f;
  return s;
}

// The ghost's template: one object carrying a Ghost with the settings.
inline Template GhostTemplate(const GhostSettings& settings, Rgba restColour = Rgba(0.8f, 0.9f, 1.0f, 0.7f)) {
  return Template("Ghost", [settings, restColour](Scene& scene, Transform* parent) -> GameObject& {
    GameObject& object = scene.CreateObject("Ghost", parent);
    Ghost& ghost = object.AddComponent<Ghost>(settings);
    ghost.material.color = restColour;
    return object;
  });
}

struct GhostScene {
  static constexpr Vec3 kNozzlePos{10.0f, 0.5f, 0.0f};  // the mouth is 0.6 ahead of it, along +z

  explicit GhostScene(bool withCompute = true, std::uint32_t seed = 17)
      : compute(device, library), scene(std::make_unique<Scene>(seed)) {
    input = &scene->AddSystem<Input>();
    if (withCompute) scene->Provide(compute);
    Scene::BuildScope build(*scene);
    character = &scene->CreateObject("Player");
    player = &character->AddComponent<PlayerController>();
    player->colEffect = &tint;
    GameObject& nozzle = scene->CreateObject("Nozzle");
    nozzle.transform().setPosition(kNozzlePos);
    handle = &scene->CreateObject("GhostModeHandle");
    handle->transform().setPosition(kNozzlePos);
    mouth = &scene->CreateObject("Mouth", &nozzle.transform());
    mouth->transform().setLocalPosition({0.0f, 0.0f, 0.6f});
    head = &nozzle.AddComponent<VacuumHead>(TestNozzleSettings());
    head->ghostModeHandle = handle;
    head->mouth = mouth;
    head->suckLineTemplate = MakeSuckLineTemplate(SuckLineSettings{0.01f}, SuckLineLook{0.6f, 0.05f, Rgba::White()});
  }

  // A ghost made from the template at position, between frames; it starts
  // on the next frame.
  Ghost& PlaceGhost(Vec3 position, const GhostSettings& settings = TestGhostSettings()) {
    GameObject& object = scene->Instantiate(GhostTemplate(settings));
    object.transform().setPosition(position);
    return *object.GetComponent<Ghost>();
  }

  // Puts the nozzle (and its ghost-eating pose with it) at position; before
  // the first frame, which takes the nozzle's pose as its normal one.
  void MoveNozzle(Vec3 position) {
    head->transform().setPosition(position);
    handle->transform().setPosition(position);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      scene->Step(kGhostFrame);
      device.EndFrame();
    }
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  // Holds the nozzle's key; ghost-eating mode is reached 0.15 s later.
  void HoldNozzle(bool held) { input->SetKey(VacuumHead::ModeKey, held); }
  Vec3 mouthPosition() const { return mouth->transform().position(); }
  // Whether the scene still has the ghost (not destroyed).
  bool Holds(const Ghost* ghost) const {
    for (const Ghost* g : scene->FindAll<Ghost>(true)) {
      if (g == ghost) return true;
    }
    return false;
  }

  // The device, its context and the screen tint outlive the scene, as the
  // program's do.
  CountingCpuDevice device;
  ComputeProgramLibrary library{ShippedComputeProgramFolder()};
  ComputeContext compute;
  ScreenCol tint;
  std::unique_ptr<Scene> scene;
  Input* input = nullptr;
  GameObject* character = nullptr;
  PlayerController* player = nullptr;
  GameObject* handle = nullptr;
  GameObject* mouth = nullptr;
  VacuumHead* head = nullptr;
};

}  // namespace fc::testing
