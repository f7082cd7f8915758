#include "player/player.h"

#include <algorithm>
#include <cmath>

#include "crew/box_formation.h"
#include "game/ai_manager.h"
#include "game/layer_manager.h"
#include "game/constants.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/settings_store.h"
#include "platform/misc/aim_solver.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "player/character_collison.h"
#include "player/player_input.h"
#include "ui/level_up_screen.h"
#include "ui/ui_manager.h"

namespace fc {

namespace {
std::string ProgressText(int current, int total) { return std::to_string(current) + "/" + std::to_string(total); }
}  // namespace

void Player::Awake() { InitializeUpgradeData(); }

void Player::InitializeUpgradeData() {
  const SettingsStore* store = scene().service<SettingsStore>();
  auto storedFloat = [&](const char* key, float fallback) {
    return store != nullptr && store->HasKey(key) ? store->GetFloat(key, fallback) : fallback;
  };
  flameDeductionAmount = storedFloat(Constants::PREFS_CURRENT_FLAME_DEDUCTION_AMOUNT, upgradeData.FireHPReductionDefault);
  flameDeductionAmountOnPowerUp = upgradeData.FireHPReductionIncremental;
  blackSkidMarkDuration = upgradeData.FireBlackSkidMarkDuration;
  blackSkidMarkFrequency = upgradeData.FireBlackSkidMarkFrequency;
  speedWaterThrow = storedFloat(Constants::PREFS_CURRENT_WATER_THROW_SPEED, upgradeData.WaterThrowDefaultSpeed());
  minSpeedWaterThrow = upgradeData.minWaterThrowSpeed;
  rateSpeedWaterThrow = upgradeData.UpgradeWaterSpeedRate();
  moveSpeed = storedFloat(Constants::PREFS_CURRENT_PLAYER_SPEED, upgradeData.moveSpeedDefault);
  powerShootIndex = store != nullptr && store->HasKey(Constants::PREFS_CURRENT_POWER_SHOOT_INDEX)
                        ? store->GetInt(Constants::PREFS_CURRENT_POWER_SHOOT_INDEX, 0)
                        : 0;
  speedIncreaseRate = upgradeData.moveSpeedIncremental;
}

void Player::InitializeLevelProgressData(int levelProgress, int killRate, const std::function<void()>& action) {
  currentLevelProgress = 0;
  levelIncreaseAtKill = killRate;
  totalLevelProgress = levelProgress;
  if (UIManager* ui = UIManager::Instance()) {
    ui->SetLevelProgress(0.0f, ProgressText(currentLevelProgress, totalLevelProgress), false);
  }
  if (action) action();
}

void Player::SetAimRigsEnabled(bool enabled) {
  if (aimC != nullptr) aimC->setEnabled(enabled);
  if (aimCHead != nullptr) aimCHead->setEnabled(enabled);
}

void Player::CharacterFreeze() {
  if (aiManager != nullptr) aiManager->PauseGamePlay = true;
  characterShouldStartMoving = false;
  LogInfo(std::string("player paused") + (aiManager != nullptr && aiManager->PauseGamePlay ? "True" : "False"));
  SetAimRigsEnabled(false);
  if (animatorCharacter_ != nullptr && animatorCharacter_->speed != 0.0f) animatorCharacter_->speed = 0.0f;
  if (rotatetween.IsValid() && rotatetween.IsPlaying()) rotatetween.Pause();
}

void Player::CharacterDeath() {
  if (aiManager != nullptr) aiManager->PauseGamePlay = true;
  characterShouldStartMoving = false;
  LogInfo(std::string("player paused") + (aiManager != nullptr && aiManager->PauseGamePlay ? "True" : "False"));
  SetAimRigsEnabled(false);
  if (rotatetween.IsValid()) rotatetween.Kill(false);
  if (bulletSeq.IsValid()) bulletSeq.Kill(false);
  if (aimC != nullptr) aimC->SetTarget(nullptr);
  if (aimCHead != nullptr) aimCHead->SetTarget(nullptr);
  if (animatorCharacter_ != nullptr) {
    animatorCharacter_->SetFloat("VelocityZ", 0.0f);
    animatorCharacter_->SetFloat("VelocityX", 0.0f);
  }
  // The routine itself goes on: it finds the list empty and ends.
  ShootRoutineHolder.reset();
  allNearEnemies.clear();
  isShootingEnemy = false;
  currentClosestEnemy = nullptr;
  dead_ = true;
  DeathPlayer();
}

void Player::OnPause() {
  CharacterFreeze();
  if (scene().time().timeScale() != 0.0f) scene().time().setTimeScale(0.0f);
}

void Player::OnResume() {
  const UIManager* ui = UIManager::Instance();
  const bool levelUpHolds = ui != nullptr && ui->levelUpScreen != nullptr && ui->levelUpScreen->virtualLevelUpScreenOn;
  if (!levelUpHolds) {
    characterShouldStartMoving = true;
    dead_ = false;
    if (aiManager != nullptr) aiManager->PauseGamePlay = false;
    SetAimRigsEnabled(true);
    if (animatorCharacter_ != nullptr && animatorCharacter_->speed != 1.0f) animatorCharacter_->speed = 1.0f;
    if (rotatetween.IsValid() && !rotatetween.IsPlaying()) rotatetween.Play();
  }
  if (scene().time().timeScale() != 1.0f) scene().time().setTimeScale(1.0f);
}

void Player::PauseTheGame() {
  if (aiManager == nullptr) return;
  ++pausecounter;
  if (pausecounter % 2 == 1) {
    aiManager->pauseManager.Resume();
  } else {
    aiManager->pauseManager.Pause();
  }
}

void Player::Start() {
  rb = gameObject().GetComponent<Rigidbody>();
  animatorCharacter_ = gameObject().GetComponent<Animator>();
  formationBaseFriend = formationFriend;
  ControlNodeGeneration();
  for (GameObject* head : waterShootingPistols) {
    if (head != nullptr) head->SetActive(false);
  }
  if (playerHose != nullptr && backHose != nullptr) playerHose->transform().setPosition(backHose->transform().position());
}

void Player::Update() {
  if (_playerInput != nullptr) _playerInput->UpdateInput();
  if (shootHolder != nullptr && gunPoint != nullptr) {
    shootHolder->transform().setPosition(gunPoint->transform().position());
    gunRotation = {0.0f, gunPoint->transform().eulerAngles().y, 0.0f};
    shootHolder->transform().setEulerAngles(gunRotation);
  }
}

void Player::SnapHoseTo(const MeshRenderer* anchor) {
  if (playerHose == nullptr || anchor == nullptr) return;
  playerHose->transform().setPosition(anchor->transform().position());
  playerHose->transform().setRotation(anchor->transform().rotation());
}

void Player::WriteBlendValues(Vec3 raw) {
  if (animatorCharacter_ == nullptr) return;
  const Vec3 n = raw.Normalized();
  const float dt = scene().time().deltaTime();
  animatorCharacter_->SetFloat("VelocityZ", Vec3::Dot(n, transform().forward()), 0.01f, dt);
  animatorCharacter_->SetFloat("VelocityX", Vec3::Dot(n, transform().right()), 0.01f, dt);
}

void Player::Move() {
  if (aiManager != nullptr && aiManager->PauseGamePlay) {
    walking_ = false;
    if (rb != nullptr && rb->velocity() != Vec3::Zero()) rb->setVelocity(Vec3::Zero());
    return;
  }

  const Vec2 input = _playerInput != nullptr ? _playerInput->MoveInput() : Vec2{};
  horizontalInput = characterShouldStartMoving ? input.x : 0.0f;
  verticalInput = characterShouldStartMoving ? input.y : 0.0f;
  const Vec3 raw{horizontalInput, 0.0f, verticalInput};

  if (cameraTransform != nullptr) {
    Vec3 forward = cameraTransform->forward();
    forward.y *= 0.0f;
    _camForward = forward.Normalized();
    move = (verticalInput * _camForward + horizontalInput * cameraTransform->right()).Normalized();
  } else {
    move = raw.Normalized();
  }

  walking_ = raw.Length() >= 0.1f;
  if (walking_) {
    _isIdle = false;
    isIdleShoot = false;
    SnapHoseTo(frontHose);
    if (playerHosePipe != nullptr) playerHosePipe->SetActive(true);
    _targetAngle = std::atan2(move.x, move.z) * 57.29578f;
    if (currentClosestEnemy == nullptr) {
      const float t = scene().time().fixedDeltaTime() * turnSpeed;
      if (charCollision != nullptr) {
        Transform& model = charCollision->transform();
        model.setLocalRotation(Quat::Slerp(model.localRotation(), Quat::Identity(), t));
      }
      transform().setRotation(Quat::Slerp(transform().rotation(), Quat::Euler(0.0f, _targetAngle, 0.0f), t));
    }
    rotatedMove = Quat::Euler(0.0f, _targetAngle, 0.0f) * Vec3::Forward();
    _position = transform().position();
    if (rb != nullptr) rb->setVelocity(raw.Normalized() * moveSpeed);
    if (aiManager != nullptr) aiManager->RunALlAi();
  } else {
    if (isIdleShoot) {
      SnapHoseTo(frontHose);
      if (playerHosePipe != nullptr && !playerHosePipe->activeSelf()) playerHosePipe->SetActive(true);
    } else {
      SnapHoseTo(backHose);
      if (playerHosePipe != nullptr && playerHosePipe->activeSelf()) playerHosePipe->SetActive(false);
    }
    _isIdle = true;
    if (rb != nullptr) rb->setVelocity(Vec3::Zero());
    if (aiManager != nullptr) aiManager->StopAllAi();
  }
  WriteBlendValues(raw);
}

void Player::OnTriggerEnter(Collider& other) {
  const LayerManager* layers = LayerManager::Instance();
  if (layers == nullptr || other.gameObject().layer() != layers->enemyLayer) return;
  GameObject* fire = &other.gameObject();
  if (std::find(allNearEnemies.begin(), allNearEnemies.end(), fire) != allNearEnemies.end()) return;
  allNearEnemies.push_back(fire);
  if (!ShootRoutineHolder) ShootRoutineHolder = StartRoutine(Shoot());
}

void Player::OnTriggerExit(Collider& other) {
  GameObject* leaving = &other.gameObject();
  std::erase(allNearEnemies, leaving);
  if (leaving == currentClosestEnemy) {
    currentClosestEnemy = nullptr;
    for (GameObject* head : waterShootingPistols) {
      if (head != nullptr) head->SetActive(false);
    }
  }
}

GameObject* Player::GetClosestEnemyFromList() {
  std::erase_if(allNearEnemies, [](const GameObject* fire) { return !fire->activeInHierarchy(); });
  const Vec3 own = transform().position();
  GameObject* closest = nullptr;
  float best = 0.0f;
  // Strictly nearer wins, so at equal distance the earlier entry stays.
  for (GameObject* fire : allNearEnemies) {
    const float d = (fire->transform().position() - own).SqrLength();
    if (closest == nullptr || d < best) {
      closest = fire;
      best = d;
    }
  }
  return closest;
}

Routine Player::Shoot() {
  while (true) {
    if (allNearEnemies.empty()) {
      ShootRoutineHolder.reset();
      co_return;
    }
    if (currentClosestEnemy != nullptr && !currentClosestEnemy->activeInHierarchy()) {
      std::erase(allNearEnemies, currentClosestEnemy);
      currentClosestEnemy = nullptr;
      co_await NextFrame{};
      continue;
    }
    if (isShootingEnemy) {
      co_await NextFrame{};
      continue;
    }
    currentClosestEnemy = GetClosestEnemyFromList();
    const bool held = aiManager != nullptr && aiManager->PauseGamePlay;
    if (currentClosestEnemy != nullptr && !isShootingEnemy && !held) {
      isShootingEnemy = true;
      ShootParticleEffect();
    }
    co_await NextFrame{};
  }
}

void Player::ShootParticleEffect() {
  // The aim: both rigs turn to the fire. The water itself is thrown by the
  // stream tiers; without them the shot ends with the aim.
  if (currentClosestEnemy == nullptr) {
    isShootingEnemy = false;
    return;
  }
  if (aimC != nullptr) aimC->SetTarget(&currentClosestEnemy->transform());
  if (aimCHead != nullptr) aimCHead->SetTarget(&currentClosestEnemy->transform());
  const Vec3 to = currentClosestEnemy->transform().position() - transform().position();
  currentShootAngle = std::atan2(to.x, to.z) * 57.29578f;
  isShootingEnemy = false;
}

void Player::ControlNodeGeneration() {
  if (formationFriend == nullptr) return;
  for (int pass = 0; pass < kCellPasses; ++pass) {
    formationFriend->_unitDepth += 2;
    formationFriend->_unitWidth += 2;
    formationPoints = formationFriend->EvaluatePoints();
    const Vec3 origin = formationFriend->transform().position();
    for (const Vec3& p : formationPoints) {
      availableNodes.emplace_back(p + origin, kCellSize);
      nodeT = &availableNodes.back();
    }
  }
  nodeIndex_.Build(availableNodes);
  GetBoundNodes();
}

void Player::GetBoundNodes() {
  if (formationFriend == nullptr) return;
  formationFriend->_unitDepth = 11;
  formationFriend->_unitWidth = 7;
  formationPoints = formationFriend->EvaluatePoints();
  currentNodes.clear();
  nodeBounds.clear();
  // Cells added to the list since the index was built (scene data may
  // append) are indexed again first.
  if (nodeIndex_.size() != availableNodes.size()) nodeIndex_.Build(availableNodes);
  const Vec3 origin = formationFriend->transform().position();
  for (const Vec3& p : formationPoints) nodeIndex_.CellsContaining(p + origin, currentNodes);
}

NodeObject* Player::GetRandomBoundLocation() {
  if (currentNodes.empty()) return nullptr;
  std::vector<NodeObject*> free;
  for (NodeObject* node : currentNodes) {
    if (!node->occupied) free.push_back(node);
  }
  if (free.empty()) return nullptr;
  return free[static_cast<size_t>(scene().random().IntRange(0, static_cast<int>(free.size()) - 1))];
}

Vec3 Player::LerpByDistance(Vec3 a, Vec3 b, float x) { return a + (b - a).Normalized() * x; }

std::string Player::StateName() const {
  if (dead_) return "dead";
  if (aiManager != nullptr && aiManager->PauseGamePlay) return "frozen";
  if (!characterShouldStartMoving) return "waiting";
  return walking_ ? "walking" : "idle";
}

}  // namespace fc
