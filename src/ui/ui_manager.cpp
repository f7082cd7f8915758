/*
 * Drives the HUD and the upgrade offer. SetProgress moves the bar and, when it is full, raises the
 * tier, has FillPanel deal powers to the buttons, slides the panel in and pauses play. A pressed
 * button runs the handler that Start attached to its power; the handler changes and saves a player
 * value and calls InvokeResume to slide the panel out. powerChosen_ links the two halves, and the
 * label's pulse is kept on the level-up screen, which ends it.
 */
#include "ui/ui_manager.h"

#include <cmath>

#include "game/ai_manager.h"
#include "game/constants.h"
#include "game/level_manager.h"
#include "game/sound_names.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/settings_store.h"
#include "platform/input/floating_joystick.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "player/player.h"
#include "ui/game_over_screen.h"
#include "ui/home_screen.h"
#include "ui/level_up_screen.h"

namespace fc {

const int UIManager::PauseOut = Animator::StringToHash("pauseOut");
const int UIManager::PauseIn = Animator::StringToHash("pauseIn");

namespace {

// May return null, so each handler checks it before saving.
SettingsStore* Store(const Component& c) { return c.scene().service<SettingsStore>(); }

}  // namespace

void UIManager::Awake() {
  // The first instance wins; a second one removes its own game object.
  if (instance_ != nullptr) {
    scene().Destroy(gameObject());
    return;
  }
  instance_ = this;
}

void UIManager::OnDestroy() {
  // A destroyed duplicate must not clear the pointer to the instance in use.
  if (instance_ == this) instance_ = nullptr;
}

void UIManager::Start() {
  if (homeScreen != nullptr) homeScreen->gameObject().SetActive(true);
  if (gamePlayScreen != nullptr) gamePlayScreen->SetActive(false);
  if (progressSlider != nullptr) progressSlider->setValue(0.0f);
  SetPanelButtonsInteractable(false);
  using Handler = void (UIManager::*)(const std::string&);
  const Handler handlers[] = {&UIManager::OnSelectedWaterStream, &UIManager::OnSelectedDamageIncrease,
                              &UIManager::OnSelectedWaterShootSpeedIncrease, &UIManager::OnSelectedPlayerSpeedIncrease};
  // Handlers are matched to powers by position, so reordering availablePowers changes what each
  // one does. They must be attached before the first offer, because FillPanel copies the powers
  // together with their handlers.
  for (size_t i = 0; i < 4 && i < availablePowers.size(); ++i) {
    const Handler handler = handlers[i];
    availablePowers[i].OnPowerCalled.push_back([this, handler](const std::string& name) { (this->*handler)(name); });
  }
}

void UIManager::LateUpdate() {
  if (joystick == nullptr) return;
  const bool playInView = !ScreenCoversPlay();
  // Calls setEnabled only on a change, not every frame.
  if (joystick->enabled() != playInView) joystick->setEnabled(playInView);
}

bool UIManager::ScreenCoversPlay() const {
  auto shown = [](const Component* screen) { return screen != nullptr && screen->gameObject().activeInHierarchy(); };
  if (shown(homeScreen) || shown(levelUpScreen) || shown(gameOverScreen)) return true;
  if (pausePanelUpgradeAnimator != nullptr) {
    const std::string& state = pausePanelUpgradeAnimator->currentStateName();
    // These are the animator's state names, with a capital P, not the trigger names "pauseIn" and
    // "pauseOut".
    if (state == "PauseIn" || state == "PauseOut") return true;
  }
  const Image* fade = levelUpScreen != nullptr ? levelUpScreen->blackOverlay : nullptr;
  // The slightest opacity counts, so play stays covered until the fade has fully ended.
  return fade != nullptr && fade->color.a > 0.0f;
}

// Level 5 with upgrade level 3 reads "Stage 5" and "LVL 3".
void UIManager::ShowCurrentLevel(int level, int upgradeLevel) {
  const std::string tier = "LVL " + std::to_string(upgradeLevel);
  const std::string stage = "Stage " + std::to_string(level);
  if (levelText != nullptr) levelText->setText(tier);
  if (levelTextInPausePanel != nullptr) levelTextInPausePanel->setText(tier);
  if (levelText1 != nullptr) levelText1->setText(stage);
  if (homeScreen != nullptr && homeScreen->levelText != nullptr) homeScreen->levelText->setText(stage);
}

void UIManager::ShowFocusPaused(bool paused) {
  if (focusPausedScreen != nullptr && focusPausedScreen->activeSelf() != paused) focusPausedScreen->SetActive(paused);
}

void UIManager::SetLevelProgress(float value, const std::string& text, bool shouldAnimate) {
  if (levelProgressText != nullptr) levelProgressText->setText(text);
  // A value that came from a division by zero, such as 0/0, leaves the bar where it was.
  if (stageProgressSlider != nullptr && std::isfinite(value)) stageProgressSlider->setValue(value);
  if (!shouldAnimate || levelProgressText == nullptr || levelUpScreen == nullptr) return;
  // One pulse at a time: the running one is killed before the next starts,
  // and before the confetti goes on, since that kill switches it off.
  if (levelUpScreen->scaleUpDownSequence.IsActive()) levelUpScreen->scaleUpDownSequence.Kill(false);
  if (confettiFx != nullptr) confettiFx->SetActive(true);
  Transform& label = levelProgressText->transform();
  Sequence pulse = scene().tweens().NewSequence();
  pulse.Append(scene()
                   .tweens()
                   .To([&label] { return label.localScale(); }, [&label](Vec3 s) { label.setLocalScale(s); },
                       Vec3{1.5f, 1.5f, 1.5f}, 0.5f)
                   .SetEase(Ease::Linear));
  // Endless and back and forth: half a second up to 1.5 times the size, half a second down again,
  // until it is killed.
  pulse.SetLoops(-1, LoopType::Yoyo);
  GameObject* confetti = confettiFx;
  // A kill can land in mid-swing, so the scale is put back to one; otherwise the next pulse would
  // start from an enlarged label.
  pulse.OnKill([confetti, &label] {
    if (confetti != nullptr) confetti->SetActive(false);
    label.setLocalScale(Vec3::One());
  });
  // Kept there so that BlackOverlaySequence can kill it when the next level is set up.
  levelUpScreen->scaleUpDownSequence = pulse;
}

Routine UIManager::SetProgress(float value) {
  if (progressSlider != nullptr) {
    Slider* bar = progressSlider;
    scene()
        .tweens()
        .To([bar] { return bar->value(); }, [bar](float v) { bar->setValue(v); }, value, 0.1f)
        .SetUpdate(true);
  }
  // Below a full bar the tween is all there is to do; the rest is the upgrade offer.
  if (value < 1.0f) co_return;

  ++upgradeTiersGained;
  AIManager* director = AIManager::Instance();
  if (director == nullptr) co_return;
  if (director->_levelManager != nullptr) {
    director->_levelManager->IncreaseUpgradeLevel();
    director->_levelManager->AssignUpgradeLevel();
  }
  director->UpgradeControl();
  FillPanel();
  // Only the count restarts here. The drawn bar stays full until a chosen power's handler calls
  // ResetBar.
  director->progress = 0.0f;
  director->ShowUpdatedLevelData();
  if (charUpgradeEffect != nullptr) {
    // Switching it off first makes the effect start afresh even if it is still on from the last
    // offer.
    charUpgradeEffect->SetActive(false);
    charUpgradeEffect->SetActive(true);
  }
  co_await WaitForSeconds{0.1f};
  if (pausePanelUpgradeAnimator != nullptr) pausePanelUpgradeAnimator->SetTrigger(PauseIn);
  PlaySound(scene(), SoundNames::PanelIn);
  // Play goes on for about 0.95 seconds after the bar fills, 0.1 before the slide and 0.85 during
  // it, and only then pauses.
  co_await WaitForSeconds{0.85f};
  if (powerChosen_) co_return;
  director->pauseManager.Pause();
  // Only now, with the panel at rest and play stopped, do its buttons take
  // touches: a tap meant for steering while the panel slides in picks
  // nothing.
  SetPanelButtonsInteractable(true);
}

void UIManager::SetPanelButtonsInteractable(bool interactable) {
  for (ButtonObject& button : resumePowerButton) {
    if (button.resumeBtn != nullptr) button.resumeBtn->interactable = interactable;
  }
}

// Deals powers without repeats by drawing from a copy and removing each one drawn. With four
// powers and three buttons the index is drawn from 0..3, then 0..2, then 0..1.
void UIManager::FillPanel() {
  powerChosen_ = false;
  SetPanelButtonsInteractable(false);
  randomPowerObjects = availablePowers;
  for (ButtonObject& button : resumePowerButton) {
    if (randomPowerObjects.empty()) break;
    const int last = static_cast<int>(randomPowerObjects.size()) - 1;
    const auto index = static_cast<size_t>(scene().random().IntRange(0, last));
    // Copied out before the erase, which would leave a reference pointing at another element.
    PowerObject power = randomPowerObjects[index];
    randomPowerObjects.erase(randomPowerObjects.begin() + static_cast<std::ptrdiff_t>(index));
    if (button.resumeBtn == nullptr) continue;
    // Without this, a press would also apply the powers this button offered earlier.
    button.resumeBtn->onClick().RemoveAllListeners();
    if (button.resumeText != nullptr) button.resumeText->setText(power.powerName);
    if (button.resumeImage != nullptr) button.resumeImage->sprite = power.image;
    // The power is captured by value, because randomPowerObjects is refilled at the next offer
    // while the listener stays on the button.
    button.resumeBtn->onClick().AddListener([this, power] {
      upgradesChosen.push_back(power.powerName);
      PlaySound(scene(), SoundNames::PowerChosen);
      for (const auto& callback : power.OnPowerCalled) callback(power.powerName);
    });
  }
}

void UIManager::ResetBar() {
  if (progressSlider != nullptr) progressSlider->setValue(0.0f);
}

// The four handlers share one shape: empty the bar, change and save the player's value, then slide
// the panel out. InvokeResume stands outside the player check, so the panel leaves even when there
// is no player to upgrade.
void UIManager::OnSelectedWaterStream(const std::string& /*powerName*/) {
  LogInfo("water stream ncreased");
  ResetBar();
  if (AIManager* director = AIManager::Instance(); director != nullptr && director->TargetPlayer != nullptr) {
    Player& p = *director->TargetPlayer;
    // Stops at the last entry: with three entries the index goes 0, 1, 2 and then stays at 2.
    if (p.powerShootIndex < static_cast<int>(p.powerShoots.size()) - 1) ++p.powerShootIndex;
    if (SettingsStore* store = Store(*this))
      store->SetInt(Constants::PREFS_CURRENT_POWER_SHOOT_INDEX, p.powerShootIndex);
  }
  InvokeResume();
}

void UIManager::OnSelectedDamageIncrease(const std::string& /*powerName*/) {
  LogInfo("damage increase");
  ResetBar();
  if (AIManager* director = AIManager::Instance(); director != nullptr && director->TargetPlayer != nullptr) {
    Player& p = *director->TargetPlayer;
    const auto life = static_cast<float>(director->levelData.FlameLife);
    // Rises by 10 but never beyond a flame's life: with a life of 35, 30 becomes 40 and is cut to
    // 35. An amount already above the current level's life is cut down too.
    if (p.flameDeductionAmount < life) p.flameDeductionAmount += 10.0f;
    if (p.flameDeductionAmount > life) p.flameDeductionAmount = life;
    if (SettingsStore* store = Store(*this)) {
      store->SetFloat(Constants::PREFS_CURRENT_FLAME_DEDUCTION_AMOUNT, p.flameDeductionAmount);
    }
  }
  InvokeResume();
}

void UIManager::OnSelectedWaterShootSpeedIncrease(const std::string& /*powerName*/) {
  ResetBar();
  if (AIManager* director = AIManager::Instance(); director != nullptr && director->TargetPlayer != nullptr) {
    Player& p = *director->TargetPlayer;
    if (p.speedWaterThrow > p.minSpeedWaterThrow) {
      // A smaller value is the stronger one here, so the upgrade subtracts and stops at the
      // minimum: with a rate of 0.05 and a minimum of 0.1, 0.3 becomes 0.25, and 0.12 becomes 0.1
      // rather than 0.07.
      float time = p.speedWaterThrow - p.rateSpeedWaterThrow;
      if (time < p.minSpeedWaterThrow) time = p.minSpeedWaterThrow;
      // Kept to hundredths; a half goes to the even hundredth.
      p.speedWaterThrow = static_cast<float>(std::nearbyint(static_cast<double>(time) * 100.0) / 100.0);
      LogInfo("water shoot speed increase" + FormatFloat(p.speedWaterThrow));
      if (SettingsStore* store = Store(*this))
        store->SetFloat(Constants::PREFS_CURRENT_WATER_THROW_SPEED, p.speedWaterThrow);
    }
  }
  InvokeResume();
}

void UIManager::OnSelectedPlayerSpeedIncrease(const std::string& /*powerName*/) {
  LogInfo("player movement speed increased");
  ResetBar();
  if (AIManager* director = AIManager::Instance(); director != nullptr && director->TargetPlayer != nullptr) {
    Player& p = *director->TargetPlayer;
    p.SetSpeed(p.Speed() + p.speedIncreaseRate);
    // Saves the speed read back from the player, so the store holds what SetSpeed left in force.
    if (SettingsStore* store = Store(*this)) store->SetFloat(Constants::PREFS_CURRENT_PLAYER_SPEED, p.Speed());
  }
  InvokeResume();
}

void UIManager::InvokeResume() {
  // SetProgress reads this after its last wait and then leaves play running.
  powerChosen_ = true;
  // One choice per offer: the panel's buttons stay still as it slides out.
  SetPanelButtonsInteractable(false);
  if (pausePanelUpgradeAnimator != nullptr) pausePanelUpgradeAnimator->SetTrigger(PauseOut);
}

}  // namespace fc
