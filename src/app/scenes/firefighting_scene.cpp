#include "app/scenes/firefighting_scene.h"

#include <cmath>
#include <memory>
#include <string>

#include "app/data/emitter_data.h"
#include "crew/box_formation.h"
#include "crew/crew_pools.h"
#include "crew/enemy_object.h"
#include "crew/friend_type.h"
#include "fire/fire_pools.h"
#include "game/ai_manager.h"
#include "game/layer_manager.h"
#include "game/level_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/floating_joystick.h"
#include "platform/misc/aim_solver.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_system.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slide_animation.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "player/character_collison.h"
#include "player/near_fire_crackle.h"
#include "player/player.h"
#include "player/player_input.h"
#include "prototypes/enemy.h"
#include "ui/game_over_screen.h"
#include "ui/home_screen.h"
#include "ui/level_up_screen.h"
#include "ui/pause_panel.h"
#include "ui/smooth_follow.h"
#include "ui/sound_toggle.h"
#include "ui/ui_manager.h"

namespace fc {

namespace {

GameObject& Point(Scene& scene, const char* name, Transform& parent, Vec3 localPosition);
MeshRenderer& Part(Scene& scene, const char* name, Transform& parent, Vec3 localPosition, const char* mesh);
GameObject& StreamHead(Scene& scene, const char* name, int waterLayer, bool withCollider, float radius);

void DefineLayers(Scene& scene, const FirefightingSceneData& data) {
  for (const auto& [name, number] : data.layers) {
    if (number != 0) scene.layers().Define(number, name);
  }
}

TextLabel& AddLabel(Scene& scene, Transform& parent, const char* name, float fontSize) {
  GameObject& object = scene.CreateObject(name, &parent);
  TextLabel& label = object.AddComponent<TextLabel>();
  label.fontSize = fontSize;
  return label;
}

// Puts a label in a rect of `size` canvas units whose pivot sits `position`
// away from the anchor point of its parent.
TextLabel& Place(TextLabel& label, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size,
                 TextAlign alignment = TextAlign::Center) {
  RectTransform& rect = label.gameObject().AddComponent<RectTransform>();
  rect.anchorMin = anchor;
  rect.anchorMax = anchor;
  rect.pivot = pivot;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  label.alignment = alignment;
  return label;
}

constexpr Vec2 kMiddle{0.5f, 0.5f};
// Canvas units from the top of the screen to the top of the stage bar and
// of the upgrade bar below it.
constexpr float kStageBarTop = 100.0f;
constexpr float kUpgradeBarTop = 170.0f;
// The HUD's bars span this share of the screen's width, centred.
constexpr float kBarLeft = 0.3f;
constexpr float kBarRight = 0.7f;
// Canvas units of the dark rim around text drawn straight over the game.
constexpr float kTextRim = 3.0f;

// Light text over the game gets a dark rim, so it reads over fire and over
// light floors alike.
TextLabel& Outlined(TextLabel& label) {
  label.outlineWidth = kTextRim;
  return label;
}

ParticleSystem& AddEmitter(Scene& scene, const char* name, Transform& parent, const EmitterSceneData& data) {
  GameObject& object = scene.CreateObject(name, &parent);
  ParticleSystem& emitter = object.AddComponent<ParticleSystem>();
  ApplyEmitter(emitter, data);
  return emitter;
}

RectTransform& AddRect(GameObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
  RectTransform& rect = object.AddComponent<RectTransform>();
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return rect;
}

// A display bar across the top of the HUD: a dark track and a fill of the
// given colour, `top` canvas units below the top of the screen.
Slider& AddHudBar(Scene& scene, GameObject& hud, const char* name, float top, float height, Rgba fillColor) {
  GameObject& bar = scene.CreateObject(name, &hud.transform());
  AddRect(bar, {kBarLeft, 0.0f}, {kBarRight, 0.0f}, {0.0f, top + height * 0.5f}, {0.0f, height});
  bar.AddComponent<Image>().color = Rgba{0.1f, 0.1f, 0.15f, 0.6f};
  GameObject& fill = scene.CreateObject("Fill", &bar.transform());
  RectTransform& fillRect = AddRect(fill, {0.0f, 0.0f}, {0.0f, 1.0f}, {}, {});
  Image& fillImage = fill.AddComponent<Image>();
  fillImage.color = fillColor;
  Slider& slider = bar.AddComponent<Slider>();
  slider.fillRect = &fillRect;
  slider.fillImage = &fillImage;
  return slider;
}

// The upgrade bar, the panel with its buttons and the powers they offer.
void BuildUpgradePanel(Scene& scene, const FirefightingAssets& assets, UIManager& ui, GameObject& canvas,
                       GameObject& hud) {
  ui.progressSlider = &AddHudBar(scene, hud, "UpgradeBar", kUpgradeBarTop, 36.0f, Rgba{0.2f, 0.7f, 1.0f, 1.0f});
  // Says what the blue bar fills towards, apart from the stage above it.
  Outlined(Place(AddLabel(scene, hud.transform(), "UpgradeBarCaption", 32.0f), {kBarRight, 0.0f}, {0.0f, 0.5f},
                 {20.0f, kUpgradeBarTop + 18.0f}, {300.0f, 50.0f}, TextAlign::Left))
      .setText("Next power");

  GameObject& panel = *scene.FindObject("PausePanel");
  panel.transform().SetParent(&canvas.transform(), false);
  AddRect(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 2400.0f}, {900.0f, 1000.0f});
  panel.AddComponent<Image>().color = Rgba{0.12f, 0.14f, 0.22f, 0.95f};
  Animator& animator = panel.AddComponent<Animator>();
  animator.controller = assets.animators.at("PausePanel");
  animator.updateUnscaled = true;
  SlideAnimation& slide = panel.AddComponent<SlideAnimation>();
  const Vec2 shown{0.0f, 0.0f};
  const Vec2 hidden{0.0f, 2400.0f};
  slide.slides = {{"Hidden", hidden, hidden}, {"PauseIn", hidden, shown}, {"PauseOut", shown, hidden}};
  PausePanel& pausePanel = panel.AddComponent<PausePanel>();
  animator.BindEvent("ResumePauseComplete", [&pausePanel] { pausePanel.ResumePauseComplete(); });
  ui.pausePanelUpgradeAnimator = &animator;

