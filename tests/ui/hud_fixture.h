#pragma once
// The fire-fighting HUD with what it works on: the upgrade bar, the upgrade
// panel (its buttons on screen, its animator playing the shipped controller,
// the end-of-slide event bound as the game binds it), the powers, the level
// labels and confetti, and behind them the director with its level manager
// and a fire-fighter with three empty water-stream tiers. Tests adjust the
// values before Build() and step frames of 10 ms, so times read plainly.

#include <memory>
#include <string>
#include <vector>

#include "fire/flame_object.h"
#include "game/ai_manager.h"
#include "game/layer_manager.h"
#include "game/level_manager.h"
#include "panel_controller.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/scratch_directory.h"
#include "platform/core/settings_store.h"
#include "platform/input/input.h"
#include "platform/physics/sphere_collider.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_system.h"
#include "player/player.h"
#include "ui/home_screen.h"
#include "ui/level_up_screen.h"
#include "ui/pause_panel.h"
#include "ui/ui_manager.h"

namespace fc::testing {

inline constexpr float kHudFrame = 0.01f;

class HudScene {
 public:
  HudScene() : store(folder / "prefs.json") {
    level.MaxLevel = 100;
    level.FlameLife = 30;
    level.TotalLevelProgress = 30;
    level.LevelProgressAtFireKill = 3;
    // Upgrade level 1 fills the bar with 8 fires (12 percent each), every
    // later level with 5 (20 percent each).
    upgrades.FireKillDatas = {{1, 8}, {100, 5}};
  }

  // Builds the objects; their Awake runs at the end, as in the real scene.
  void Build() {
    scene.Provide(store);
    scene.layers().Define(9, "enemy");
    scene.layers().Define(10, "player");
    scene.layers().Define(11, "bullet");
    input = &scene.AddSystem<Input>();
    uiSystem = &scene.AddSystem<UiSystem>();
    Scene::BuildScope build(scene);

    scene.CreateObject("LayerManager").AddComponent<LayerManager>();
    levelManager = &scene.CreateObject("LevelManager").AddComponent<LevelManager>();
    levelManager->levelDataObj.m_levelDataList = {level};

    GameObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    ui = &canvasObject.AddComponent<UIManager>();
    GameObject& home = scene.CreateObject("HomeScreen", &canvasObject.transform());
    ui->homeScreen = &home.AddComponent<HomeScreen>();
    ui->homeScreen->levelText = &Label("HomeStageText", home);
    ui->gamePlayScreen = &scene.CreateObject("GamePlayScreen", &canvasObject.transform());
    ui->levelText = &Label("LevelText", canvasObject);
    ui->levelText1 = &Label("StageText", canvasObject);
    ui->levelProgressText = &Label("LevelProgressText", canvasObject);
    GameObject& levelUp = scene.CreateObject("LevelUpScreen", &canvasObject.transform());
    ui->levelUpScreen = &levelUp.AddComponent<LevelUpScreen>();
    levelUp.SetActive(false);
    ui->shouldShowLevelUp = false;

    GameObject& bar = scene.CreateObject("UpgradeBar", &canvasObject.transform());
    Place(bar, {0.0f, 800.0f}, {800.0f, 36.0f});
    ui->progressSlider = &bar.AddComponent<Slider>();

    GameObject& panel = scene.CreateObject("PausePanel", &canvasObject.transform());
    Place(panel, {0.0f, 0.0f}, {900.0f, 1100.0f});
    ui->levelTextInPausePanel = &Label("PausePanelLevelText", panel);
    panelAnimator = &panel.AddComponent<Animator>();
    panelAnimator->controller = ShippedController("PausePanel");
    panelAnimator->updateUnscaled = true;
    PausePanel& pausePanel = panel.AddComponent<PausePanel>();
    panelAnimator->BindEvent("ResumePauseComplete", [&pausePanel] { pausePanel.ResumePauseComplete(); });
    ui->pausePanelUpgradeAnimator = panelAnimator;
    for (int i = 0; i < buttonCount; ++i) {
      GameObject& buttonObject = scene.CreateObject("PowerButton" + std::to_string(i), &panel.transform());
      Place(buttonObject, {0.0f, -375.0f + 250.0f * static_cast<float>(i)}, {760.0f, 220.0f});
      ButtonObject entry;
      entry.resumeImage = &buttonObject.AddComponent<Image>();
      entry.resumeBtn = &buttonObject.AddComponent<Button>();
      entry.resumeBtn->targetGraphic = entry.resumeImage;
      entry.resumeText = &Label("PowerName", buttonObject);
      ui->resumePowerButton.push_back(entry);
    }
    for (const std::string& name : powerNames) {
      PowerObject power;
      power.powerName = name;
      power.image = "picture of " + name;
      // Records which power a press ran, besides whatever the HUD attaches.
      power.OnPowerCalled.push_back([this](const std::string& called) { chosenPowers.push_back(called); });
      ui->availablePowers.push_back(std::move(power));
    }
    ui->confettiFx = &scene.CreateObject("Confetti", &canvasObject.transform());
    ui->confettiFx->SetActive(false);

    GameObject& playerObject = scene.CreateObject("Player");
    playerObject.setTag("Player");
    player = &playerObject.AddComponent<Player>();
    player->upgradeData = upgrades;
    player->powerShoots.resize(static_cast<size_t>(tierCount));
    ui->charUpgradeEffect = &scene.CreateObject("UpgradeEffect", &playerObject.transform());

    director = &scene.CreateObject("AIManager").AddComponent<AIManager>();
    director->TargetPlayer = player;
    director->_levelManager = levelManager;
    player->aiManager = director;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.Step(kHudFrame);
  }
  // Whole frames covering the given seconds of unscaled time.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kHudFrame + 0.5f)); }

