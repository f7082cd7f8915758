#include "app/scenes/firefighting_scene.h"

#include <string>

#include "crew/crew_pools.h"
#include "fire/fire_pools.h"
#include "game/ai_manager.h"
#include "game/layer_manager.h"
#include "game/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text_label.h"
#include "player/player.h"
#include "prototypes/enemy.h"
#include "ui/home_screen.h"
#include "ui/level_up_screen.h"
#include "ui/ui_manager.h"

namespace fc {

namespace {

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

UIManager& BuildHud(Scene& scene) {
  GameObject& canvas = scene.CreateObject("Canvas");
  UIManager& ui = canvas.AddComponent<UIManager>();

  GameObject& home = scene.CreateObject("HomeScreen", &canvas.transform());
  HomeScreen& homeScreen = home.AddComponent<HomeScreen>();
  homeScreen.levelText = &AddLabel(scene, home.transform(), "HomeStageText", 48.0f);
  ui.homeScreen = &homeScreen;

  GameObject& hud = scene.CreateObject("GamePlayScreen", &canvas.transform());
  ui.gamePlayScreen = &hud;
  ui.levelText = &AddLabel(scene, hud.transform(), "LevelText", 32.0f);
  ui.levelText1 = &AddLabel(scene, hud.transform(), "StageText", 32.0f);
  ui.levelProgressText = &AddLabel(scene, hud.transform(), "LevelProgressText", 36.0f);

  GameObject& panel = scene.CreateObject("PausePanel", &canvas.transform());
  panel.SetActive(false);
  ui.levelTextInPausePanel = &AddLabel(scene, panel.transform(), "PausePanelLevelText", 32.0f);

  GameObject& levelUp = scene.CreateObject("LevelUpScreen", &canvas.transform());
  ui.levelUpScreen = &levelUp.AddComponent<LevelUpScreen>();
  levelUp.SetActive(false);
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

}  // namespace

FirefightingScene BuildFirefightingScene(Scene& scene, const FirefightingAssets& assets) {
  const FirefightingSceneData& data = assets.scene;
  DefineLayers(scene, data);
  const int fireLayer = scene.layers().NameToLayer("enemy");
  const int civilianLayer = scene.layers().NameToLayer("enemy2");
  const int playerLayer = scene.layers().NameToLayer("player");

  Scene::BuildScope build(scene);
  FirefightingScene built;

  GameObject& layerObject = scene.CreateObject("LayerManager");
  built.layerManager = &layerObject.AddComponent<LayerManager>();

  GameObject& levelObject = scene.CreateObject("LevelManager");
  LevelManager& levelManager = levelObject.AddComponent<LevelManager>();
  levelManager.levelDataObj = assets.levels;
  built.levelManager = &levelManager;

  built.ui = &BuildHud(scene);

  GameObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.transform().setPosition(data.camera.position);
  cameraObject.transform().setEulerAngles(data.camera.eulerAngles);
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.fieldOfView = data.camera.fieldOfView;
  built.camera = &camera;

  GameObject& floorObject = scene.CreateObject("Floor");
  floorObject.transform().setPosition(data.floor.position);
  floorObject.transform().setLocalScale({data.floor.size.x, 1.0f, data.floor.size.y});
  MeshRenderer& floor = floorObject.AddComponent<MeshRenderer>();
  floor.mesh = "plane";
  floor.material = data.director.floorMats.front().bgMaterial;
  built.floor = &floor;

  GameObject& playerObject = scene.CreateObject("Player");
  playerObject.setTag("Player");
  playerObject.setLayer(playerLayer);
  playerObject.transform().setPosition(data.player.position);
  Player& player = playerObject.AddComponent<Player>();
  player.upgradeData = assets.upgrades;
  player.turnSpeed = data.player.turnSpeed;
  player.maxMoveSpeed = data.player.maxMoveSpeed;
  built.player = &player;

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
  for (size_t i = 0; i < data.director.Units.size(); ++i) {
    GameObject& unit = scene.CreateObject("Enemy" + std::to_string(i));
    unit.transform().setPosition(data.director.Units[i]);
    director.Units.push_back(&unit.AddComponent<Enemy>());
  }

  director.fireObjectPool =
      &BuildPool<FiresObjectPool>(scene, data, "FiresObjectPool", ItemTemplate<FlameObject>("Fire", fireLayer));
  director.fireGroupObjectPool =
      &BuildPool<FireGroupObjectPool>(scene, data, "FireGroupObjectPool", ItemTemplate<FlameGroup>("FireGroup", 0));
  director.blackSkidMarkObjectPool = &BuildPool<BlackSkidMarkObjectPool>(scene, data, "BlackSkidMarkObjectPool",
                                                                         ItemTemplate<BlackSkidMark>("BurnMark", 0));
  director.whiteFriendsObjectPool = &BuildPool<WhiteFriendsObjectPool>(
      scene, data, "WhiteFriendsObjectPool", ItemTemplate<EnemyObject>("Civilian", civilianLayer));
  BuildPool<EnemyObjectPool>(scene, data, "EnemyObjectPool", ItemTemplate<EnemyObject>("Civilian", civilianLayer));
  director.m_explosionPool =
      &BuildPool<FriendsObjectPool>(scene, data, "FriendsObjectPool", ItemTemplate<PositionTracker>("CrewMember", 0));
  return built;
}

}  // namespace fc