  for (int i = 0; i < assets.scene.panelButtons; ++i) {
    GameObject& buttonObject = scene.CreateObject("PowerButton" + std::to_string(i), &panel.transform());
    AddRect(buttonObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -230.0f + 250.0f * static_cast<float>(i)},
            {760.0f, 210.0f});
    ButtonObject entry;
    entry.resumeImage = &buttonObject.AddComponent<Image>();
    entry.resumeBtn = &buttonObject.AddComponent<Button>();
    entry.resumeBtn->targetGraphic = entry.resumeImage;
    // Right of the power's symbol at the card's left end.
    entry.resumeText = &Place(AddLabel(scene, buttonObject.transform(), "PowerName", 50.0f), kMiddle, kMiddle,
                              {90.0f, 0.0f}, {560.0f, 200.0f});
    // Dark text on the power's light picture.
    entry.resumeText->color = Rgba{0.08f, 0.1f, 0.2f, 1.0f};
    ui.resumePowerButton.push_back(entry);
  }
  for (const PowerSceneData& power : assets.scene.powers) {
    PowerObject object;
    object.powerName = power.powerName;
    object.image = power.image;
    ui.availablePowers.push_back(std::move(object));
  }
  ui.confettiFx = &scene.CreateObject("Confetti", &hud.transform());
  ui.confettiFx->SetActive(false);
}

