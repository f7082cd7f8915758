#include "app/scenes/firefighting_hud.h"

#include <string>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slide_animation.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "ui/game_over_screen.h"
#include "ui/home_screen.h"
#include "ui/level_up_screen.h"
#include "ui/pause_panel.h"

namespace fc {

namespace {

RectTransform& AddRect(GameObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
  RectTransform& rect = object.AddComponent<RectTransform>();
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return rect;
}

// Builds the canvas from the look in the scene data, screen by screen.
class HudBuilder {
 public:
  HudBuilder(Scene& scene, const FirefightingAssets& assets)
      : scene_(scene), assets_(assets), look_(assets.scene.hud) {}

  UIManager& Build() {
    GameObject& canvas = scene_.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    UIManager& ui = canvas.AddComponent<UIManager>();
    BuildHome(ui, canvas);
    GameObject& hud = BuildPlay(ui, canvas);
    // Always active: it waits off screen and slides in when a power is offered.
    GameObject& panel = scene_.CreateObject("PausePanel", &canvas.transform());
    ui.levelTextInPausePanel = &Label(panel, look_.panelLabels, "PausePanelLevelText");
    LevelUpScreen& levelUp = BuildLevelUp(ui, canvas);
    BuildGameOver(ui, canvas);
    BuildOverlays(ui, canvas, levelUp);
    BuildUpgradePanel(ui, canvas, hud, panel);
    return ui;
  }

 private:
  // A label named for its entry in the screen's labels, in its rect.
  TextLabel& Label(GameObject& parent, const HudLabels& screen, const char* name) {
    const HudLabelData& data = screen.at(name);
    GameObject& object = scene_.CreateObject(name, &parent.transform());
    TextLabel& label = object.AddComponent<TextLabel>();
    label.fontSize = data.fontSize;
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = data.anchor;
    rect.anchorMax = data.anchor;
    rect.pivot = data.pivot;
    rect.anchoredPosition = data.position;
    rect.sizeDelta = data.size;
    label.alignment = data.alignment;
    if (data.outlined) label.outlineWidth = look_.textRim;
    label.color = data.color;
    if (!data.text.empty()) label.setText(data.text);
    return label;
  }

  // A display bar across the top of the HUD: a dark track and a fill.
  Slider& Bar(GameObject& hud, const char* name, const HudBarData& data) {
    GameObject& bar = scene_.CreateObject(name, &hud.transform());
    AddRect(bar, {look_.barLeft, 0.0f}, {look_.barRight, 0.0f}, {0.0f, data.top + data.height * 0.5f},
            {0.0f, data.height});
    bar.AddComponent<Image>().color = look_.barTrack;
    GameObject& fill = scene_.CreateObject("Fill", &bar.transform());
    RectTransform& fillRect = AddRect(fill, {0.0f, 0.0f}, {0.0f, 1.0f}, {}, {});
    Image& fillImage = fill.AddComponent<Image>();
    fillImage.color = data.fill;
    Slider& slider = bar.AddComponent<Slider>();
    slider.fillRect = &fillRect;
    slider.fillImage = &fillImage;
    return slider;
  }

  // All in the upper part of the screen, above the fire-fighter, who stands
  // in the lower half of the title view in portrait and in landscape.
  void BuildHome(UIManager& ui, GameObject& canvas) {
    GameObject& home = scene_.CreateObject("HomeScreen", &canvas.transform());
    HomeScreen& homeScreen = home.AddComponent<HomeScreen>();
    Label(home, look_.home, "Title");
    homeScreen.levelText = &Label(home, look_.home, "HomeStageText");
    homeScreen.startText = &Label(home, look_.home, "StartText");
    Label(home, look_.home, "HowToPlayText");
    ui.homeScreen = &homeScreen;
  }

  // Along the top: the stage with its bar of fires put out (the count on
  // the bar), then the upgrade bar with the upgrade level on its left.
  GameObject& BuildPlay(UIManager& ui, GameObject& canvas) {
    GameObject& hud = scene_.CreateObject("GamePlayScreen", &canvas.transform());
    ui.gamePlayScreen = &hud;
    ui.levelText1 = &Label(hud, look_.play, "StageText");
    ui.stageProgressSlider = &Bar(hud, "StageBar", look_.stageBar);
    ui.levelProgressText = &Label(hud, look_.play, "LevelProgressText");
    ui.levelText = &Label(hud, look_.play, "LevelText");
    return hud;
  }

  LevelUpScreen& BuildLevelUp(UIManager& ui, GameObject& canvas) {
    GameObject& levelUp = scene_.CreateObject("LevelUpScreen", &canvas.transform());
    LevelUpScreen& screen = levelUp.AddComponent<LevelUpScreen>();
    ui.levelUpScreen = &screen;
    GameObject& element = scene_.CreateObject("LevelUpElement", &levelUp.transform());
    screen.levelUpElement = &element;
    Label(element, look_.levelUp, "LevelCompleteText");
    // The two level numbers at either end of the level bar, each under the
    // word that says what it counts.
    Label(element, look_.levelUp, "PrevStageCaption");
    Label(element, look_.levelUp, "NextStageCaption");
    screen.prevLevelTxt = &Label(element, look_.levelUp, "PrevLevelText");
    screen.nextLevelTxt = &Label(element, look_.levelUp, "NextLevelText");
    Label(element, look_.levelUp, "ContinueText");
    const HudLevelBarData& barLook = look_.levelBar;
    GameObject& levelBar = scene_.CreateObject("LevelBar", &element.transform());
    AddRect(levelBar, barLook.anchorMin, barLook.anchorMax, {}, {0.0f, barLook.height});
    levelBar.AddComponent<Image>().color = look_.barTrack;
    GameObject& levelFill = scene_.CreateObject("Fill", &levelBar.transform());
    Slider& levelSlider = levelBar.AddComponent<Slider>();
    levelSlider.fillRect = &AddRect(levelFill, {0.0f, 0.0f}, {0.0f, 1.0f}, {}, {});
    levelSlider.fillImage = &levelFill.AddComponent<Image>();
    levelSlider.fillImage->color = barLook.fill;
    screen.slider = &levelSlider;
    levelUp.SetActive(false);
    return screen;
  }