  // The bar as a full one leaves it: starts the upgrade offer on the HUD.
  void FillBar(float value = 1.0f) { ui->StartRoutine(ui->SetProgress(value)); }

  // The panel button showing that power's name, or null.
  ButtonObject* ButtonShowing(const std::string& powerName) {
    for (ButtonObject& button : ui->resumePowerButton) {
      if (button.resumeText->text() == powerName) return &button;
    }
    return nullptr;
  }

  std::vector<std::string> ButtonLabels() const {
    std::vector<std::string> labels;
    for (const ButtonObject& button : ui->resumePowerButton) labels.push_back(button.resumeText->text());
    return labels;
  }

  // A tap in the middle of the button's rect: pressed for one frame, then
  // released for one frame.
  void Tap(const Button& button) {
    const Vec2 middle = button.gameObject().GetComponent<RectTransform>()->ScreenRect().center();
    input->SetPointer(true, middle);
    Frames(1);
    input->SetPointer(false, middle);
    Frames(1);
  }

  // A fire that burns with one point of life, hit once by water: it goes
  // out on a following frame, as a fire put out in play does.
  void PutOutAFire() {
    GameObject& fireObject = scene.CreateObject("Fire");
    FlameObject& fire = fireObject.AddComponent<FlameObject>();
    fire.InitializeFlame(player, {0.0f, 0.0f, 5.0f}, 1, nullptr, nullptr);
    GameObject& water = scene.CreateObject("Water");
    water.setLayer(scene.layers().NameToLayer("bullet"));
    SphereCollider& drop = water.AddComponent<SphereCollider>();
    drop.isTrigger = true;
    player->flameDeductionAmount = 1.0f;
    fire.OnTriggerEnter(drop);
    Frames(2);
  }

  ScratchDirectory folder{"hud"};
  SettingsStore store;
  Scene scene{11};
  AllLevelData level;
  UpgradeScriptable upgrades;
  int buttonCount = 4;
  int tierCount = 3;
  std::vector<std::string> powerNames = {"More water streams", "Stronger water", "Faster water", "Faster walking"};

  Input* input = nullptr;
  UiSystem* uiSystem = nullptr;
  LevelManager* levelManager = nullptr;
  UIManager* ui = nullptr;
  Animator* panelAnimator = nullptr;
  Player* player = nullptr;
  AIManager* director = nullptr;
  std::vector<std::string> chosenPowers;  // every power a press ran, in order

 private:
  TextLabel& Label(const char* name, GameObject& parent) {
    return scene.CreateObject(name, &parent.transform()).AddComponent<TextLabel>();
  }
  // A rect of the given size whose middle sits `offset` canvas units from
  // the middle of its parent.
  static void Place(GameObject& object, Vec2 offset, Vec2 size) {
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.anchoredPosition = offset;
    rect.sizeDelta = size;
  }
};

}  // namespace fc::testing