UIManager& BuildHud(Scene& scene) {
  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  UIManager& ui = canvas.AddComponent<UIManager>();

  GameObject& home = scene.CreateObject("HomeScreen", &canvas.transform());
  HomeScreen& homeScreen = home.AddComponent<HomeScreen>();
  // All in the upper part of the screen, above the fire-fighter, who stands
  // in the lower half of the title view in portrait and in landscape.
  Outlined(Place(AddLabel(scene, home.transform(), "Title", 120.0f), {0.5f, 0.1f}, kMiddle, {}, {1100.0f, 170.0f}))
      .setText("Fire Crew");
  homeScreen.levelText = &Outlined(
      Place(AddLabel(scene, home.transform(), "HomeStageText", 56.0f), {0.5f, 0.2f}, kMiddle, {}, {800.0f, 90.0f}));
  homeScreen.startText = &Outlined(
      Place(AddLabel(scene, home.transform(), "StartText", 60.0f), {0.5f, 0.29f}, kMiddle, {}, {1000.0f, 100.0f}));
  homeScreen.startText->setText("Touch to start");
  // How to play, in the words of the gesture itself.
  Outlined(
      Place(AddLabel(scene, home.transform(), "HowToPlayText", 44.0f), {0.5f, 0.36f}, kMiddle, {}, {1000.0f, 80.0f}))
      .setText("Drag anywhere to move");
  ui.homeScreen = &homeScreen;

  GameObject& hud = scene.CreateObject("GamePlayScreen", &canvas.transform());
  ui.gamePlayScreen = &hud;
  // Along the top: the stage with its bar of fires put out (the count on
  // the bar), then the upgrade bar with the upgrade level on its left.
  ui.levelText1 = &Outlined(Place(AddLabel(scene, hud.transform(), "StageText", 48.0f), {0.5f, 0.0f}, {0.5f, 0.0f},
                                  {0.0f, 26.0f}, {600.0f, 70.0f}));
  ui.stageProgressSlider = &AddHudBar(scene, hud, "StageBar", kStageBarTop, 44.0f, Rgba{1.0f, 0.62f, 0.15f, 1.0f});
  ui.levelProgressText = &Outlined(Place(AddLabel(scene, hud.transform(), "LevelProgressText", 36.0f), {0.5f, 0.0f},
                                         {0.5f, 0.5f}, {0.0f, kStageBarTop + 22.0f}, {420.0f, 44.0f}));
  ui.levelText = &Outlined(Place(AddLabel(scene, hud.transform(), "LevelText", 40.0f), {kBarLeft, 0.0f}, {1.0f, 0.5f},
                                 {-20.0f, kUpgradeBarTop + 18.0f}, {260.0f, 60.0f}, TextAlign::Right));
  // The speaker in the top left corner, clear of the bars and their labels.
  GameObject& speaker = scene.CreateObject("SoundButton", &hud.transform());
  AddRect(speaker, {0.0f, 0.0f}, {0.0f, 0.0f}, {74.0f, 74.0f}, {100.0f, 100.0f});
  SoundToggle& toggle = speaker.AddComponent<SoundToggle>();
  toggle.icon = &speaker.AddComponent<Image>();
  toggle.button = &speaker.AddComponent<Button>();
  toggle.button->targetGraphic = toggle.icon;

  // Always active: it waits off screen and slides in when a power is offered.
  GameObject& panel = scene.CreateObject("PausePanel", &canvas.transform());
  ui.levelTextInPausePanel = &Place(AddLabel(scene, panel.transform(), "PausePanelLevelText", 56.0f), {0.5f, 0.0f},
                                    {0.5f, 0.0f}, {0.0f, 40.0f}, {800.0f, 90.0f});

  GameObject& levelUp = scene.CreateObject("LevelUpScreen", &canvas.transform());
  LevelUpScreen& levelUpScreen = levelUp.AddComponent<LevelUpScreen>();
  ui.levelUpScreen = &levelUpScreen;
  GameObject& levelUpElement = scene.CreateObject("LevelUpElement", &levelUp.transform());
  levelUpScreen.levelUpElement = &levelUpElement;
  Outlined(Place(AddLabel(scene, levelUpElement.transform(), "LevelCompleteText", 96.0f), {0.5f, 0.28f}, kMiddle, {},
                 {1400.0f, 140.0f}))
      .setText("Level complete");
  // The two level numbers at either end of the level bar, each under the
  // word that says what it counts.
  Outlined(Place(AddLabel(scene, levelUpElement.transform(), "PrevStageCaption", 40.0f), {0.2f, 0.5f}, {1.0f, 1.0f},
                 {-24.0f, -40.0f}, {240.0f, 60.0f}, TextAlign::Right))
      .setText("Stage");
  Outlined(Place(AddLabel(scene, levelUpElement.transform(), "NextStageCaption", 40.0f), {0.8f, 0.5f}, {0.0f, 1.0f},
                 {24.0f, -40.0f}, {240.0f, 60.0f}, TextAlign::Left))
      .setText("Stage");
  levelUpScreen.prevLevelTxt =
      &Outlined(Place(AddLabel(scene, levelUpElement.transform(), "PrevLevelText", 64.0f), {0.2f, 0.5f}, {1.0f, 0.5f},
                      {-24.0f, 0.0f}, {200.0f, 90.0f}, TextAlign::Right));
  levelUpScreen.nextLevelTxt =
      &Outlined(Place(AddLabel(scene, levelUpElement.transform(), "NextLevelText", 64.0f), {0.8f, 0.5f}, {0.0f, 0.5f},
                      {24.0f, 0.0f}, {200.0f, 90.0f}, TextAlign::Left));
  Outlined(Place(AddLabel(scene, levelUpElement.transform(), "ContinueText", 52.0f), {0.5f, 0.75f}, kMiddle, {},
                 {1100.0f, 90.0f}))
      .setText("Touch to continue");
  GameObject& levelBar = scene.CreateObject("LevelBar", &levelUpElement.transform());
  AddRect(levelBar, {0.2f, 0.5f}, {0.8f, 0.5f}, {}, {0.0f, 40.0f});
  levelBar.AddComponent<Image>().color = Rgba{0.1f, 0.1f, 0.15f, 0.6f};
  GameObject& levelFill = scene.CreateObject("Fill", &levelBar.transform());
  Slider& levelSlider = levelBar.AddComponent<Slider>();
  levelSlider.fillRect = &AddRect(levelFill, {0.0f, 0.0f}, {0.0f, 1.0f}, {}, {});
  levelSlider.fillImage = &levelFill.AddComponent<Image>();
  levelSlider.fillImage->color = Rgba{1.0f, 0.75f, 0.2f, 1.0f};
  levelUpScreen.slider = &levelSlider;
  levelUp.SetActive(false);

  GameObject& gameOver = scene.CreateObject("GameOverScreen", &canvas.transform());
  ui.gameOverScreen = &gameOver.AddComponent<GameOverScreen>();
  GameObject& gameOverElement = scene.CreateObject("GameOverElement", &gameOver.transform());
  Outlined(Place(AddLabel(scene, gameOverElement.transform(), "GameOverText", 110.0f), {0.5f, 0.36f}, kMiddle, {},
                 {1400.0f, 160.0f}))
      .setText("Game over");
  Outlined(Place(AddLabel(scene, gameOverElement.transform(), "ContinueText", 52.0f), {0.5f, 0.7f}, kMiddle, {},
                 {1100.0f, 90.0f}))
      .setText("Touch to try again");
  ui.gameOverScreen->gameOverElement = &gameOverElement;
  gameOver.SetActive(false);

  // The last child, drawn over everything: the fades of both screens.
  GameObject& overlayObject = scene.CreateObject("BlackOverlay", &canvas.transform());
  AddRect(overlayObject, {0.0f, 0.0f}, {1.0f, 1.0f}, {}, {});
  Image& overlay = overlayObject.AddComponent<Image>();
  overlay.color = Rgba{0.0f, 0.0f, 0.0f, 0.0f};
  overlay.raycastTarget = false;  // touches go through to the screens
  levelUpScreen.blackOverlay = &overlay;
  ui.gameOverScreen->blackOverlay = &overlay;

  // Over the black too: shown while the window has no focus.
  GameObject& paused = scene.CreateObject("FocusPausedScreen", &canvas.transform());
  AddRect(paused, {0.0f, 0.0f}, {1.0f, 1.0f}, {}, {});
  paused.AddComponent<Image>().color = Rgba{0.0f, 0.0f, 0.0f, 0.45f};
  Outlined(Place(AddLabel(scene, paused.transform(), "PausedText", 110.0f), kMiddle, kMiddle, {}, {1000.0f, 160.0f}))
      .setText("Paused");
  paused.SetActive(false);
  ui.focusPausedScreen = &paused;
  return ui;
}

