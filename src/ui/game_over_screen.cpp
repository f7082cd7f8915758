/*
 * Runs the end of a play-through and its restart as two routines joined by a touch.
 * GameOverSequence ends the player's run, sets the fires shrinking and after a wait shows the
 * screen and raises gameOverOn. Update waits for that flag and a held pointer, then starts
 * GameStartSequence, which fades to black, returns the crew and hands play back to the director.
 * running_ stays set from the first routine until late in the second, so contacts in between are
 * ignored.
 */
#include "ui/game_over_screen.h"

#include <algorithm>

#include "crew/crew_pools.h"
#include "crew/enemy_object.h"
#include "crew/position_tracker.h"
#include "fire/black_skid_mark.h"
#include "fire/flame_object.h"
#include "game/ai_manager.h"
#include "game/level_manager.h"
#include "game/sound_names.h"
#include "platform/audio/audio_system.h"
#include "platform/core/analytics.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"
#include "player/player.h"
#include "ui/level_up_screen.h"

namespace fc {

Routine GameOverScreen::GameOverSequence(Player& player) {
  if (running_) co_return;
  running_ = true;
  ++gameOvers;
  PlaySound(scene(), SoundNames::GameOver);
  player.CharacterDeath();
  AIManager* director = AIManager::Instance();
  if (director != nullptr && director->_levelManager != nullptr) {
    if (Quorvel* analytics = scene().service<Quorvel>()) {
      const int level = director->_levelManager->GetCurrentLevel();
      analytics->GameFinished(static_cast<float>(level), level);
    }
  }
  if (director != nullptr) {
    EndAllShots();
    // With no fire left to carry the completion, the field is cleared now.
    if (!ShrinkAllFires(player, [this] { OnCompleteAllFireVanished(); })) OnCompleteAllFireVanished();
  }
  co_await WaitForSeconds{2.0f};
  gameObject().SetActive(true);
  if (gameOverElement != nullptr) gameOverElement->SetActive(true);
  gameOverOn = true;
}

void GameOverScreen::OnCompleteAllFireVanished() {
  LogInfo("level up screen enabled");
  ClearFieldAfterEnd(scene());
}

void GameOverScreen::Update() {
  const Input* input = scene().system<Input>();
  if (!gameOverOn || input == nullptr || !input->pointerHeld()) return;
  // Lowered before the routine starts, since the pointer is likely still held in the next frame
  // and would start a second restart.
  gameOverOn = false;
  StartRoutine(GameStartSequence());
}

Routine GameOverScreen::GameStartSequence() {
  AIManager* director = AIManager::Instance();
  Image* overlay = blackOverlay;
  if (overlay != nullptr) {
    // The two functions hold a copy of the image pointer, so the image must exist for as long as
    // the tween runs.
    blackOverlayTween = scene().tweens().To([overlay] { return overlay->color.a; },
                                            [overlay](float a) { overlay->color.a = a; }, 1.0f, 1.0f);
  }
  if (director != nullptr) {
    for (PositionTracker* member : director->allPositionTrackers) {
      // Frees the place this member held, so that another can take it in the next play.
      if (member->positionData) member->positionData->isOccupied = false;
      member->gameObject().SetActive(false);
      if (director->m_explosionPool != nullptr) director->m_explosionPool->ReturnObject(member, true);
    }
    if (director->TargetPlayer != nullptr) {
      // The player must not go into the next play with enemies remembered from this one.
      director->TargetPlayer->allNearEnemies.clear();
      director->TargetPlayer->currentClosestEnemy = nullptr;
    }
    // Emptied after the loop, because removing members inside it would invalidate the iteration.
    director->allPositionTrackers.clear();
  }
  // The wait looks at the member through this: a handle held in a local
  // across a wait is what some compilers' coroutines destroy twice.
  if (overlay != nullptr) co_await WaitUntil{[this] { return TweenFinished(blackOverlayTween); }};
  co_await WaitForSeconds{0.5f};
  if (director == nullptr) co_return;
  if (director->TargetPlayer != nullptr) director->TargetPlayer->CharacterIdle();
  // The black and the screen's content go in the same step, with no wait between them, so the
  // content doesn't show again without the overlay.
  if (overlay != nullptr) overlay->color.a = 0.0f;
  if (gameOverElement != nullptr) gameOverElement->SetActive(false);
  running_ = false;
  director->pauseManager.Resume();
  // Both routines run on the scene and not on this component, whose own routines end when the
  // screen is switched off below.
  director->moveRoutine = scene().routines().Run(director->MoveToTarget());
  scene().routines().Run(director->GenerateFewFiresAtStart());
  // Last: switching the screen off ends this routine.
  gameObject().SetActive(false);
}

}  // namespace fc
