/*
 * Carries a level from its last fire to the next level's first ones. StartLevelUpScreen freezes
 * the player and shrinks the fires; the last fire's callback activates the screen and clears the
 * field; OnEnable then fills the bar, and its completion lets Update accept a touch. That touch
 * starts BlackOverlaySequence, which swaps levels under a black picture and resumes play. The free
 * functions work on the lists of the shared AIManager and return early when there is none.
 */
#include "ui/level_up_screen.h"

#include <algorithm>
#include <functional>

#include "crew/crew_pools.h"
#include "crew/enemy_object.h"
#include "crew/position_tracker.h"
#include "fire/black_skid_mark.h"
#include "fire/fire_pools.h"
#include "fire/flame_group.h"
#include "fire/flame_object.h"
#include "game/ai_manager.h"
#include "game/level_manager.h"
#include "game/sound_names.h"
#include "game/stored_progress.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "player/player.h"

namespace fc {

void LevelUpScreen::StartLevelUpScreen() {
  // The flag stays set until ResetForNextLevel, so later calls in the same level fall out here.
  if (levelEnding_) return;
  AIManager* director = AIManager::Instance();
  // Checked before the flags are set: a call that finds no player leaves the level able to end
  // later.
  if (director == nullptr || director->TargetPlayer == nullptr) return;
  levelEnding_ = true;
  flowRunning_ = true;
  virtualLevelUpScreenOn = true;
  Player& player = *director->TargetPlayer;
  player.CharacterFreeze();
  player.StopWaterStreams();
  EndAllShots();
  ShrinkAllFires(player, [this] { OnCompleteAllFireVanished(); });
}

void ClearFieldAfterEnd(Scene& scene) {
  AIManager* director = AIManager::Instance();
  if (director == nullptr) return;
  // Every civilian handed out, placed or freed while its ring burned, is
  // cleared with the fires, so its pool stays bounded.
  std::vector<EnemyObject*> civilians = director->generatedEnemyObjects;
  if (director->whiteFriendsObjectPool != nullptr) {
    // Adds the civilians the pool has handed out that the director's list lacks; the search keeps
    // one that is in both from being cleared twice.
    for (EnemyObject* civilian : director->whiteFriendsObjectPool->m_usedList) {
      if (std::find(civilians.begin(), civilians.end(), civilian) == civilians.end()) civilians.push_back(civilian);
    }
  }
  for (EnemyObject* civilian : civilians) civilian->ClearAway();
  auto marksOff = [](const std::vector<FlameObject*>& fires) {
    for (FlameObject* fire : fires) {
      if (fire->blackSkidMarkFx != nullptr) fire->blackSkidMarkFx->gameObject().SetActive(false);
    }
  };
  // The marks are reached through these two lists, so they are switched off before the lists are
  // emptied below.
  marksOff(director->shootedFlameObjects);
  marksOff(director->generatedFlameObjects);
  // BlackOverlaySequence stores a new MoveToTarget routine in this handle when the next level
  // starts.
  scene.routines().Kill(director->moveRoutine);
  // Must come before allRunningFireGroups is cleared, since that list is how the fires and groups
  // to return are found.
  ReturnFieldToPools();
  director->allRunningFireGroups.clear();
  director->shootedFlameObjects.clear();
  director->generatedEnemyObjects.clear();
  director->generatedFlameObjects.clear();
  if (director->TargetPlayer != nullptr) director->TargetPlayer->InitializeUpgradeData();
}

void EndAllShots() {
  AIManager* director = AIManager::Instance();
  if (director == nullptr) return;
  // Their throws in flight end too: a drop left on its way would hang in
  // the air while play stands still.
  for (PositionTracker* member : director->allPositionTrackers) member->ClearTargeting();
}

bool ShrinkAllFires(Player& player, const std::function<void()>& onAllVanished) {
  AIManager* director = AIManager::Instance();
  if (director == nullptr) return false;
  // The loop walks a copy, so a change to the director's list during these calls cannot upset it.
  const std::vector<FlameObject*> fires = director->generatedFlameObjects;
  for (size_t i = 0; i < fires.size(); ++i) {
    FlameObject* fire = fires[i];
    // Only the last fire carries the callback, so it is handed over once: with three fires,
    // indexes 0 and 1 get an empty function and index 2 gets onAllVanished, as 2 + 1 == 3.
    const bool last = i + 1 == fires.size();
    fire->FlameStateOnLevelProgress(last ? onAllVanished : std::function<void()>{});
    if (fire->collider != nullptr) fire->collider->setEnabled(false);
    if (fire->blackSkidMarkFx != nullptr && fire->blackSkidMarkFx->particleBlack != nullptr) {
      fire->blackSkidMarkFx->particleBlack->main().loop = false;
    }
    // A fire that is going out must not stay listed as a near enemy, neither for the player nor
    // for a crew member.
    std::erase(player.allNearEnemies, &fire->gameObject());
    for (PositionTracker* member : director->allPositionTrackers)
      std::erase(member->allNearEnemies, &fire->gameObject());
  }
  return !fires.empty();
}

// Returns the fires first and the groups second, because the fires are found through their groups.
// The list of running groups itself is left as it is; ClearFieldAfterEnd empties it afterwards.
void ReturnFieldToPools() {
  AIManager* director = AIManager::Instance();
  if (director == nullptr) return;
  // Group fires still handed out go back to the fire pool where they stand;
  // ring fires belong to their civilian and stay with it.
  if (director->fireObjectPool != nullptr) {
    // A reference, not a copy, so each search sees the list as the earlier returns left it. A fire
    // no longer in it is skipped rather than returned twice.
    auto& used = director->fireObjectPool->m_usedList;
    for (FlameGroup* group : director->allRunningFireGroups) {
      for (FlameObject* fire : group->allEnemies) {
        if (std::find(used.begin(), used.end(), fire) != used.end())
          director->fireObjectPool->ReturnObject(fire, false);
      }
      // A pooled group must not keep pointers to fires that may be handed out again elsewhere.
      group->allEnemies.clear();
    }
  }
  if (director->fireGroupObjectPool != nullptr) {
    auto& used = director->fireGroupObjectPool->m_usedList;
    for (FlameGroup* group : director->allRunningFireGroups) {
      if (std::find(used.begin(), used.end(), group) != used.end())
        director->fireGroupObjectPool->ReturnObject(group, true);
    }
  }
}

void LevelUpScreen::OnCompleteAllFireVanished() {
  LogInfo("level up screen enabled");
  // levelEnding_ is already true here, which is what lets OnEnable get past its first check.
  gameObject().SetActive(true);
  ClearFieldAfterEnd(scene());
}

void LevelUpScreen::OnEnable() {
  if (!levelEnding_) return;  // only the level end shows the screen
  if (levelUpElement != nullptr) levelUpElement->SetActive(true);
  PlaySound(scene(), SoundNames::LevelUp);
  if (slider == nullptr) return;
  slider->setValue(0.0f);
  Slider* bar = slider;
  sliderTween = scene()
                    .tweens()
                    .To([bar] { return bar->value(); }, [bar](float v) { bar->setValue(v); }, 1.0f, 0.5f)
                    .SetUpdate(true);
  AIManager* director = AIManager::Instance();
  const int level =
      director != nullptr && director->_levelManager != nullptr ? director->_levelManager->GetCurrentLevel() : 0;
  if (prevLevelTxt != nullptr) prevLevelTxt->setText(std::to_string(level));
  // Blank until the bar is full; the completion handler below writes the number.
  if (nextLevelTxt != nullptr) nextLevelTxt->setText("");
  // Touches count only from here on, so a tap during the half second of filling does not skip the
  // screen.
  sliderTween.OnComplete([this, level] {
    isLevelUpScreenOn = true;
    if (nextLevelTxt != nullptr) nextLevelTxt->setText(std::to_string(NextLevel(level)));
  });
}

void LevelUpScreen::Update() {
  const Input* input = scene().system<Input>();
  // This tests for a held pointer, not a new press, so a finger already down when the bar fills
  // also counts.
  if (!isLevelUpScreenOn || input == nullptr || !input->pointerHeld()) return;
  // Cleared at once, because the pointer stays held for many frames and each would start another
  // fade.
  isLevelUpScreenOn = false;
  virtualLevelUpScreenOn = false;
  StartRoutine(BlackOverlaySequence());
  if (levelUpElement != nullptr) levelUpElement->SetActive(false);
}

// Fades from the overlay's present opacity to the given one in a second. The handle goes into the
// member that BlackOverlaySequence polls. The overlay must not be null; both callers check it.
Tween LevelUpScreen::FadeOverlay(float to) {
  Image* overlay = blackOverlay;
  blackOverlayTween = scene().tweens().To([overlay] { return overlay->color.a; },
                                          [overlay](float a) { overlay->color.a = a; }, to, 1.0f);
  return blackOverlayTween;
}

// With an overlay this takes about 2.5 seconds: one to fade to black, half a second of black, and
// one to fade back in. The level change and the crew's return sit between the fades, so they
// happen out of sight.
Routine LevelUpScreen::BlackOverlaySequence() {
  AIManager* director = AIManager::Instance();
  Image* overlay = blackOverlay;
  // The waits look at the member through this: a handle held in a local
  // across a wait is what some compilers' coroutines destroy twice.
  if (overlay != nullptr) {
    FadeOverlay(1.0f);
    co_await WaitUntil{[this] { return TweenFinished(blackOverlayTween); }};
  }
  if (director != nullptr) {
    director->OnPressedNextLevel();
    for (PositionTracker* member : director->allPositionTrackers) {
      // The place is given up before the member goes back to its pool, or it would still count as
      // occupied with nobody there.
      if (member->positionData) member->positionData->isOccupied = false;
      member->gameObject().SetActive(false);
      if (director->m_explosionPool != nullptr) director->m_explosionPool->ReturnObject(member, true);
    }
    director->allPositionTrackers.clear();
  }
  // The kill runs the handler set in UIManager::SetLevelProgress, which hides the confetti and
  // puts the label back to normal size.
  if (scaleUpDownSequence.IsActive()) scaleUpDownSequence.Kill(false);
  ++levelUps;
  co_await WaitForSeconds{0.5f};
  if (overlay != nullptr) {
    FadeOverlay(0.0f);
    co_await WaitUntil{[this] { return TweenFinished(blackOverlayTween); }};
  }
  // Cleared ahead of Resume, since while it is set the player still counts as held by this flow.
  flowRunning_ = false;
  if (director == nullptr) co_return;
  director->pauseManager.Resume();
  // Both routines run on the scene rather than on this component, whose object is switched off
  // between them. The handle is kept so that ClearFieldAfterEnd can kill the movement.
  director->moveRoutine = scene().routines().Run(director->MoveToTarget());
  gameObject().SetActive(false);
  scene().routines().Run(director->GenerateFewFiresAtStart());
}

}  // namespace fc