// An item template: one object on a layer carrying the pooled component.
template <typename T>
Template ItemTemplate(const std::string& name, int layer) {
  return Template(name, [name, layer](Scene& scene, Transform* parent) -> GameObject& {
    GameObject& object = scene.CreateObject(name, parent);
    object.setLayer(layer);
    object.AddComponent<T>();
    return object;
  });
}

template <typename Pool>
Pool& BuildPool(Scene& scene, const FirefightingSceneData& data, const char* poolName, Template itemTemplate) {
  GameObject& object = scene.CreateObject(poolName);
  Pool& pool = object.AddComponent<Pool>();
  const PoolSettings& settings = data.pools.at(poolName);
  pool.m_size = settings.m_size;
  pool.increaseAmountPool = settings.increaseAmountPool;
  pool.m_template = std::move(itemTemplate);
  return pool;
}

GameObject& Marker(Scene& scene, const char* name) { return scene.CreateObject(name); }

// One fire: the flame emitter, the trigger that takes water, the hit
// splash and the smoke.
Template FireTemplate(const FireSceneData& data, int fireLayer) {
  return Template("Fire", [data, fireLayer](Scene& scene, Transform* parent) -> GameObject& {
    GameObject& object = scene.CreateObject("Fire", parent);
    object.setLayer(fireLayer);
    FlameObject& fire = object.AddComponent<FlameObject>();
    SphereCollider& trigger = object.AddComponent<SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = data.triggerRadius;
    fire.collider = &trigger;
    fire.flameParticleSystem = &AddEmitter(scene, "Flame", object.transform(), data.flame);
    GameObject& splash = scene.CreateObject("HitSplash", &object.transform());
    fire.collisionFx = &splash;
    fire.collisionFxParticleSystem = &splash.AddComponent<ParticleSystem>();
    ApplyEmitter(*fire.collisionFxParticleSystem, data.splash);
    fire.collisionSmokeFx = &AddEmitter(scene, "Smoke", object.transform(), data.smoke);
    return object;
  });
}

// How high a body stands on its crate.
constexpr float kCrateTop = 3.7f;

// A trapped civilian: three bodies (woman, child, man) in white, each with
// its trigger, and the ring layouts, each a ring of fires and maybe a crate.
Template CivilianTemplate(const FirefightingSceneData& data, int civilianLayer, int fireLayer,
                          std::shared_ptr<const AnimatorController> controller) {
  return Template(
      "Civilian", [data, civilianLayer, fireLayer, controller](Scene& scene, Transform* parent) -> GameObject& {
        GameObject& root = scene.CreateObject("Civilian", parent);
        root.setLayer(civilianLayer);
        EnemyObject& civilian = root.AddComponent<EnemyObject>();
        const struct {
          FriendType kind;
          const char* name;
          const char* mesh;
          float scale;
        } kinds[] = {{FriendType::female, "Woman", "civilian_woman", 1.0f},
                     {FriendType::kids, "Child", "civilian_child", 0.7f},
                     {FriendType::male, "Man", "civilian_man", 1.1f}};
        for (const auto& kind : kinds) {
          GameObject& body = scene.CreateObject(kind.name, &root.transform());
          body.setLayer(civilianLayer);
          body.transform().setLocalScale({kind.scale, kind.scale, kind.scale});
          MeshRenderer& renderer = body.AddComponent<MeshRenderer>();
          renderer.mesh = kind.mesh;
          renderer.material = data.director.whiteMat;
          CapsuleCollider& trigger = body.AddComponent<CapsuleCollider>();
          trigger.isTrigger = true;
          trigger.radius = data.civilian.bodyRadius;
          // Down to the floor from the top of a crate: a body standing on its
          // crate is reached by walking into the crate.
          trigger.height = data.civilian.bodyHeight + kCrateTop;
          trigger.center = {0.0f, (data.civilian.bodyHeight - kCrateTop) * 0.5f, 0.0f};
          Animator& animator = body.AddComponent<Animator>();
          animator.controller = controller;
          body.AddComponent<FriendCollision>().friendObject = &civilian;
          body.SetActive(false);
          civilian.allCharacters.push_back({kind.kind, &body, &trigger, &animator, "idle"});
        }
        for (size_t r = 0; r < data.civilian.rings.size(); ++r) {
          const RingSceneData& ring = data.civilian.rings[r];
          EnemyObject::FireFormatObject layout;
          layout.fireMainObject = &scene.CreateObject("Ring" + std::to_string(r), &root.transform());
          for (int i = 0; i < ring.fires; ++i) {
            const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(ring.fires);
            GameObject& fireObject =
                scene.Instantiate(FireTemplate(data.fire, fireLayer), &layout.fireMainObject->transform());
            fireObject.transform().setLocalPosition(
                {ring.radius * std::sin(angle), 0.64f, ring.radius * std::cos(angle)});
            layout.associatedFires.push_back(fireObject.GetComponent<FlameObject>());
          }
          if (ring.crate) {
            MeshRenderer& crate = Part(scene, "Crate", layout.fireMainObject->transform(), {0.0f, 0.0f, 0.0f}, "crate");
            layout.crateObject = &crate.gameObject();
          }
          layout.fireMainObject->SetActive(false);
          civilian.allFireFormats.push_back(layout);
        }
        MeshRenderer& flame = Part(scene, "FlameMesh", root.transform(), {0.0f, 0.0f, 0.0f}, "flame");
        civilian.flameMeshDisplay = &flame;
        return root;
      });
}

