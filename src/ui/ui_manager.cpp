#include "ui/ui_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/text_label.h"
#include "ui/home_screen.h"

namespace fc {

void UIManager::Awake() {
  if (instance_ != nullptr) {
    scene().Destroy(gameObject());
    return;
  }
  instance_ = this;
}

void UIManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

void UIManager::Start() {
  if (homeScreen != nullptr) homeScreen->gameObject().SetActive(true);
  if (gamePlayScreen != nullptr) gamePlayScreen->SetActive(false);
}

void UIManager::ShowCurrentLevel(int level, int upgradeLevel) {
  const std::string tier = "LVL " + std::to_string(upgradeLevel);
  const std::string stage = "Stage " + std::to_string(level);
  if (levelText != nullptr) levelText->setText(tier);
  if (levelTextInPausePanel != nullptr) levelTextInPausePanel->setText(tier);
  if (levelText1 != nullptr) levelText1->setText(stage);
  if (homeScreen != nullptr && homeScreen->levelText != nullptr) homeScreen->levelText->setText(stage);
}

void UIManager::SetLevelProgress(float /*value*/, const std::string& text, bool /*shouldAnimate*/) {
  if (levelProgressText != nullptr) levelProgressText->setText(text);
}

}  // namespace fc
