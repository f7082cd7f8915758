/*
 * Runs one fire from its first flame to its going out. InitializeFlame resets life, size and
 * colours and starts the burn marks; water entering the trigger then adds damage and starts a
 * flash and two shrinks, and the shrink of the lower size checks a frame later whether the life is
 * spent. Going out updates the kill counts, the level bar and the lists that hold the fire. The
 * routines share the fire's fields across waits, so new ones often have to stop older ones first.
 */
#include "fire/flame_object.h"

#include <algorithm>

#include "crew/enemy_object.h"
#include "crew/position_tracker.h"
#include "fire/black_skid_mark.h"
#include "fire/color_container.h"
#include "fire/fire_pools.h"
#include "fire/flame_group.h"
#include "game/ai_manager.h"
#include "game/layer_manager.h"
#include "game/sound_names.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider.h"
#include "player/player.h"
#include "ui/level_up_screen.h"
#include "ui/ui_manager.h"

namespace fc {

namespace {

constexpr float kFullStartSizeMin = 4.0f;
constexpr float kFullStartSizeMax = 6.0f;

std::string ProgressText(int current, int total) { return std::to_string(current) + "/" + std::to_string(total); }

}  // namespace

void FlameObject::Awake() {
  // The colour lists get their room when the fire is built, so the first
  // use of a pooled fire allocates nothing either.
  CaptureColours();
}

// Splash and smoke stay hidden until the first hit, which switches them on.
void FlameObject::Start() {
  if (collisionFx != nullptr) collisionFx->SetActive(false);
  if (collisionSmokeFx != nullptr) collisionSmokeFx->gameObject().SetActive(false);
}

// Undoes what the shrinks subtracted from the start size. The curve's mode is left alone here;
// InitializeFlame sets it.
void FlameObject::RegenerateFlame() {
  if (flameParticleSystem == nullptr) return;
  MinMaxCurve& size = flameParticleSystem->main().startSize;
  size.constantMin = kFullStartSizeMin;
  size.constantMax = kFullStartSizeMax;
}

void FlameObject::InitializeFlame(Player* targetPlayer, Vec3 position, int _flameLife, FlameGroup* targetG,
                                  EnemyObject* friendObject) {
  playerTarget_ = targetPlayer;
  if (position != Vec3::Zero()) positionVector_ = position;
  // A null group or civilian leaves the earlier pointer in place, just as a zero position does.
  if (targetG != nullptr) targetGroup_ = targetG;
  if (friendObject != nullptr) assignedEnemy = friendObject;

  gameObject().SetActive(true);
  if (const LayerManager* layers = LayerManager::Instance()) gameObject().setLayer(layers->enemyLayer);

  if (flameParticleSystem != nullptr) {
    MinMaxCurve& size = flameParticleSystem->main().startSize;
    size.mode = MinMaxCurveMode::TwoConstants;
    size.constantMin = kFullStartSizeMin;
    size.constantMax = kFullStartSizeMax;
  }
  initialStartSizeMax = kFullStartSizeMax;
  initialStartSizeMin = kFullStartSizeMin;
  flameLife = static_cast<float>(_flameLife);
  // Every use of a fire burns its full life.
  currentFlameLife = 0.0f;
  wentOut_ = false;
  lastHitByCrew_ = false;
  // Going out disabled the collider. It has to be on again before ControlSkidMark starts, since
  // that loop ends as soon as it finds the collider off.
  if (collider != nullptr) collider->setEnabled(true);

  if (AIManager* director = AIManager::Instance()) {
    // Once for the fire's life: a pooled fire is initialised on every use.
    director->pauseManager.Subscribe(
        this, [this] { OnGamePause(); }, [this] { OnGameResume(); });
  }

  CaptureColours();

  // Without this stop, a reused fire could have two loops dropping marks at once.
  if (skidMarkRoutine.valid()) StopRoutine(skidMarkRoutine);
  skidMarkRoutine = StartRoutine(ControlSkidMark());

  if (flameParticleSystem != nullptr) flameParticleSystem->Play(true);

  // Has to follow CaptureColours, which empties the step colours that this call fills. In the
  // other order a hit would find no steps to darken.
  ApplySharedColours();
}

// Copies the emitter's two gradients and their keys into the fire. Without an emitter the
// gradients already held are used.
void FlameObject::CaptureColours() {
  if (flameParticleSystem != nullptr) {
    const MinMaxGradient& colour = flameParticleSystem->colorOverLifetime().color;
    gradient = colour.gradientMin;
    gradientMax = colour.gradientMax;
  }
  initialColorKeys = gradient.colorKeys();
  initialColorKeysGradientMax = gradientMax.colorKeys();
  initialAlphaKeysMin = gradient.alphaKeys();
  initialAlphaKeysMax = gradientMax.alphaKeys();
  changeColorKeys.clear();
  changeColorKeysMax.clear();
  newColors.clear();
  newColorsMax.clear();
  maxStateRoutines.clear();
  minStateRoutines.clear();
  // A flash writes one key per colour key into these: room for them now,
  // when the fire is taken into use, keeps a first hit from allocating in
  // the frame it lands (a pooled fire keeps the room for its next lives).
  changeColorKeys.reserve(initialColorKeys.size());
  changeColor.reserve(initialColorKeys.size());
  brightnessKeys.reserve(initialColorKeys.size());
  changeColorKeysMax.reserve(initialColorKeysGradientMax.size());
  changeColorMax.reserve(initialColorKeysGradientMax.size());
  newColors.reserve(initialColorKeys.size());
  newColorsMax.reserve(initialColorKeysGradientMax.size());
  // A hit's two shrinks; the finished ones leave before the next hit's.
  maxStateRoutines.reserve(2);
  minStateRoutines.reserve(2);
}

void FlameObject::ApplySharedColours() {
  AIManager* director = AIManager::Instance();
  if (director == nullptr) return;
  // The first fire to get here stores its captured keys under key 0, and later ones read that
  // entry instead of their own. A reused fire's emitter may still show the darkened colours of its
  // last life, so its own capture would not do as the starting point.
  if (director->fireColorData.count(0) == 0) {
    director->fireColorData[0] =
        AIManager::ColorData{initialColorKeys, initialColorKeysGradientMax, initialAlphaKeysMin, initialAlphaKeysMax};
  }
  const AIManager::ColorData& pristine = director->fireColorData.at(0);
  gradient.AssignKeys(pristine.initialColorKeysGradientMin, pristine.initialAlphaKeysGradientMin);
  gradientMax.AssignKeys(pristine.initialColorKeysGradientMax, pristine.initialAlphaKeysGradientMax);
  WriteGradients();

  // The step colours start from the shared record too: a reused fire darkens
  // from the pristine colours, not from where its last life ended.
  for (const ColorKey& key : pristine.initialColorKeysGradientMin) newColors.emplace_back(key.color, key.time);
  for (const ColorKey& key : pristine.initialColorKeysGradientMax) newColorsMax.emplace_back(key.color, key.time);
}

// The fire edits its own gradient copies; a change reaches the emitter only through this call.
void FlameObject::WriteGradients() {
  if (flameParticleSystem == nullptr) return;
  MinMaxGradient& colour = flameParticleSystem->colorOverLifetime().color;
  colour.mode = GradientMode::RandomBetweenTwoGradients;
  colour.gradientMin = gradient;
  colour.gradientMax = gradientMax;
}

void FlameObject::OnTriggerEnter(Collider& other) {
  const LayerManager* layers = LayerManager::Instance();
  if (layers == nullptr || other.gameObject().layer() != layers->bulletLayer) return;
  // The point of the water's collider nearest to the fire's position serves as the place for both
  // sound and splash.
  OnParticleCollisionCustom(other.gameObject(), other.ClosestPoint(transform().position()));
}

void FlameObject::OnParticleCollisionCustom(GameObject& other, Vec3 collisionPoint) {
  other.SetActive(false);
  // Each hit overwrites this, so the kill is credited by the latest water and not by who did the
  // most damage.
  if (const AIManager* director = AIManager::Instance()) lastHitByCrew_ = director->IsCrewWater(other);
  PlaySound(scene(), SoundNames::WaterHit, collisionPoint);

  if (collisionFx != nullptr) {
    collisionFx->transform().setPosition(collisionPoint);
    // Switching off and on again enables the splash afresh even if it is still active from the hit
    // before. The move comes first, so it appears at the new point.
    collisionFx->SetActive(false);
    collisionFx->SetActive(true);
  }
  if (collisionSmokeFx != nullptr && !collisionSmokeFx->gameObject().activeSelf()) {
    collisionSmokeFx->gameObject().SetActive(true);
  }
  if (collisionFxParticleSystem != nullptr) collisionFxParticleSystem->Play(true);
  if (collisionSmokeFx != nullptr) collisionSmokeFx->Play(true);

  // An older flash still in its wait would wake during the new one and end the white too early.
  if (fireFlashRoutine.valid()) StopRoutine(fireFlashRoutine);
  fireFlashRoutine = StartRoutine(FireFlash());

  // Without a player no damage is added. The cap below keeps the ratio at 1 or less: with life 3
  // and 2 per hit, the damage goes 2, then 4 cut to 3.
  if (flameLife > currentFlameLife && playerTarget_ != nullptr) currentFlameLife += playerTarget_->flameDeductionAmount;
  if (currentFlameLife > flameLife) currentFlameLife = flameLife;

  // The share is that of all damage so far, and it is taken from the current size. With life 4 and
  // 1 per hit, the first hit takes 6 * 0.25 = 1.5 off the upper size, leaving 4.5, and the second
  // takes 3, leaving 1.5. A life of zero counts as fully spent.
  const float ratio = flameLife > 0.0f ? currentFlameLife / flameLife : 1.0f;
  // Only the shrinks still running can be stopped by a level end; the
  // finished ones leave the lists, which so stay a few entries long however
  // many hits a fire takes.
  const auto finished = [this](RoutineHandle handle) { return !scene().routines().IsRunning(handle); };
  std::erase_if(maxStateRoutines, finished);
  std::erase_if(minStateRoutines, finished);
  maxStateRoutines.push_back(StartRoutine(ReduceMaxSize(initialStartSizeMax * ratio)));
  minStateRoutines.push_back(StartRoutine(ReduceMinSize(ratio * initialStartSizeMin, false, {})));
}

Routine FlameObject::ReduceMaxSize(float value) {
  if (value > 0.0f && flameParticleSystem != nullptr) {
    flameParticleSystem->main().startSize.constantMax -= value;
    co_await NextFrame{};
  }
}

// Serves both endings. After a hit it waits a frame and checks whether the fire goes out; at a
// level end it skips that check, waits a further second and calls onComplete. The callback is
// taken by value so that it lives in the routine across the waits.
Routine FlameObject::ReduceMinSize(float value, bool isLevelProgressed, std::function<void()> onComplete) {
  if (value > 0.0f) {
    if (flameParticleSystem != nullptr) flameParticleSystem->main().startSize.constantMin -= value;
    co_await NextFrame{};
  }
  if (!isLevelProgressed) {
    SwitchOffFlameCollider();
    co_return;
  }
  co_await WaitForSeconds{1.0f};
  if (onComplete) onComplete();
}

// Runs after every hit and returns early while life is left. Past the guards it does the whole
// going-out step: counts, level bar, near lists, ring, group and pool, then the collider and the
// reward.
void FlameObject::SwitchOffFlameCollider() {
  if (currentFlameLife < flameLife) return;
  // A life goes out once: later hits on a spent fire count nothing more.
  if (wentOut_) return;
  wentOut_ = true;
  PlaySound(scene(), SoundNames::FireOut, transform().position());
  if (AIManager* counting = AIManager::Instance()) {
    ++counting->firesPutOut;
    if (lastHitByCrew_) ++counting->crewKills;
  }

  AIManager* director = AIManager::Instance();
  UIManager* ui = UIManager::Instance();
  Player* p = playerTarget_;
  if (p != nullptr) {
    // Progress is capped at the total: 95 of 100 plus 10 gives 100.
    if (p->currentLevelProgress < p->totalLevelProgress) {
      p->currentLevelProgress = std::min(p->currentLevelProgress + p->levelIncreaseAtKill, p->totalLevelProgress);
      if (ui != nullptr) {
        ui->SetLevelProgress(static_cast<float>(p->currentLevelProgress) / static_cast<float>(p->totalLevelProgress),
                             ProgressText(p->currentLevelProgress, p->totalLevelProgress), false);
      }
    }
    // Tested apart from the increase above, so the fire that fills the bar also ends the level in
    // the same call. A total of zero shows as a full bar instead of dividing by zero.
    if (p->currentLevelProgress >= p->totalLevelProgress && ui != nullptr) {
      const float value = p->totalLevelProgress != 0
                              ? static_cast<float>(p->currentLevelProgress) / static_cast<float>(p->totalLevelProgress)
                              : 1.0f;
      ui->SetLevelProgress(value, ProgressText(p->currentLevelProgress, p->totalLevelProgress), true);
      if (ui->shouldShowLevelUp && ui->levelUpScreen != nullptr) ui->levelUpScreen->StartLevelUpScreen();
    }
    // The near lists hold plain pointers, so the fire is taken out of the player's and each crew
    // member's before it can go back to the pool.
    std::erase(p->allNearEnemies, &gameObject());
  }
  if (director != nullptr) {
    for (PositionTracker* member : director->allPositionTrackers) std::erase(member->allNearEnemies, &gameObject());
  }

  if (assignedEnemy != nullptr) {
    // The erase must stay first in the condition, because && would skip it after a false test.
    // Requiring a removal keeps a ring that was already empty from sounding again.
    const bool wasLastOfRing = std::erase(assignedEnemy->surroundedFireObject, this) > 0 &&
                               assignedEnemy->surroundedFireObject.empty() && !assignedEnemy->merged;
    // The ring's last fire is out: the civilian can be reached.
    if (wasLastOfRing) PlaySound(scene(), SoundNames::CivilianFreed, assignedEnemy->transform().position());
    assignedEnemy->CheckAnyThingOn();
  }

  if (targetGroup_ != nullptr) {
    auto& fires = targetGroup_->allEnemies;
    // Only a fire still listed in its group goes back to the pool. The emptied list is also what
    // tells MoveToTarget to reset the group.
    if (std::find(fires.begin(), fires.end(), this) != fires.end()) {
      std::erase(fires, this);
      if (director != nullptr && director->fireObjectPool != nullptr)
        director->fireObjectPool->ReturnObject(this, false);
      LogError("Returned FireObject");
    }
  }

  if (director != nullptr) {
    std::erase(director->generatedFlameObjects, this);
    auto& shot = director->shootedFlameObjects;
    // One entry per fire, however many lives it has had.
    if (std::find(shot.begin(), shot.end(), this) == shot.end()) shot.push_back(this);
  }

  // Stops further water and also ends ControlSkidMark at its next pass.
  if (collider != nullptr) collider->setEnabled(false);
  if (blackSkidMarkFx != nullptr && blackSkidMarkFx->particleBlack != nullptr) {
    blackSkidMarkFx->particleBlack->main().loop = false;
  }

  if (director != nullptr) {
    // Progress counts in hundredths of the bar: a reward of 5 per fire adds 0.05 to the value
    // shown.
    director->progress += director->rewardAmount;
    if (ui != nullptr) StartRoutine(ui->SetProgress(director->progress / 100.0f));
  }
}

void FlameObject::FlameStateOnLevelProgress(std::function<void()> action) {
  currentFlameLife = flameLife;
  // The damage now equals the life, so a shrink left waiting would pass the check in
  // SwitchOffFlameCollider and count a kill. Stopping the old shrinks prevents that.
  for (RoutineHandle handle : minStateRoutines) StopRoutine(handle);
  for (RoutineHandle handle : maxStateRoutines) StopRoutine(handle);
  const float ratio = flameLife > 0.0f ? currentFlameLife / flameLife : 1.0f;
  StartRoutine(ReduceMaxSize(initialStartSizeMax * ratio));
  StartRoutine(ReduceMinSize(initialStartSizeMin * ratio, true, std::move(action)));
}

// MoveToTarget calls this after moving the group. A fire without a group stays where it is.
void FlameObject::FixedUpdateEnemy() {
  if (targetGroup_ != nullptr) transform().setPosition(targetGroup_->transform().position() + positionVector_);
}

// Darkens the step colours before showing the white, so a flash cut short by the next hit still
// leaves its step behind. The darker keys go to the emitter only after the wait.
Routine FlameObject::FireFlash() {
  changeColorKeys.clear();
  changeColorKeysMax.clear();
  auto darken = [](std::vector<ColorContainer>& steps, std::vector<ColorKey>& keys) {
    for (ColorContainer& step : steps) {
      // The step is held by reference, so hits add up: red 1.0 and green 0.5 become 0.9 and 0.4,
      // then 0.8 and 0.3. A green of exactly zero stays zero.
      step.color.r -= 0.1f;
      if (step.color.g != 0.0f) step.color.g -= 0.1f;
      keys.push_back(ColorKey{step.color, step.time});
    }
  };
  darken(newColors, changeColorKeys);
  darken(newColorsMax, changeColorKeysMax);

  changeColor.clear();
  brightnessKeys.clear();
  changeColorMax.clear();
  // Only the times of the captured keys are used here, so the white keys sit at the same places on
  // the gradient.
  for (const ColorKey& key : initialColorKeys) {
    changeColor.push_back(ColorKey{Rgba::White(), key.time});
    brightnessKeys.push_back(AlphaKey{flameBrightness, key.time});
  }
  for (const ColorKey& key : initialColorKeysGradientMax) changeColorMax.push_back(ColorKey{Rgba::White(), key.time});

  gradient.AssignKeys(changeColor, brightnessKeys);
  gradientMax.AssignKeys(changeColorMax, brightnessKeys);
  WriteGradients();

  co_await WaitForSeconds{0.1f};

  // The captured alpha keys replace the flash's brightness keys; otherwise the flame would keep
  // the flash's opacity.
  gradient.AssignKeys(changeColorKeys, initialAlphaKeysMin);
  gradientMax.AssignKeys(changeColorKeysMax, initialAlphaKeysMax);
  WriteGradients();
}

// Lays a mark at once, then another after each wait, until the collider is off or there is no pool
// or position to draw from. The wait is read once, so a later change to the player's frequency
// applies from the next start.
Routine FlameObject::ControlSkidMark() {
  const float frequency = playerTarget_ != nullptr ? playerTarget_->blackSkidMarkFrequency : 0.0f;
  AIManager* director = AIManager::Instance();
  while (true) {
    if (collider == nullptr || !collider->enabled()) co_return;
    if (director == nullptr || director->blackSkidMarkObjectPool == nullptr || director->skidMarkPositions.empty()) {
      co_return;
    }
    BlackSkidMark* mark = director->blackSkidMarkObjectPool->Get(true);
    blackSkidMarkFx = mark;
    // The mark stays off while it is moved and set up, so it does not show at its old place.
    mark->gameObject().SetActive(false);
    const int last = static_cast<int>(director->skidMarkPositions.size()) - 1;
    tempPos = director->skidMarkPositions[static_cast<size_t>(scene().random().IntRange(0, last))];
    // The drawn position is flat: its y becomes the offset along world z, so (0.5, -0.3) moves the
    // mark by 0.5 in x and -0.3 in z.
    const Vec3 at = transform().position() + Vec3{tempPos.x, 0.0f, tempPos.y};
    mark->transform().setPosition(at);
    if (ParticleSystem* emitter = mark->particleBlack) {
      MainModule& settings = emitter->main();
      const float duration = playerTarget_ != nullptr ? playerTarget_->blackSkidMarkDuration : 0.0f;
      settings.loop = false;
      settings.maxParticles = 100;
      settings.duration = duration;
      // Equal ends give each particle a lifetime as long as the emitter's cycle.
      settings.startLifetime = MinMaxCurve::Range(duration, duration);
      settings.useAutoRandomSeed = false;
    }
    positionMark = {at.x, 0.14f, at.z};
    mark->transform().setPosition(positionMark);
    mark->gameObject().SetActive(true);
    if (mark->particleBlack != nullptr) mark->particleBlack->Play(true);

    co_await WaitForSeconds{frequency};
    // A routine of its own, because waiting here for the mark to finish would hold up the next
    // one.
    StartRoutine(CheckBlackSkidState(mark));
  }
}

// Takes the mark as a parameter, since blackSkidMarkFx may point to a newer one by the time this
// mark is done. A mark without an emitter counts as finished. The director is looked up after the
// wait because it may have gone in the meantime.
Routine FlameObject::CheckBlackSkidState(BlackSkidMark* skidMark) {
  co_await WaitUntil{
      [skidMark] { return skidMark->particleBlack == nullptr || !skidMark->particleBlack->IsAlive(true); }};
  if (AIManager* director = AIManager::Instance();
      director != nullptr && director->blackSkidMarkObjectPool != nullptr) {
    director->blackSkidMarkObjectPool->ReturnObject(skidMark, false);
  }
}

void FlameObject::OnGamePause() {
  if (flameParticleSystem != nullptr && !flameParticleSystem->isPaused()) flameParticleSystem->Pause(true);
  if (collisionSmokeFx != nullptr && !collisionSmokeFx->isPaused()) collisionSmokeFx->Pause(true);
}

// Plays only emitters that report being paused, so resuming does not restart one that was not.
void FlameObject::OnGameResume() {
  if (flameParticleSystem != nullptr && flameParticleSystem->isPaused()) flameParticleSystem->Play(true);
  if (collisionSmokeFx != nullptr && collisionSmokeFx->isPaused()) collisionSmokeFx->Play(true);
}

}  // namespace fc