// A crew member: its trigger volume (which meets only fires), its
// navigation agent and one model per kind, each with its controller,
// points and stream heads; the man's model has no aim rigs.
Template CrewTemplate(const FirefightingSceneData& data, int crewLayer, int waterLayer,
                      std::shared_ptr<const AnimatorController> controller) {
  return Template(
      "CrewMember", [data, crewLayer, waterLayer, controller](Scene& scene, Transform* parent) -> GameObject& {
        GameObject& root = scene.CreateObject("CrewMember", parent);
        root.setLayer(crewLayer);
        PositionTracker& member = root.AddComponent<PositionTracker>();
        root.AddComponent<Rigidbody>().isKinematic = true;
        SphereCollider& volume = root.AddComponent<SphereCollider>();
        volume.isTrigger = true;
        volume.radius = data.crew.triggerRadius;
        NavMeshAgent& agent = root.AddComponent<NavMeshAgent>();
        agent.speed = data.crew.agent.speed;
        agent.acceleration = data.crew.agent.acceleration;
        agent.angularSpeed = data.crew.agent.angularSpeed;
        agent.radius = data.crew.agent.radius;
        member._agent = &agent;
        const struct {
          FriendType kind;
          const char* name;
          const char* mesh;
          Rgba colour;
          bool aimRigs;
        } kinds[] = {{FriendType::female, "WomanModel", "crew_woman", Rgba{1.0f, 0.55f, 0.2f}, true},
                     {FriendType::kids, "ChildModel", "crew_child", Rgba{1.0f, 0.85f, 0.2f}, true},
                     {FriendType::male, "ManModel", "crew_man", Rgba{0.95f, 0.35f, 0.25f}, false}};
        for (const auto& kind : kinds) {
          GameObject& model = scene.CreateObject(kind.name, &root.transform());
          model.AddComponent<Rigidbody>().isKinematic = true;
          CapsuleCollider& body = model.AddComponent<CapsuleCollider>();
          body.isTrigger = true;
          body.radius = data.crew.bodyRadius;
          body.height = data.crew.bodyHeight;
          body.center = {0.0f, data.crew.bodyHeight * 0.5f, 0.0f};
          MeshRenderer& renderer = model.AddComponent<MeshRenderer>();
          renderer.mesh = kind.mesh;
          renderer.material.color = kind.colour;
          CharacterCollison& collision = model.AddComponent<CharacterCollison>();
          collision.pt = &member;
          Animator& animator = model.AddComponent<Animator>();
          animator.controller = controller;
          animator.BindEvent("ShootCrowdFromAnimEvent", [&collision] { collision.ShootCrowdFromAnimEvent(); });
          collision.animator = &animator;
          GameObject& spine = Point(scene, "Spine", model.transform(), {0.0f, data.crew.bodyHeight * 0.6f, 0.0f});
          if (kind.aimRigs) {
            AimSolver& bodyRig = model.AddComponent<AimSolver>();
            bodyRig.bodyJoint = &spine.transform();
            AimSolver& headRig = model.AddComponent<AimSolver>();
            headRig.headJoint = &Point(scene, "Head", spine.transform(), {0.0f, 0.4f, 0.0f}).transform();
            collision.aimC = &bodyRig;
            collision.aimCHead = &headRig;
          }
          collision.shootPoint = &Point(scene, "ShootPoint", spine.transform(), {0.2f, 0.0f, 0.5f});
          collision.midDest = &Point(scene, "MidDest", model.transform(), {0.0f, 2.0f, 3.0f});
          collision.finalDest = &Point(scene, "FinalDest", model.transform(), {0.0f, 0.0f, 6.0f});
          for (int h = 0; h < 2; ++h) {
            GameObject& head =
                StreamHead(scene, h == 0 ? "WaterHead0" : "WaterHead1", waterLayer, h == 0, data.waterHeadRadius);
            head.transform().SetParent(&model.transform(), false);
            ApplyEmitter(head.AddComponent<ParticleSystem>(), data.waterHead);
            collision.waterShootingPistols.push_back(&head);
          }
          model.SetActive(false);
          member.availableFriends.push_back({kind.kind, &collision});
        }
        return root;
      });
}

