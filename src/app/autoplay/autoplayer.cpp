#include "app/autoplay/autoplayer.h"

#include <limits>

#include "app/scenes/firefighting_scene.h"
#include "crew/enemy_object.h"
#include "fire/flame_object.h"
#include "game/ai_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/floating_joystick.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_system.h"
#include "player/player.h"
#include "ui/game_over_screen.h"
#include "ui/home_screen.h"
#include "ui/level_up_screen.h"
#include "ui/ui_manager.h"

namespace fc {

namespace {

// How close a fire may come before the fire-fighter backs away from it, and
// how close it waits by a burning ring.
constexpr float kDangerDistance = 7.0f;
constexpr float kRingWaitDistance = 6.5f;
// Ring fires stand still, so they are kept clear of only when they are this
// close (a ring can be placed right beside the fire-fighter).
constexpr float kRingClearance = 3.5f;

Vec2 ScreenSize(Scene& scene) {
  const UiSystem* ui = scene.system<UiSystem>();
  return ui != nullptr ? ui->screenSize() : kDefaultScreenSize;
}

}  // namespace

Autoplayer::Autoplayer(const FirefightingScene& objects, std::uint32_t seed) : objects_(objects), random_(seed) {}

void Autoplayer::Release(Scene& scene) {
  if (Input* input = scene.system<Input>()) input->SetPointer(false);
  hand_ = Hand::Up;
}

bool Autoplayer::Touch(Scene& scene) {
  Input* input = scene.system<Input>();
  if (input == nullptr) return false;
  const Vec2 size = ScreenSize(scene);
  input->SetPointer(true, {size.x * 0.5f, size.y * 0.5f});
  hand_ = Hand::Touching;
  holdFrames_ = 3;
  return true;
}

bool Autoplayer::PressPower(Scene& scene) {
  UIManager* ui = objects_.ui;
  Input* input = scene.system<Input>();
  if (ui == nullptr || input == nullptr || ui->resumePowerButton.empty()) return false;
  const auto index = static_cast<size_t>(random_.IntRange(0, static_cast<int>(ui->resumePowerButton.size()) - 1));
  const ButtonObject& button = ui->resumePowerButton[index];
  if (button.resumeBtn == nullptr) return false;
  const Rect rect = ScreenRectOf(button.resumeBtn->gameObject());
  input->SetPointer(true, rect.center());
  upgradesChosen_.push_back(button.resumeText != nullptr ? button.resumeText->text() : "");
  hand_ = Hand::Touching;
  holdFrames_ = 2;
  return true;
}

void Autoplayer::BeginFrame(Scene& scene) {
  if (hand_ == Hand::Touching) {
    if (--holdFrames_ <= 0) {
      Release(scene);
      waitFrames_ = 20;  // let the screen react before looking again
    }
    return;
  }
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  UIManager* ui = objects_.ui;
  // Screens that wait for a touch.
  if (ui != nullptr && ui->homeScreen != nullptr && ui->homeScreen->homeScreenOn &&
      ui->homeScreen->gameObject().activeInHierarchy()) {
    Release(scene);
    Touch(scene);
    return;
  }
  if (ui != nullptr && ((ui->levelUpScreen != nullptr && ui->levelUpScreen->isLevelUpScreenOn) ||
                        (ui->gameOverScreen != nullptr && ui->gameOverScreen->gameOverOn))) {
    Release(scene);
    Touch(scene);
    return;
  }
  // The upgrade panel, once it has slid in and play has stopped.
  if (ui != nullptr && ui->pausePanelUpgradeAnimator != nullptr && scene.time().timeScale() == 0.0f &&
      ui->pausePanelUpgradeAnimator->currentStateName() == "PauseIn" &&
      ui->pausePanelUpgradeAnimator->normalizedTime() >= 1.0f) {
    Release(scene);
    PressPower(scene);
    return;
  }
  // A panel on its way in or out is not touched through: wait for it.
  if (ui != nullptr && ui->pausePanelUpgradeAnimator != nullptr &&
      ui->pausePanelUpgradeAnimator->currentStateName() != "Hidden") {
    if (hand_ == Hand::Dragging) Release(scene);
    return;
  }
  Steer(scene);
}

void Autoplayer::Steer(Scene& scene) {
  Input* input = scene.system<Input>();
  const Player* player = objects_.player;
  const AIManager* director = objects_.director;
  if (input == nullptr || player == nullptr || director == nullptr || !player->characterShouldStartMoving) {
    if (hand_ == Hand::Dragging) Release(scene);
    return;
  }
  const Vec3 own = player->transform().position();
  Vec3 wish;

  // Towards the nearest trapped civilian; outside its ring while it burns.
  float best = std::numeric_limits<float>::max();
  for (const EnemyObject* civilian : director->generatedEnemyObjects) {
    const Vec3 to = civilian->transform().position() - own;
    const float distance = Vec3{to.x, 0.0f, to.z}.Length();
    if (distance >= best) continue;
    best = distance;
    const bool ringBurning = !civilian->surroundedFireObject.empty();
    wish = ringBurning && distance < kRingWaitDistance ? Vec3{} : Vec3{to.x, 0.0f, to.z}.Normalized();
  }
  // Away from fires that come too close, the nearer the stronger.
  Vec3 away;
  for (const FlameObject* fire : director->generatedFlameObjects) {
    const Vec3 from = own - fire->transform().position();
    const float distance = Vec3{from.x, 0.0f, from.z}.Length();
    if (fire->assignedEnemy != nullptr && distance >= kRingClearance) continue;  // ring fires stay put
    if (distance < kDangerDistance && distance > 0.0f) {
      away = away + Vec3{from.x, 0.0f, from.z} * ((kDangerDistance - distance) / (distance * kDangerDistance));
    }
  }
  if (away.Length() > 0.0f) wish = (wish * 0.3f + away.Normalized()).Normalized();
  // A little wandering when there is nothing to do, from the seed.
  if (wish.Length() == 0.0f) {
    if (--wanderFrames_ <= 0) {
      wanderFrames_ = random_.IntRange(30, 120);
      wander_ = random_.Range(0.0f, 1.0f) < 0.5f ? Vec2{} : random_.InsideUnitCircle().Normalized();
    }
    wish = {wander_.x, 0.0f, wander_.y};
  }

  if (wish.Length() == 0.0f) {
    if (hand_ == Hand::Dragging) Release(scene);
    return;
  }
  // Drag the joystick: down at a point of the lower screen, then along the
  // wished direction (screen y grows downwards).
  const Vec2 size = ScreenSize(scene);
  const FloatingJoystick* stick = scene.FindFirst<FloatingJoystick>();
  const float radius = stick != nullptr ? stick->radius : 120.0f;
  if (hand_ != Hand::Dragging) {
    dragCentre_ = {size.x * 0.5f, size.y * 0.8f};
    input->SetPointer(true, dragCentre_);
    hand_ = Hand::Dragging;
    return;
  }
  input->MovePointer({dragCentre_.x + wish.x * radius, dragCentre_.y - wish.z * radius});
}

}  // namespace fc