  void BuildGameOver(UIManager& ui, GameObject& canvas) {
    GameObject& gameOver = scene_.CreateObject("GameOverScreen", &canvas.transform());
    ui.gameOverScreen = &gameOver.AddComponent<GameOverScreen>();
    GameObject& element = scene_.CreateObject("GameOverElement", &gameOver.transform());
    Label(element, look_.gameOver, "GameOverText");
    Label(element, look_.gameOver, "ContinueText");
    ui.gameOverScreen->gameOverElement = &element;
    gameOver.SetActive(false);
  }

  void BuildOverlays(UIManager& ui, GameObject& canvas, LevelUpScreen& levelUp) {
    // The last child, drawn over everything: the fades of both screens.
    GameObject& overlayObject = scene_.CreateObject("BlackOverlay", &canvas.transform());
    AddRect(overlayObject, {0.0f, 0.0f}, {1.0f, 1.0f}, {}, {});
    Image& overlay = overlayObject.AddComponent<Image>();
    overlay.color = Rgba{0.0f, 0.0f, 0.0f, 0.0f};  // the fades raise its alpha
    overlay.raycastTarget = false;                 // touches go through to the screens
    levelUp.blackOverlay = &overlay;
    ui.gameOverScreen->blackOverlay = &overlay;

    // Over the black too: shown while the window has no focus.
    GameObject& paused = scene_.CreateObject("FocusPausedScreen", &canvas.transform());
    AddRect(paused, {0.0f, 0.0f}, {1.0f, 1.0f}, {}, {});
    paused.AddComponent<Image>().color = look_.pausedShade;
    Label(paused, look_.paused, "PausedText");
    paused.SetActive(false);
    ui.focusPausedScreen = &paused;
  }

  // The upgrade bar, the panel with its buttons and the powers they offer.
  void BuildUpgradePanel(UIManager& ui, GameObject& canvas, GameObject& hud, GameObject& panel) {
    ui.progressSlider = &Bar(hud, "UpgradeBar", look_.upgradeBar);
    // Says what the blue bar fills towards, apart from the stage above it.
    Label(hud, look_.play, "UpgradeBarCaption");

    const HudPanelData& panelLook = look_.panel;
    panel.transform().SetParent(&canvas.transform(), false);
    const Vec2 middle{0.5f, 0.5f};
    const Vec2 shown{0.0f, 0.0f};
    const Vec2 hidden{0.0f, panelLook.hiddenOffset};
    AddRect(panel, middle, middle, hidden, panelLook.size);
    panel.AddComponent<Image>().color = panelLook.color;
    Animator& animator = panel.AddComponent<Animator>();
    animator.controller = assets_.animators.at("PausePanel");
    animator.updateUnscaled = true;
    SlideAnimation& slide = panel.AddComponent<SlideAnimation>();
    slide.slides = {{"Hidden", hidden, hidden}, {"PauseIn", hidden, shown}, {"PauseOut", shown, hidden}};
    PausePanel& pausePanel = panel.AddComponent<PausePanel>();
    animator.BindEvent("ResumePauseComplete", [&pausePanel] { pausePanel.ResumePauseComplete(); });
    ui.pausePanelUpgradeAnimator = &animator;

    for (int i = 0; i < assets_.scene.panelButtons; ++i) {
      GameObject& buttonObject = scene_.CreateObject("PowerButton" + std::to_string(i), &panel.transform());
      AddRect(buttonObject, middle, middle,
              {0.0f, panelLook.firstButtonY + panelLook.buttonStep * static_cast<float>(i)}, panelLook.buttonSize);
      ButtonObject entry;
      entry.resumeImage = &buttonObject.AddComponent<Image>();
      entry.resumeBtn = &buttonObject.AddComponent<Button>();
      entry.resumeBtn->targetGraphic = entry.resumeImage;
      // Right of the power's symbol at the card's left end, dark on its
      // light picture.
      entry.resumeText = &Label(buttonObject, look_.panelLabels, "PowerName");
      ui.resumePowerButton.push_back(entry);
    }
    for (const PowerSceneData& power : assets_.scene.powers) {
      PowerObject object;
      object.powerName = power.powerName;
      object.image = power.image;
      ui.availablePowers.push_back(std::move(object));
    }
    ui.confettiFx = &scene_.CreateObject("Confetti", &hud.transform());
    ui.confettiFx->SetActive(false);
  }

  Scene& scene_;
  const FirefightingAssets& assets_;
  const HudData& look_;
};

}  // namespace

UIManager& BuildFirefightingHud(Scene& scene, const FirefightingAssets& assets) {
  return HudBuilder(scene, assets).Build();
}

}  // namespace fc