Template BurnMarkTemplate(const EmitterSceneData& data) {
  return Template("BurnMark", [data](Scene& scene, Transform* parent) -> GameObject& {
    GameObject& object = scene.CreateObject("BurnMark", parent);
    BlackSkidMark& mark = object.AddComponent<BlackSkidMark>();
    mark.particleBlack = &object.AddComponent<ParticleSystem>();
    ApplyEmitter(*mark.particleBlack, data);
    return object;
  });
}

GameObject& Point(Scene& scene, const char* name, Transform& parent, Vec3 localPosition) {
  GameObject& object = scene.CreateObject(name, &parent);
  object.transform().setLocalPosition(localPosition);
  return object;
}

MeshRenderer& Part(Scene& scene, const char* name, Transform& parent, Vec3 localPosition, const char* mesh) {
  MeshRenderer& renderer = Point(scene, name, parent, localPosition).AddComponent<MeshRenderer>();
  renderer.mesh = mesh;
  return renderer;
}

void ApplyRigidbody(Rigidbody& body, const RigidbodySceneData& data) {
  body.mass = data.mass;
  body.drag = data.drag;
  body.angularDrag = data.angularDrag;
  body.useGravity = data.useGravity;
  body.isKinematic = data.isKinematic;
  if (data.freezeRotation) body.constraints |= RigidbodyConstraints::FreezeRotation;
  if (data.freezePositionY) body.constraints |= RigidbodyConstraints::FreezePositionY;
}

BoxFormation& BuildFormation(Scene& scene, const char* name, Transform* parent, const FormationSceneData& data) {
  BoxFormation& formation = scene.CreateObject(name, parent).AddComponent<BoxFormation>();
  formation._noise = data._noise;
  formation.Spread = data.Spread;
  formation._hollow = data._hollow;
  formation._nthOffset = data._nthOffset;
  formation._unitWidth = data._unitWidth;
  formation._unitDepth = data._unitDepth;
  return formation;
}

// A stream head the fire-fighter copies for each water stream; head 0
// carries the trigger that puts fires out.
GameObject& StreamHead(Scene& scene, const char* name, int waterLayer, bool withCollider, float radius) {
  GameObject& head = scene.CreateObject(name);
  head.setLayer(waterLayer);
  head.AddComponent<Rigidbody>().isKinematic = true;
  if (withCollider) {
    SphereCollider& collider = head.AddComponent<SphereCollider>();
    collider.isTrigger = true;
    collider.radius = radius;
  }
  return head;
}

