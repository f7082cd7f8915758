#include "app/autoplay/vacuum_autoplayer.h"

#include <algorithm>

#include "app/scenes/vacuum_scene.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/floating_joystick.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "vacuum/dust_manager.h"
#include "vacuum/floor_spawner.h"
#include "vacuum/ghost.h"
#include "vacuum/player_controller.h"
#include "vacuum/touch_controls.h"
#include "vacuum/vacuum_head.h"

namespace fc {

namespace {

// Where the finger may go down for the joystick, as shares of the screen,
// in order: the lower left first, away from the buttons in the bottom right
// corner; on a screen so small that the buttons cover it, further up.
constexpr Vec2 kDragCentreShares[] = {{0.3f, 0.7f}, {0.2f, 0.5f}, {0.5f, 0.3f}, {0.15f, 0.15f}};
constexpr float kDefaultStickRadius = 120.0f;

Vec2 Floor(Vec3 v) { return {v.x, v.z}; }

Vec2 ScreenSize(const Scene& scene) {
  const UiSystem* ui = scene.system<UiSystem>();
  return ui != nullptr ? ui->screenSize() : kDefaultScreenSize;
}

bool OnAButton(const Scene& scene, Vec2 point) {
  const TouchControls* touch = scene.system<TouchControls>();
  if (touch == nullptr) return false;
  for (const RectTransform* button : {touch->holdButton, touch->dashButton}) {
    if (button != nullptr && button->isActiveAndEnabled() && button->Contains(point)) return true;
  }
  return false;
}

// A touch there steers rather than pressing a button.
Vec2 DragCentre(const Scene& scene) {
  const Vec2 size = ScreenSize(scene);
  for (const Vec2 share : kDragCentreShares) {
    const Vec2 point{size.x * share.x, size.y * share.y};
    if (!OnAButton(scene, point)) return point;
  }
  return {size.x * kDragCentreShares[0].x, size.y * kDragCentreShares[0].y};
}

}  // namespace

VacuumAutoplayer::VacuumAutoplayer(const VacuumScene& objects, GhostChaseTuning tuning)
    : objects_(objects), tuning_(tuning) {}

void VacuumAutoplayer::LayOutSweep() {
  FloorRect area{{0.0f, 0.0f}, {0.0f, 0.0f}};
  float spacing = 1.0f / kRowsPerAttractRadius;
  if (const FloorSpawner* floor = objects_.floor) {
    area = Inset({Floor(floor->transform().position()), floor->size}, kWallMargin);
  }
  if (const DustManager* dust = objects_.dust) {
    const FloorRect field{Floor(dust->transform().position()), dust->spawnRegion};
    area = objects_.floor != nullptr ? Intersection(field, area) : field;
    spacing = dust->attractRadius;
  }
  sweep_.emplace(LawnMowerPoints(area, spacing * kRowsPerAttractRadius), kArriveRadius);
}

void VacuumAutoplayer::LookAtGhosts(Scene& scene) {
  ghosts_.clear();
  sightings_.clear();
  const double now = scene.time().time();
  for (const auto& object : scene.objects()) {
    if (object->destroyPending() || !object->activeInHierarchy()) continue;
    const Ghost* ghost = object->GetComponent<Ghost>();
    if (ghost == nullptr || !ghost->isActiveAndEnabled()) continue;
    GhostSighting sighting;
    sighting.position = ghost->transform().position();
    sighting.moveSpeed = ghost->moveSpeed;
    sighting.dying = ghost->dying;
    if (ghost->attacking) {
      const double restEnd = ghost->attackStartTime + static_cast<double>(ghost->attackCooldownTime);
      sighting.restLeft = static_cast<float>(std::max(0.0, restEnd - now));
    }
    ghosts_.push_back(ghost);
    sightings_.push_back(sighting);
  }
}

std::optional<std::size_t> VacuumAutoplayer::FindChased() const {
  if (chased_ == nullptr) return std::nullopt;
  for (std::size_t i = 0; i < ghosts_.size(); ++i) {
    if (ghosts_[i] == chased_ && ghosts_[i]->timeSinceSpawn >= chasedAge_) return i;
  }
  return std::nullopt;
}

void VacuumAutoplayer::BeginFrame(Scene& scene) {
  Input* input = scene.system<Input>();
  const PlayerController* player = objects_.player;
  const VacuumHead* nozzle = objects_.nozzle;
  if (input == nullptr || player == nullptr || nozzle == nullptr || stopped_) return;
  if (player->livesRemaining <= 0) {
    LetGo(*input);
    stopped_ = true;
    return;
  }
  // A pause holds the hand where it is: nothing moves to react to.
  if (scene.time().timeScale() == 0.0f) return;
  if (!sweep_) LayOutSweep();

  LookAtGhosts(scene);
  NozzleSighting view;
  view.character = player->transform().position();
  view.characterVelocity = player->rb() != nullptr ? player->rb()->velocity() : player->velocity;
  view.mouth = nozzle->mouth != nullptr ? nozzle->mouth->transform().position() : nozzle->transform().position();
  view.characterSpeed = player->moveSpeed;
  view.coneReach = nozzle->ghostEatDst;
  view.secondsToGhostEating = nozzle->SecondsToGhostEatingMode();

  const std::optional<std::size_t> chased = FindChased();
  const GhostChaseChoice choice = ChooseGhost(sightings_, view, chased, holding_, tuning_);
  chasing_ = choice.target.has_value();
  if (chasing_) {
    chased_ = ghosts_[*choice.target];
    chasedAge_ = chased_->timeSinceSpawn;
    SetHold(*input, choice.hold);
    Steer(scene, *input, choice.steer);
    return;
  }
  chased_ = nullptr;
  SetHold(*input, false);
  const Vec2 own = Floor(view.character);
  const Vec2 to = sweep_->Target(own, scene.time().deltaTime()) - own;
  Steer(scene, *input, to.Length() > kArriveRadius * 0.5f ? to.Normalized() : Vec2{});
}

void VacuumAutoplayer::SetHold(Input& input, bool hold) {
  if (hold != holding_) input.SetKey(VacuumHead::ModeKey, hold);
  holding_ = hold;
  if (hold) ++framesHeld_;
}

void VacuumAutoplayer::Steer(Scene& scene, Input& input, Vec2 direction) {
  if (direction.Length() == 0.0f) {
    if (dragging_) input.SetPointer(false);
    dragging_ = false;
    return;
  }
  // The finger goes down first; the stick takes its centre there and the
  // drag follows from the next frame.
  if (!dragging_) {
    dragCentre_ = DragCentre(scene);
    input.SetPointer(true, dragCentre_);
    dragging_ = true;
    return;
  }
  const FloatingJoystick* stick = scene.FindFirst<FloatingJoystick>();
  const float radius = stick != nullptr ? stick->radius : kDefaultStickRadius;
  // The finger stays on the screen: the character walks at its one speed
  // however far the stick is pushed, so a shorter drag steers the same.
  const Vec2 size = ScreenSize(scene);
  const float room = std::min({dragCentre_.x, size.x - dragCentre_.x, dragCentre_.y, size.y - dragCentre_.y});
  const float reach = std::max(1.0f, std::min(radius, room));
  // Screen y grows downwards: up the screen is +z on the floor.
  input.MovePointer({dragCentre_.x + direction.x * reach, dragCentre_.y - direction.y * reach});
}

void VacuumAutoplayer::LetGo(Input& input) {
  if (holding_) input.SetKey(VacuumHead::ModeKey, false);
  holding_ = false;
  if (dragging_) input.SetPointer(false);
  dragging_ = false;
  chasing_ = false;
  chased_ = nullptr;
}

}  // namespace fc
