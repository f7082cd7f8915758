/*
 * Builds a director with the objects it refers to, wired by hand, so that tests can run it without
 * the full game. Construction fills in plain values, Build turns them into scene objects and links
 * them, and Frames advances the result. The object pointers are null until Build has run, so a
 * test must call it before using them, and must change levels, upgrades or stored settings before
 * start-up reads them.
 */
#pragma once
// A small fire-fighting scene with just what the director needs: the
// settings store and analytics file in a scratch folder, the level manager
// with its rows, the fire-fighter, the HUD labels, the markers, the floor
// and the camera. Tests adjust the values before Build() and step frames.

#include <memory>
#include <optional>
#include <vector>

#include "game/ai_manager.h"
#include "game/level_manager.h"
#include "platform/core/analytics.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/scratch_directory.h"
#include "platform/core/settings_store.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text_label.h"
#include "player/player.h"
#include "ui/level_up_screen.h"
#include "ui/ui_manager.h"

namespace fc::testing {

// The rows of the fixture differ just in level limit and total, so the total tells a test which
// row is in use, such as 30 in "0/30" for the first.
inline AllLevelData LevelRow(int maxLevel, int totalProgress) {
  AllLevelData row;
  row.MaxLevel = maxLevel;
  row.FlameLife = 3;
  row.FireGroupSpeed = 1.5f;
  row.TotalLevelProgress = totalProgress;
  row.LevelProgressAtFireKill = 1;
  row.FireInterval = 5.0f;
  row.FriendInterval = 8.0f;
  row.FireGroupCount = 4;
  return row;
}

class DirectorScene {
 public:
  DirectorScene() : store(folder / "prefs.json"), analytics(folder / "events.jsonl") {
    levels.m_levelDataList = {LevelRow(3, 30), LevelRow(6, 40), LevelRow(10, 50)};
    upgrades.FireKillDatas = {{2, 5}, {5, 8}};
    floorMats = {{Material{"asphalt", Rgba{0.3f, 0.3f, 0.3f, 1}, "", true, false}, Rgba{0.1f, 0.1f, 0.2f, 1}},
                 {Material{"meadow", Rgba{0.4f, 0.7f, 0.3f, 1}, "", true, false}, Rgba{0.5f, 0.8f, 0.9f, 1}}};
  }

  // Builds the objects; their Awake runs at the end, as in the real scene.
  void Build() {
    scene.Provide(store);
    scene.Provide(analytics);
    // Holding Awake back until this scope ends matters because the links and values below are
    // assigned after each AddComponent call; an earlier Awake would find them unset.
    Scene::BuildScope build(scene);

    GameObject& levelObject = scene.CreateObject("LevelManager");
    levelManager = &levelObject.AddComponent<LevelManager>();
    levelManager->levelDataObj = levels;

    GameObject& canvas = scene.CreateObject("Canvas");
    ui = &canvas.AddComponent<UIManager>();
    ui->levelText = &scene.CreateObject("LevelText", &canvas.transform()).AddComponent<TextLabel>();
    ui->levelText1 = &scene.CreateObject("StageText", &canvas.transform()).AddComponent<TextLabel>();
    ui->levelProgressText = &scene.CreateObject("ProgressText", &canvas.transform()).AddComponent<TextLabel>();
    ui->levelUpScreen = &scene.CreateObject("LevelUp", &canvas.transform()).AddComponent<LevelUpScreen>();

    camera = &scene.CreateObject("Camera").AddComponent<Camera>();
    floor = &scene.CreateObject("Floor").AddComponent<MeshRenderer>();

    GameObject& playerObject = scene.CreateObject("Player");
    playerObject.setTag("Player");
    player = &playerObject.AddComponent<Player>();
    player->upgradeData = upgrades;

    GameObject& directorObject = scene.CreateObject("AIManager");
    director = &directorObject.AddComponent<AIManager>();
    player->aiManager = director;
    director->TargetPlayer = player;
    director->_levelManager = levelManager;
    director->floorMats = floorMats;
    director->floorMesh = floor;
    director->cameraMain = camera;
    // The three distances differ, so a marker placed with the wrong one cannot pass by chance.
    director->widthOffset = 10.0f;
    director->heightOffsetTop = 20.0f;
    director->heightOffsetdown = 5.0f;
    director->topPositionMarker = &scene.CreateObject("Top");
    director->downPositionMarker = &scene.CreateObject("Down");
    director->rightPositionMarker = &scene.CreateObject("Right");
    director->leftPositionMarker = &scene.CreateObject("Left");
  }

  // Frames are not physics steps: at 1/60 s a frame is shorter than a 0.02 s step, so one frame
  // may bring none.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.Step(1.0f / 60.0f);
  }

  // Declared before the store and the analytics because both constructors take paths inside it.
  // Members are destroyed in reverse order, so the scene goes first, then the two file users, and
  // the folder last.
  ScratchDirectory folder{"director"};
  SettingsStore store;
  Quorvel analytics;
  Scene scene{7};
  LevelData levels;
  UpgradeScriptable upgrades;
  std::vector<BackgroundMaterialObject> floorMats;

  LevelManager* levelManager = nullptr;
  UIManager* ui = nullptr;
  Camera* camera = nullptr;
  MeshRenderer* floor = nullptr;
  Player* player = nullptr;
  AIManager* director = nullptr;
};

}  // namespace fc::testing