// The fire-fighter: body, near-fire volume, controller, the model with its
// body trigger and aim rigs, the hose, the gun point and the throw points.
Player& BuildFireFighter(Scene& scene, const FirefightingAssets& assets, Camera& camera) {
  const PlayerSceneData& data = assets.scene.player;
  const int playerLayer = scene.layers().NameToLayer("player");

  GameObject& joystickObject = scene.CreateObject("Joystick");
  FloatingJoystick& joystick = joystickObject.AddComponent<FloatingJoystick>();
  joystick.radius = assets.scene.joystick.radius;
  PlayerInput& input = scene.CreateObject("PlayerInput").AddComponent<PlayerInput>();
  input.joystick = &joystick;
  input.MoveAxisDeadZone = assets.scene.joystick.MoveAxisDeadZone;

  GameObject& root = scene.CreateObject("Player");
  root.setTag("Player");
  root.setLayer(playerLayer);
  root.transform().setPosition(data.position);
  ApplyRigidbody(root.AddComponent<Rigidbody>(), data.rigidbody);
  SphereCollider& nearVolume = root.AddComponent<SphereCollider>();
  nearVolume.isTrigger = true;
  nearVolume.radius = data.nearFireRadius;
  Animator& animator = root.AddComponent<Animator>();
  animator.controller = assets.animators.at(data.animator);
  Player& player = root.AddComponent<Player>();
  player.upgradeData = assets.upgrades;
  player.turnSpeed = data.turnSpeed;
  player.maxMoveSpeed = data.maxMoveSpeed;
  player._playerInput = &input;
  player.cameraTransform = &camera.transform();
  animator.BindEvent("OnCompleteIdleHose", [&player] { player.OnCompleteIdleHose(); });
  root.AddComponent<NearFireCrackle>().player = &player;

  // The model turns on its own; its kinematic body keeps its trigger's
  // contacts to itself instead of passing them to the fire-fighter's body.
  GameObject& model = scene.CreateObject("Model", &root.transform());
  model.AddComponent<Rigidbody>().isKinematic = true;
  CapsuleCollider& bodyVolume = model.AddComponent<CapsuleCollider>();
  bodyVolume.isTrigger = true;
  bodyVolume.radius = data.bodyRadius;
  bodyVolume.height = data.bodyHeight;
  bodyVolume.center = {0.0f, data.bodyHeight * 0.5f, 0.0f};
  model.AddComponent<MeshRenderer>().mesh = "firefighter";
  CharacterCollison& collision = model.AddComponent<CharacterCollison>();
  collision.character = &player;
  collision.animator = &animator;
  player.charCollision = &collision;

  GameObject& spine = Point(scene, "Spine", model.transform(), {0.0f, data.bodyHeight * 0.6f, 0.0f});
  GameObject& head = Point(scene, "Head", spine.transform(), {0.0f, data.bodyHeight * 0.3f, 0.0f});
  // Two rigs, as the aim turns the body and the head separately.
  AimSolver& bodyRig = model.AddComponent<AimSolver>();
  bodyRig.bodyJoint = &spine.transform();
  AimSolver& headRig = model.AddComponent<AimSolver>();
  headRig.headJoint = &head.transform();
  for (AimSolver* rig : {&bodyRig, &headRig}) {
    rig->turnRate = data.aim.turnRate;
    rig->maxAngle = data.aim.maxAngle;
  }
  player.aimC = &bodyRig;
  player.aimCHead = &headRig;
  collision.aimC = player.aimC;
  collision.aimCHead = player.aimCHead;

  // On the spine, so that the streams follow the body's aim.
  player.gunPoint = &Point(scene, "GunPoint", spine.transform(), data.gunPoint - spine.transform().localPosition());
  player.shootPoint = &Point(scene, "ShootPoint", model.transform(), data.shootPoint);
  player.shootMidPoint = &Point(scene, "ShootMidPoint", root.transform(), data.shootMidPoint);
  player.shootEndPoint = &Point(scene, "ShootEndPoint", root.transform(), data.shootEndPoint);
  collision.shootPoint = player.shootPoint;
  collision.midDest = player.shootMidPoint;
  collision.finalDest = player.shootEndPoint;
  // The two anchors only mark where the hose reel goes; the reel itself is
  // the one drawn, snapped to one of them.
  player.backHose = &Part(scene, "BackHose", model.transform(), data.backHose, "cylinder");
  player.backHose->setEnabled(false);
  player.frontHose = &Part(scene, "FrontHose", model.transform(), data.frontHose, "cylinder");
  player.frontHose->setEnabled(false);
  MeshRenderer& reel = Part(scene, "PlayerHose", root.transform(), data.backHose, "hose_reel");
  player.playerHose = &reel.gameObject();
  player.playerHosePipe = &Part(scene, "PlayerHosePipe", root.transform(), data.frontHose, "hose").gameObject();
  player.shootHolder = &scene.CreateObject("ShootHolder");
  player.followObject = &Point(scene, "FollowObject", root.transform(), data.followObject);
  player.formationFriend = &BuildFormation(scene, "FormationFriend", &root.transform(), assets.scene.formationFriend);

  const int waterLayer = scene.layers().NameToLayer("bullet");
  const FirefightingSceneData& sceneData = assets.scene;
  for (size_t i = 0; i < 2; ++i) {
    const std::string name = "WaterHead" + std::to_string(i);
    const bool withCollider = i == 0;  // only head 0 puts fires out
    player.waterShootingPistolTemplates[i] =
        Template(name,
                 [name, waterLayer, withCollider, radius = sceneData.waterHeadRadius, spray = sceneData.waterHead](
                     Scene& s, Transform* parent) -> GameObject& {
                   GameObject& copy = StreamHead(s, name.c_str(), waterLayer, withCollider, radius);
                   if (parent != nullptr) copy.transform().SetParent(parent, false);
                   ApplyEmitter(copy.AddComponent<ParticleSystem>(), spray);
                   return copy;
                 });
    player.waterShootingPistols[i] = &scene.Instantiate(player.waterShootingPistolTemplates[i]);
  }
  for (const TierSceneData& tierData : sceneData.powerShoots) {
    PowerShootObjects tier;
    tier.isHavingFollower = tierData.isHavingFollower;
    for (const StreamSceneData& streamData : tierData.streams) {
      PowerShootObjectContainer container;
      container.shouldHaveFollower = streamData.shouldHaveFollower;
      container.MainPowerShootObject.shootPoint =
          &Point(scene, "StreamStart", player.shootHolder->transform(), streamData.shootPoint);
      container.MainPowerShootObject.shootEndPoint =
          &Point(scene, "StreamEnd", player.shootHolder->transform(), streamData.shootEndPoint);
      tier.AllPowerShooter.push_back(container);
    }
    player.powerShoots.push_back(std::move(tier));
  }
  return player;
}

void ConfigureEngine(Scene& scene, const FirefightingSceneData& data) {
  if (PhysicsWorld* physics = scene.system<PhysicsWorld>()) {
    for (const auto& [a, b] : data.ignoreLayerCollisions) {
      physics->SetLayerCollision(scene.layers().NameToLayer(a), scene.layers().NameToLayer(b), false);
    }
  }
  if (NavMeshSystem* navigation = scene.system<NavMeshSystem>()) {
    NavMeshSettings settings;
    settings.center = data.floor.position;
    settings.size = data.floor.size;
    settings.agentRadius = data.navigation.agentRadius;
    settings.agentHeight = data.navigation.agentHeight;
    settings.agentMaxClimb = data.navigation.agentMaxClimb;
    navigation->Build(settings);
  }
}

}  // namespace

