/*
 * Runs the fire-fighter: walking, choosing a target, throwing water, and the grid of cells where
 * civilians may be placed. Fires that enter the trigger volume are listed, and the list keeps a
 * Shoot routine going that picks the nearest and starts a shot. A shot is a chain of tweens: the
 * aim, the main throw and, on tiers that have them, the followers; isShootingEnemy stays up until
 * the last link ends the shot. Start has to prepare the stream heads and the cells first. Freeze,
 * death and resume work through PauseGamePlay, which Move and Shoot read.
 */
#include "player/player.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "crew/box_formation.h"
#include "game/ai_manager.h"
#include "game/constants.h"
#include "game/layer_manager.h"
#include "game/sound_names.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/settings_store.h"
#include "platform/misc/aim_solver.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "player/character_collison.h"
#include "player/player_input.h"
#include "ui/game_over_screen.h"
#include "ui/level_up_screen.h"
#include "ui/ui_manager.h"
#include "util/targets_in_reach.h"

namespace fc {

namespace {
std::string ProgressText(int current, int total) { return std::to_string(current) + "/" + std::to_string(total); }
}  // namespace

void Player::Awake() { InitializeUpgradeData(); }

// Current values come from the settings store, and a missing store or key falls back to
// upgradeData; the increments and rates come from upgradeData alone. Calling this again rereads
// the store, so a changed value that was not saved there is lost.
void Player::InitializeUpgradeData() {
  const SettingsStore* store = scene().service<SettingsStore>();
  auto storedFloat = [&](const char* key, float fallback) {
    return store != nullptr && store->HasKey(key) ? store->GetFloat(key, fallback) : fallback;
  };
  flameDeductionAmount =
      storedFloat(Constants::PREFS_CURRENT_FLAME_DEDUCTION_AMOUNT, upgradeData.FireHPReductionDefault);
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
  // Saved data must not crash the game: an index outside the tiers is
  // brought back into them.
  const int tiers = static_cast<int>(powerShoots.size());
  // With three tiers a stored 7 becomes 2 and a stored -1 becomes 0. With no tiers the index stays
  // as read, and StartMainThrow ends the shot without a throw.
  if (tiers > 0) powerShootIndex = std::clamp(powerShootIndex, 0, tiers - 1);
}

void Player::InitializeLevelProgressData(int levelProgress, int killRate, const std::function<void()>& action) {
  currentLevelProgress = 0;
  levelIncreaseAtKill = killRate;
  totalLevelProgress = levelProgress;
  if (UIManager* ui = UIManager::Instance()) {
    ui->SetLevelProgress(0.0f, ProgressText(currentLevelProgress, totalLevelProgress), false);
  }
  // The action may be empty. It runs last, so it finds the counters and the bar already reset.
  if (action) action();
}

void Player::SetAimRigsEnabled(bool enabled) {
  if (aimC != nullptr) aimC->setEnabled(enabled);
  if (aimCHead != nullptr) aimCHead->setEnabled(enabled);
}

// Holds the fire-fighter without stopping time, which OnPause adds. The aim tween is paused and
// not killed, so a shot still being aimed can go on when OnResume plays it again.
void Player::CharacterFreeze() {
  if (aiManager != nullptr) aiManager->PauseGamePlay = true;
  characterShouldStartMoving = false;
  LogInfo(std::string("player paused") + (aiManager != nullptr && aiManager->PauseGamePlay ? "True" : "False"));
  SetAimRigsEnabled(false);
  if (_particleSystems[0] != nullptr && !_particleSystems[0]->isPaused()) _particleSystems[0]->Pause(true);
  if (animatorCharacter_ != nullptr && animatorCharacter_->speed != 0.0f) animatorCharacter_->speed = 0.0f;
  if (rotatetween.IsValid() && rotatetween.IsPlaying()) rotatetween.Pause();
}

// Unlike CharacterFreeze, this does not keep the shot for later: the aim and the main throw are
// killed and the target is dropped. Emptying the list of near fires also lets NearFireCrackle fade
// out.
void Player::CharacterDeath() {
  if (aiManager != nullptr) aiManager->PauseGamePlay = true;
  characterShouldStartMoving = false;
  LogInfo(std::string("player paused") + (aiManager != nullptr && aiManager->PauseGamePlay ? "True" : "False"));
  SetAimRigsEnabled(false);
  if (_particleSystems[0] != nullptr && !_particleSystems[0]->isPaused()) _particleSystems[0]->Pause(true);
  if (rotatetween.IsValid()) rotatetween.Kill(false);
  if (bulletSeq.IsValid()) bulletSeq.Kill(false);
  if (aimC != nullptr) aimC->SetTarget(nullptr);
  if (aimCHead != nullptr) aimCHead->SetTarget(nullptr);
  // The controller's speed is left alone here, because a controller held at speed 0 would not play
  // the animation that DeathPlayer triggers.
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
  // A level-up or game-over flow holds a frozen or dead fire-fighter until
  // its own restart: a resume from elsewhere (a power chosen after the bar
  // filled as the fire-fighter died) restores time only.
  const UIManager* ui = UIManager::Instance();
  const bool levelUpHolds = ui != nullptr && ui->levelUpScreen != nullptr &&
                            (ui->levelUpScreen->virtualLevelUpScreenOn || ui->levelUpScreen->flowRunning());
  const bool gameOverHolds = ui != nullptr && ui->gameOverScreen != nullptr && ui->gameOverScreen->running();
  if (!levelUpHolds && !gameOverHolds) {
    characterShouldStartMoving = true;
    dead_ = false;
    if (aiManager != nullptr) aiManager->PauseGamePlay = false;
    SetAimRigsEnabled(true);
    if (_particleSystems[0] != nullptr && _particleSystems[0]->isPaused()) _particleSystems[0]->Play(true);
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
  // The scene's own heads serve the test shot and give the copies made by CopyStreamHeads their
  // starting pose; ordinary throws fly the copies.
  for (GameObject* head : waterShootingPistols) {
    if (head != nullptr) head->SetActive(false);
  }
  for (size_t i = 0; i < 2; ++i) {
    _particleSystems[i] =
        waterShootingPistols[i] != nullptr ? waterShootingPistols[i]->GetComponent<ParticleSystem>() : nullptr;
  }
  CopyStreamHeads();
  if (playerHose != nullptr && backHose != nullptr)
    playerHose->transform().setPosition(backHose->transform().position());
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

// Expresses the walk direction in the fire-fighter's own axes, so the controller can tell a
// sidestep from a stride. Facing +x with an input of (0, 0, 1), the forward part is 0 and the
// right part -1, a step to the left.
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
    // Flattened so that a camera looking down does not weaken forward: (0, -0.8, 0.6) becomes (0,
    // 0, 0.6) and then, normalised, (0, 0, 1).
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
    // The angle is in degrees from +z towards +x, to match Quat::Euler about y: a move of (1, 0,
    // 0) gives 90.
    _targetAngle = std::atan2(move.x, move.z) * 57.29578f;
    // With a target chosen, walking does not turn the body, so it can back away or sidestep while
    // shooting. Without one, the model eases back to its neutral rotation under the root while the
    // root turns to the walk direction. With a 0.02 s step and a turnSpeed of 10, each step covers
    // a fifth of the angle that remains.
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
    // isIdleShoot goes up when a shot is aimed while standing and is lowered by walking, not by
    // the end of the shot, so the hose stays in front between two shots from one spot.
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
  // A fire is listed once however many of its contacts arrive. The list's length also drives
  // NearFireCrackle, where three fires give 3 / 6 = 0.5, so a repeat would make the crackle louder
  // as well.
  if (std::find(allNearEnemies.begin(), allNearEnemies.end(), fire) != allNearEnemies.end()) return;
  allNearEnemies.push_back(fire);
  if (!ShootRoutineHolder) ShootRoutineHolder = StartRoutine(Shoot());
}

void Player::OnTriggerExit(Collider& other) {
  LeaveReach(allNearEnemies, currentClosestEnemy, waterShootingPistols, &other.gameObject());
}

GameObject* Player::GetClosestEnemyFromList() { return NearestInReach(allNearEnemies, transform().position()); }

Routine Player::Shoot() {
  while (true) {
    if (allNearEnemies.empty()) {
      // Cleared before the routine ends, since OnTriggerEnter starts a new one only while the
      // holder is empty; left set, it would keep later fires from being shot at.
      ShootRoutineHolder.reset();
      co_return;
    }
    // Each wait is one frame; the pass goes on after it, so the target is
    // chosen again every pass, also while a shot is in the air.
    if (DropTargetGoneOut(allNearEnemies, currentClosestEnemy)) co_await NextFrame{};
    if (isShootingEnemy) co_await NextFrame{};
    currentClosestEnemy = GetClosestEnemyFromList();
    const bool held = aiManager != nullptr && aiManager->PauseGamePlay;
    if (currentClosestEnemy != nullptr && !isShootingEnemy && !held) {
      // Raised before the call because ShootParticleEffect lowers it again when it cannot begin a
      // shot. Raised afterwards, it would stay up with no tween to clear it, and the shooting
      // would stop.
      isShootingEnemy = true;
      ShootParticleEffect();
    }
    co_await NextFrame{};
  }
}

// Returns null for an empty template, which the throw code allows for by testing each head. The
// copy takes the pose of the scene head with the same index and stays inactive until a throw needs
// it.
GameObject* Player::CopyHead(size_t which) {
  const Template& source = waterShootingPistolTemplates[which];
  if (source.empty()) return nullptr;
  GameObject& copy = scene().Instantiate(source);
  if (waterShootingPistols[which] != nullptr) {
    copy.transform().setPosition(waterShootingPistols[which]->transform().position());
    copy.transform().setRotation(waterShootingPistols[which]->transform().rotation());
  }
  copy.SetActive(false);
  return &copy;
}

// Each stream gets its own pair of heads, since the main streams of a tier fly at the same time.
// The pair shares one hit volume, the collider of head 0, so a stream without that head has no
// collider to switch on.
void Player::CopyStreamHeads() {
  for (PowerShootObjects& tier : powerShoots) {
    for (PowerShootObjectContainer& container : tier.AllPowerShooter) {
      auto fill = [this](auto& stream) {
        for (size_t i = 0; i < 2; ++i) {
          stream.waterShootingPistols[i] = CopyHead(i);
          stream.particleSystems[i] = stream.waterShootingPistols[i] != nullptr
                                          ? stream.waterShootingPistols[i]->template GetComponent<ParticleSystem>()
                                          : nullptr;
        }
        stream.waterCollider = stream.waterShootingPistols[0] != nullptr
                                   ? stream.waterShootingPistols[0]->template GetComponent<Collider>()
                                   : nullptr;
      };
      fill(container.MainPowerShootObject);
      if (container.shouldHaveFollower) fill(container.followingPowerShootObject);
    }
  }
}

namespace {

// A tween of a head's position to a fixed point.
Tween MoveHead(Scene& scene, GameObject* head, Vec3 to, float seconds) {
  // The tween keeps a raw pointer to the head's transform, so the head must not be null and must
  // outlive the tween. The end point is copied, so the head flies to where that point was when the
  // tween was made, even if it has moved since.
  Transform* t = &head->transform();
  return scene.tweens().To([t] { return t->position(); }, [t](Vec3 p) { t->setPosition(p); }, to, seconds);
}

void Restart(GameObject* head, Vec3 at) {
  if (head == nullptr) return;
  head->SetActive(false);
  head->transform().setPosition(at);
  head->SetActive(true);
}

}  // namespace

// Cuts a shot short in its aim, its main throw or its follower throw. The handles are emptied as
// well as killed, because OnStepCompleteBulletSeq takes a valid repeatSeq to mean that the
// followers are already under way.
void Player::StopWaterStreams() {
  if (rotatetween.IsValid()) rotatetween.Kill(false);
  for (Sequence* sequence : {&bulletSeq, &repeatSeq}) {
    if (sequence->IsValid()) sequence->Kill(false);
    *sequence = Sequence{};
  }
  auto hide = [](auto& stream) {
    // Needed besides the kills: the main throw's kill callback hides its heads but leaves the
    // collider on, and the follower throw has no kill callback.
    if (stream.waterCollider != nullptr) stream.waterCollider->setEnabled(false);
    for (GameObject* head : stream.waterShootingPistols) {
      if (head != nullptr) head->SetActive(false);
    }
  };
  for (PowerShootObjects& tier : powerShoots) {
    for (PowerShootObjectContainer& container : tier.AllPowerShooter) {
      hide(container.MainPowerShootObject);
      hide(container.followingPowerShootObject);
    }
  }
  isShootingEnemy = false;
  EndShot();
}

void Player::EndShot() {
  if (aimC != nullptr) aimC->SetTarget(nullptr);
  if (aimCHead != nullptr) aimCHead->SetTarget(nullptr);
  currentClosestEnemy = nullptr;
  isShootingEnemy = false;
}

void Player::ShootParticleEffect() {
  if (forceShoot) {
    // The test shot: both template heads straight ahead over 1 s.
    GameObject* head0 = waterShootingPistols[0];
    GameObject* head1 = waterShootingPistols[1];
    if (head0 == nullptr || head1 == nullptr || shootPoint == nullptr) {
      isShootingEnemy = false;
      return;
    }
    const Vec3 p = transform().TransformPoint(shootPoint->transform().localPosition() + Vec3{0.0f, 0.0f, 10.0f});
    Sequence test = scene().tweens().NewSequence();
    Tween move0 = MoveHead(scene(), head0, p, 1.0f);
    Tween move1 = MoveHead(scene(), head1, p, 1.0f);
    currentTweens.push_back(move0);
    currentTweens.push_back(move1);
    test.Append(move0).Insert(0.0f, move1);
    const Vec3 from = shootPoint->transform().position();
    test.OnStart([head0, head1, from] {
      for (GameObject* head : {head0, head1}) {
        head->transform().setPosition(from);
        head->SetActive(true);
      }
    });
    test.OnComplete([this, head0, head1] {
      head0->SetActive(false);
      head1->SetActive(false);
      isShootingEnemy = false;
      currentClosestEnemy = nullptr;
    });
    return;
  }

  if (currentClosestEnemy == nullptr) {
    isShootingEnemy = false;
    return;
  }
  const int tierIndex = powerShootIndex;
  if (aimC != nullptr) aimC->SetTarget(&currentClosestEnemy->transform());
  if (aimCHead != nullptr) aimCHead->SetTarget(&currentClosestEnemy->transform());
  const Vec3 to = currentClosestEnemy->transform().position() - transform().position();
  currentShootAngle = std::atan2(to.x, to.z) * 57.29578f;

  // The progress value serves as a timer: the tween's completion, 0.4 s later, starts the throw.
  // The tier was read before the wait, so a powerShootIndex changed during the aim applies from
  // the next shot.
  aimProgress_ = 0.0f;
  rotatetween = scene().tweens().To([this] { return aimProgress_; }, [this](float a) { aimProgress_ = a; }, 1.0f, 0.4f);
  rotatetween.OnStart([this] {
    if (_isIdle) {
      isIdleShoot = true;
      SetIdleHoseAnimatorWeight();
    }
  });
  rotatetween.OnComplete([this, tierIndex] { StartMainThrow(tierIndex); });
}

// Flies the tier's main streams together in one sequence. Its callbacks keep references into
// powerShoots, so the tiers and containers must stay where they are until the sequence is over. An
// index outside the tiers, or a tier without containers, ends the shot at once, which lets Shoot
// try again on a later pass.
void Player::StartMainThrow(int tierIndex) {
  if (tierIndex < 0 || tierIndex >= static_cast<int>(powerShoots.size()) ||
      powerShoots[static_cast<size_t>(tierIndex)].AllPowerShooter.empty()) {
    // No streams to throw: the shot ends with its aim.
    EndShot();
    return;
  }
  PowerShootObjects& tier = powerShoots[static_cast<size_t>(tierIndex)];
  bulletSeq = scene().tweens().NewSequence();
  initialShootPointsForFollowingPowerShoots.clear();

  PowerShootObject& lead = tier.AllPowerShooter[0].MainPowerShootObject;
  const Vec3 des = lead.shootEndPoint != nullptr ? lead.shootEndPoint->transform().position() : transform().position();
  if (lead.waterShootingPistols[0] != nullptr)
    bulletSeq.Append(MoveHead(scene(), lead.waterShootingPistols[0], des, speedWaterThrow));
  if (lead.waterShootingPistols[1] != nullptr) {
    bulletSeq.Insert(0.0f, MoveHead(scene(), lead.waterShootingPistols[1], des, speedWaterThrow));
  }
  ThrowRecord& record = TakeThrowRecord();
  record.tier = &tier;
  record.lead = &lead;
  record.tierIndex = tierIndex;
  record.destination = des;
  bulletSeq.OnUpdate([this, &record] {
    const PowerShootObject& leadStream = *record.lead;
    if (!record.tier->isHavingFollower || leadStream.waterShootingPistols[0] == nullptr) return;
    distanceInitialShoot =
        (record.destination - leadStream.waterShootingPistols[0]->transform().position()).SqrLength();
    // The distance is squared, so 49 stands for 7 units: a head 8 units away (64) waits, and one 6
    // units away (36) launches the followers. Later updates pass this test too, and the repeatSeq
    // check in OnStepCompleteBulletSeq keeps them from launching again.
    if (distanceInitialShoot < 49.0f) {
      OnStepCompleteBulletSeq(record.tierIndex, initialShootPointsForFollowingPowerShoots);
    }
  });
  for (size_t i = 0; i < tier.AllPowerShooter.size(); ++i) {
    PowerShootObjectContainer& container = tier.AllPowerShooter[i];
    PowerShootObject& stream = container.MainPowerShootObject;
    const Vec3 end = stream.shootEndPoint != nullptr ? stream.shootEndPoint->transform().position() : des;
    // Stored before the lead is skipped, so that each entry lines up with its container among
    // those that have a follower; OnStepCompleteBulletSeq pairs the two lists by index.
    if (container.shouldHaveFollower) initialShootPointsForFollowingPowerShoots.push_back(end);
    if (i == 0) continue;
    for (GameObject* head : stream.waterShootingPistols) {
      if (head != nullptr) bulletSeq.Insert(0.0f, MoveHead(scene(), head, end, speedWaterThrow));
    }
  }
  bulletSeq.OnStart([this, &tier] {
    const Vec3 nozzle = shootPoint != nullptr ? shootPoint->transform().position() : transform().position();
    PlaySound(scene(), SoundNames::WaterThrow, nozzle);
    for (PowerShootObjectContainer& container : tier.AllPowerShooter) {
      PowerShootObject& stream = container.MainPowerShootObject;
      if (stream.waterCollider != nullptr) stream.waterCollider->setEnabled(true);
      const Vec3 from = stream.shootPoint != nullptr ? stream.shootPoint->transform().position() : Vec3{};
      for (GameObject* head : stream.waterShootingPistols) Restart(head, from);
    }
  });
  bulletSeq.OnComplete([this, &tier] {
    for (PowerShootObjectContainer& container : tier.AllPowerShooter) {
      if (container.MainPowerShootObject.waterCollider != nullptr)
        container.MainPowerShootObject.waterCollider->setEnabled(false);
    }
    // On a tier with followers the shot is not over yet: the end of the follower sequence calls
    // EndShot instead.
    if (tier.isHavingFollower) return;
    repeatSeq = Sequence{};
    EndShot();
  });
  // The last callback of the sequence, at its end and at a kill alike.
  bulletSeq.OnKill([&tier, &record] {
    for (PowerShootObjectContainer& container : tier.AllPowerShooter) {
      PowerShootObject& stream = container.MainPowerShootObject;
      const Vec3 back = stream.shootPoint != nullptr ? stream.shootPoint->transform().position() : Vec3{};
      for (GameObject* head : stream.waterShootingPistols) {
        if (head == nullptr) continue;
        head->SetActive(false);
        head->transform().setPosition(back);
      }
    }
    record.inFlight = false;
  });
}

// Records are held by pointer because a throw's callbacks keep a reference to their record, which
// must stay valid when the list grows. A record is handed out again only after the kill callback
// has cleared inFlight, so two throws alive at once do not share one.
Player::ThrowRecord& Player::TakeThrowRecord() {
  auto free = std::find_if(throwRecords_.begin(), throwRecords_.end(),
                           [](const std::unique_ptr<ThrowRecord>& record) { return !record->inFlight; });
  if (free == throwRecords_.end()) free = throwRecords_.insert(free, std::make_unique<ThrowRecord>());
  (*free)->inFlight = true;
  return **free;
}

void Player::OnStepCompleteBulletSeq(int currentWaterIndex, const std::vector<Vec3>& initialShootVectors) {
  if (repeatSeq.IsValid()) return;
  if (currentWaterIndex < 0 || currentWaterIndex >= static_cast<int>(powerShoots.size())) return;
  PowerShootObjects& tier = powerShoots[static_cast<size_t>(currentWaterIndex)];
  repeatSeq = scene().tweens().NewSequence();
  allFollowingPowers.clear();
  for (PowerShootObjectContainer& container : tier.AllPowerShooter) {
    if (container.shouldHaveFollower) allFollowingPowers.push_back(&container);
  }
  for (size_t i = 0; i < allFollowingPowers.size() && i < initialShootVectors.size(); ++i) {
    FollowerPowerShootObject& follower = allFollowingPowers[i]->followingPowerShootObject;
    for (size_t h = 0; h < 2; ++h) {
      GameObject* head = follower.waterShootingPistols[h];
      if (head == nullptr) continue;
      Tween headMove = MoveHead(scene(), head, initialShootVectors[i], speedWaterThrow);
      if (i == 0 && h == 0)
        repeatSeq.Append(headMove);
      else
        repeatSeq.Insert(0.0f, headMove);
    }
  }
  // The callbacks get their own copy of the list, since allFollowingPowers is refilled at each
  // launch.
  std::vector<PowerShootObjectContainer*> followers = allFollowingPowers;
  repeatSeq.OnStart([followers] {
    for (PowerShootObjectContainer* container : followers) {
      FollowerPowerShootObject& follower = container->followingPowerShootObject;
      if (follower.waterCollider != nullptr) follower.waterCollider->setEnabled(true);
      GameObject* end = container->MainPowerShootObject.shootEndPoint;
      for (ParticleSystem* emitter : follower.particleSystems) {
        if (emitter == nullptr || end == nullptr) continue;
        emitter->main().simulationSpace = SimulationSpace::Custom;
        emitter->main().customSimulationSpace = &end->transform();
      }
      GameObject* start = container->MainPowerShootObject.shootPoint;
      const Vec3 from = start != nullptr ? start->transform().position() : Vec3{};
      for (GameObject* head : follower.waterShootingPistols) Restart(head, from);
    }
  });
  repeatSeq.OnComplete([this, followers] {
    repeatSeq = Sequence{};
    EndShot();
    for (PowerShootObjectContainer* container : followers) {
      if (container->followingPowerShootObject.waterCollider != nullptr) {
        container->followingPowerShootObject.waterCollider->setEnabled(false);
      }
    }
  });
}

// Lays the cells out in world space around the place where the formation stands now. With a scene
// grid of 5 x 5 the passes ask for 7 x 7, then 9 x 9, and so on. The size is read first because
// the formation's own fields are overwritten at the end.
void Player::ControlNodeGeneration() {
  if (formationFriend == nullptr) return;
  // Pass k lays out the grid 2k cells wider and deeper than the scene's;
  // the formation is left at the size of the last pass.
  const int width = formationFriend->_unitWidth;
  const int depth = formationFriend->_unitDepth;
  const Vec3 origin = formationFriend->transform().position();
  for (int pass = 1; pass <= kCellPasses; ++pass) {
    formationPoints = formationFriend->PointsOfGrid(width + 2 * pass, depth + 2 * pass);
    for (const Vec3& p : formationPoints) {
      availableNodes.emplace_back(p + origin, kCellSize);
      nodeT = &availableNodes.back();
    }
  }
  formationFriend->_unitWidth = width + 2 * kCellPasses;
  formationFriend->_unitDepth = depth + 2 * kCellPasses;
  nodeIndex_.Build(availableNodes);
  GetBoundNodes();
}

void Player::GetBoundNodes() {
  if (formationFriend == nullptr) return;
  // The window of cells near the fire-fighter: 7 wide and 11 deep.
  formationFriend->_unitWidth = kWindowWidth;
  formationFriend->_unitDepth = kWindowDepth;
  formationPoints = formationFriend->PointsOfGrid(kWindowWidth, kWindowDepth);
  currentNodes.clear();
  nodeBounds.clear();
  // Cells added to the list since the index was built (scene data may
  // append) are indexed again first.
  if (nodeIndex_.size() != availableNodes.size()) nodeIndex_.Build(availableNodes);
  // The formation's present position is used, while the cells stay where ControlNodeGeneration put
  // them, so the window slides over the cells as the formation moves.
  const Vec3 origin = formationFriend->transform().position();
  // Each point adds the cells that contain it without a check for repeats, so a cell holding two
  // points is listed twice and is twice as likely to be drawn in GetRandomBoundLocation as a cell
  // listed once.
  for (const Vec3& p : formationPoints) nodeIndex_.CellsContaining(p + origin, currentNodes);
}

// Returns null when the window is empty or its cells are all taken. The chosen cell is not marked
// here, so until something sets its occupied flag a later call may return it again.
NodeObject* Player::GetRandomBoundLocation() {
  if (currentNodes.empty()) return nullptr;
  std::vector<NodeObject*> free;
  for (NodeObject* node : currentNodes) {
    if (!node->occupied) free.push_back(node);
  }
  if (free.empty()) return nullptr;
  return free[static_cast<size_t>(scene().random().IntRange(0, static_cast<int>(free.size()) - 1))];
}

// x is a distance and not a fraction: from (0, 0, 0) towards (0, 0, 10), 3 gives (0, 0, 3), and 12
// goes past the end to (0, 0, 12).
Vec3 Player::LerpByDistance(Vec3 a, Vec3 b, float x) { return a + (b - a).Normalized() * x; }

std::string Player::StateName() const {
  // The order matters: CharacterDeath also sets PauseGamePlay, and CharacterFreeze also clears
  // characterShouldStartMoving, so the narrower state has to be tested first.
  if (dead_) return "dead";
  if (aiManager != nullptr && aiManager->PauseGamePlay) return "frozen";
  if (!characterShouldStartMoving) return "waiting";
  return walking_ ? "walking" : "idle";
}

}  // namespace fc