FirefightingScene BuildFirefightingScene(Scene& scene, const FirefightingAssets& assets) {
  const FirefightingSceneData& data = assets.scene;
  DefineLayers(scene, data);
  ConfigureEngine(scene, data);
  const int fireLayer = scene.layers().NameToLayer("enemy");
  const int civilianLayer = scene.layers().NameToLayer("enemy2");
  Scene::BuildScope build(scene);
  FirefightingScene built;

  GameObject& layerObject = scene.CreateObject("LayerManager");
  built.layerManager = &layerObject.AddComponent<LayerManager>();

  GameObject& levelObject = scene.CreateObject("LevelManager");
  LevelManager& levelManager = levelObject.AddComponent<LevelManager>();
  levelManager.levelDataObj = assets.levels;
  built.levelManager = &levelManager;

  built.ui = &BuildHud(scene);
  BuildUpgradePanel(scene, assets, *built.ui, built.ui->gameObject(), *built.ui->gamePlayScreen);

  GameObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.transform().setPosition(data.camera.position);
  cameraObject.transform().setEulerAngles(data.camera.eulerAngles);
  Camera& camera = cameraObject.AddComponent<Camera>();
  // The listener rides the camera, so a fire to the left of the picture
  // sounds to the left.
  cameraObject.AddComponent<AudioListener>();
  camera.fieldOfView = data.camera.fieldOfView;
  built.camera = &camera;

  GameObject& floorObject = scene.CreateObject("Floor");
  floorObject.transform().setPosition(data.floor.position);
  floorObject.transform().setLocalScale({data.floor.size.x, 1.0f, data.floor.size.y});
  MeshRenderer& floor = floorObject.AddComponent<MeshRenderer>();
  floor.mesh = "plane";
  floor.material = data.director.floorMats.front().bgMaterial;
  built.floor = &floor;

  Player& player = BuildFireFighter(scene, assets, camera);
  built.player = &player;
  built.ui->joystick = player._playerInput->joystick;
  SmoothFollow& follow = cameraObject.AddComponent<SmoothFollow>();
  follow.target = &player.transform();
  follow.homeScreenPos = data.camera.homeScreenPos;
  follow.homeScreenRot = data.camera.homeScreenRot;
  built.ui->homeScreen->smoothFollow = &follow;
  built.ui->charUpgradeEffect = &scene.CreateObject("UpgradeEffect", &player.transform());

  GameObject& directorObject = scene.CreateObject("AIManager");
  directorObject.transform().setPosition(data.director.position);
  AIManager& director = directorObject.AddComponent<AIManager>();
  built.director = &director;
  player.aiManager = &director;
  director.TargetPlayer = &player;
  director._levelManager = &levelManager;
  director.widthOffset = data.director.widthOffset;
  director.heightOffsetTop = data.director.heightOffsetTop;
  director.heightOffsetdown = data.director.heightOffsetdown;
  director.whiteMat = data.director.whiteMat;
  director.floorMats = data.director.floorMats;
  director.skidMarkPositions = data.director.skidMarkPositions;
  director.floorMesh = &floor;
  director.cameraMain = &camera;
  director.topPositionMarker = &Marker(scene, "TopPositionMarker");
  director.downPositionMarker = &Marker(scene, "DownPositionMarker");
  director.rightPositionMarker = &Marker(scene, "RightPositionMarker");
  director.leftPositionMarker = &Marker(scene, "LeftPositionMarker");
  director.Formation = &BuildFormation(scene, "Formation", nullptr, data.Formation);
  director.Formation_Flame = &BuildFormation(scene, "Formation_Flame", nullptr, data.Formation_Flame);
  for (size_t i = 0; i < data.director.Units.size(); ++i) {
    GameObject& unit = scene.CreateObject("Enemy" + std::to_string(i));
    unit.transform().setPosition(data.director.Units[i]);
    director.Units.push_back(&unit.AddComponent<Enemy>());
  }

  director.fireObjectPool =
      &BuildPool<FiresObjectPool>(scene, data, "FiresObjectPool", FireTemplate(data.fire, fireLayer));
  director.fireGroupObjectPool =
      &BuildPool<FireGroupObjectPool>(scene, data, "FireGroupObjectPool", ItemTemplate<FlameGroup>("FireGroup", 0));
  director.blackSkidMarkObjectPool =
      &BuildPool<BlackSkidMarkObjectPool>(scene, data, "BlackSkidMarkObjectPool", BurnMarkTemplate(data.burnMark));
  const auto civilians = CivilianTemplate(data, civilianLayer, fireLayer, assets.animators.at("Civilian"));
  director.whiteFriendsObjectPool =
      &BuildPool<WhiteFriendsObjectPool>(scene, data, "WhiteFriendsObjectPool", civilians);
  built.enemyObjectPool = &BuildPool<EnemyObjectPool>(scene, data, "EnemyObjectPool", civilians);
  director.m_explosionPool =
      &BuildPool<FriendsObjectPool>(scene, data, "FriendsObjectPool",
                                    CrewTemplate(data, scene.layers().NameToLayer("crew"),
                                                 scene.layers().NameToLayer("bullet"), assets.animators.at("Crew")));
  return built;
}

}  // namespace fc
