#pragma once
// A fire-fighting floor with just what fires need: the layers, the
// fire-fighter (damage 1, burn marks every 0.5 s lasting 0.2 s), the
// director with its fire, fire-group, burn-mark and civilian pools and the
// fire formation, and a HUD with the level-progress label, the upgrade bar
// and the level-up screen. The first frame has run when the constructor
// returns, so the level count reads 0/30 with one kill per fire and the
// reward is 5 per fire. Tests step frames of 1/60 s.

#include <string>
#include <utility>
#include <vector>

#include "crew/box_formation.h"
#include "crew/crew_pools.h"
#include "crew/enemy_object.h"
#include "crew/position_tracker.h"
#include "fire/fire_pools.h"
#include "fire/fire_template.h"
#include "game/ai_manager.h"
#include "game/layer_manager.h"
#include "game/level_manager.h"
#include "platform/core/color.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/scratch_directory.h"
#include "platform/core/settings_store.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "player/player.h"
#include "ui/level_up_screen.h"
#include "ui/ui_manager.h"

namespace fc::testing {

inline constexpr int kCivilianLayer = 8;
inline constexpr int kFireLayer = 9;
inline constexpr int kPlayerLayer = 10;
inline constexpr int kWaterLayer = 11;

// The flame's pristine colours. The first key of the lower gradient is the
// orange that darkens to red; its second key has no green at all.
inline ColorGradient PristineLowerGradient() {
  return ColorGradient({{Rgba{1.0f, 0.5f, 0.0f, 1.0f}, 0.0f}, {Rgba{1.0f, 0.0f, 0.0f, 1.0f}, 1.0f}},
                       {{1.0f, 0.0f}, {0.0f, 1.0f}});
}
inline ColorGradient PristineUpperGradient() {
  return ColorGradient({{Rgba{1.0f, 0.8f, 0.2f, 1.0f}, 0.0f},
                        {Rgba{0.6f, 0.3f, 0.0f, 1.0f}, 0.5f},
                        {Rgba{0.2f, 0.2f, 0.2f, 1.0f}, 1.0f}},
                       {{0.9f, 0.0f}, {0.5f, 0.7f}, {0.0f, 1.0f}});
}

// A fire as the game builds it, with a trigger of 0.5 and a flame of size
// 4 to 6 between the two pristine gradients.
inline FireSettings TestFireSettings() {
  FireSettings settings;
  settings.triggerRadius = 0.5f;
  settings.flame.main.startSize = MinMaxCurve::Range(4.0f, 6.0f);
  settings.flame.gradientMin = PristineLowerGradient();
  settings.flame.gradientMax = PristineUpperGradient();
  return settings;
}

inline Template FlameTemplate() { return FireTemplate(TestFireSettings(), kFireLayer); }

// A burn mark of the game's kind, emitting 30 particles a second.
inline Template TestBurnMarkTemplate() {
  EmitterSettings cycle;
  cycle.emission.rateOverTime = 30.0f;
  return BurnMarkTemplate(cycle);
}

template <typename T>
Template ItemTemplate(const char* name) {
  return Template(name, [name](Scene& scene, Transform* parent) -> GameObject& {
    GameObject& object = scene.CreateObject(name, parent);
    object.AddComponent<T>();
    return object;
  });
}

template <typename Pool>
Pool& AddPool(Scene& scene, const char* name, Template item, int size, int growth) {
  Pool& pool = scene.CreateObject(name).AddComponent<Pool>();
  pool.m_template = std::move(item);
  pool.m_size = size;
  pool.increaseAmountPool = growth;
  return pool;
}

class FireScene {
 public:
  static constexpr int kLevelFlameLife = 4;
  static constexpr int kLevelTotal = 30;

  FireScene() : store(folder / "prefs.json") {
    scene.Provide(store);
    scene.layers().Define(kCivilianLayer, "enemy2");
    scene.layers().Define(kFireLayer, "enemy");
    scene.layers().Define(kPlayerLayer, "player");
    scene.layers().Define(kWaterLayer, "bullet");
    physics = &scene.AddSystem<PhysicsWorld>();
    {
      Scene::BuildScope build(scene);
      scene.CreateObject("LayerManager").AddComponent<LayerManager>();
      BuildHud();
      BuildFireFighter();
      BuildDirector();
    }
    Frames(1);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.Step(1.0f / 60.0f);
  }

  // A group from the pool at a point of the floor, running, with fires
  // of the given life laid out by the director's fire formation.
  FlameGroup& SpawnGroup(Vec3 at, float fires, int life = kLevelFlameLife) {
    FlameGroup& group = *director->fireGroupObjectPool->Get(true);
    group.transform().setPosition(at);
    director->allRunningFireGroups.push_back(&group);
    group.InitializeFlameGroup(*player, fires, life, &director->generatedFlameObjects);
    return group;
  }

  // The one fire of a new single-fire group.
  FlameObject& SpawnFire(Vec3 at, int life = kLevelFlameLife) { return *SpawnGroup(at, 1.0f, life).allEnemies.front(); }

  // A drop of water as the fire-fighter throws it: a kinematic body with
  // a trigger on the water layer.
  SphereCollider& WaterHead(Vec3 at, int layer = kWaterLayer) {
    GameObject& head = scene.CreateObject("WaterHead");
    head.setLayer(layer);
    head.transform().setPosition(at);
    head.AddComponent<Rigidbody>().isKinematic = true;
    SphereCollider& collider = head.AddComponent<SphereCollider>();
    collider.isTrigger = true;
    collider.radius = 0.3f;
    return collider;
  }

  // One drop entering the fire's trigger, as the physics step delivers it.
  void Hit(FlameObject& fire, int times = 1) {
    for (int i = 0; i < times; ++i)
      fire.OnTriggerEnter(WaterHead(fire.transform().position() + Vec3{0.0f, 0.0f, -0.6f}));
  }

  // A spent fire goes out at the frame after its last hit.
  void PutOut(FlameObject& fire) {
    while (fire.currentFlameLife < fire.flameLife) Hit(fire);
    Frames(1);
  }

  // A civilian from its pool standing in a cell, with a ring of fires
  // built into it and burning with the level's life.
  EnemyObject& SpawnCivilian(NodeObject& cell, int ringFires) {
    EnemyObject& civilian = *director->whiteFriendsObjectPool->Get(true);
    civilian.gameObject().SetActive(true);
    civilian.transform().setPosition({-20.0f, 0.0f, 20.0f});
    civilian.OccupiedNodeObject = &cell;
    cell.occupied = true;
    director->generatedEnemyObjects.push_back(&civilian);
    for (int i = 0; i < ringFires; ++i) {
      GameObject& object = scene.Instantiate(FlameTemplate(), &civilian.transform());
      object.transform().setLocalPosition({static_cast<float>(i) * 1.5f - 1.5f, 0.64f, 1.0f});
      FlameObject& fire = *object.GetComponent<FlameObject>();
      fire.InitializeFlame(player, Vec3::Zero(), kLevelFlameLife, nullptr, &civilian);
      civilian.surroundedFireObject.push_back(&fire);
      director->generatedFlameObjects.push_back(&fire);
    }
    return civilian;
  }

  PositionTracker& AddCrewMember(Vec3 at) {
    GameObject& object = scene.CreateObject("CrewMember");
    object.transform().setPosition(at);
    PositionTracker& member = object.AddComponent<PositionTracker>();
    director->allPositionTrackers.push_back(&member);
    return member;
  }

  ScratchDirectory folder{"fires"};
  SettingsStore store;
  Scene scene{11};
  PhysicsWorld* physics = nullptr;
  UIManager* ui = nullptr;
  TextLabel* levelProgressLabel = nullptr;
  Slider* upgradeBar = nullptr;
  LevelUpScreen* levelUpScreen = nullptr;
  LevelManager* levelManager = nullptr;
  Player* player = nullptr;
  AIManager* director = nullptr;
  BoxFormation* fireFormation = nullptr;

 private:
  void BuildHud() {
    GameObject& canvas = scene.CreateObject("Canvas");
    ui = &canvas.AddComponent<UIManager>();
    levelProgressLabel = &scene.CreateObject("ProgressText", &canvas.transform()).AddComponent<TextLabel>();
    ui->levelProgressText = levelProgressLabel;
    upgradeBar = &scene.CreateObject("UpgradeBar", &canvas.transform()).AddComponent<Slider>();
    ui->progressSlider = upgradeBar;
    GameObject& levelUp = scene.CreateObject("LevelUpScreen", &canvas.transform());
    levelUpScreen = &levelUp.AddComponent<LevelUpScreen>();
    ui->levelUpScreen = levelUpScreen;
    levelUp.SetActive(false);
  }

  void BuildFireFighter() {
    GameObject& object = scene.CreateObject("Player");
    object.setTag("Player");
    object.setLayer(kPlayerLayer);
    player = &object.AddComponent<Player>();
    player->upgradeData.FireHPReductionDefault = 1.0f;
    player->upgradeData.FireBlackSkidMarkFrequency = 0.5f;
    player->upgradeData.FireBlackSkidMarkDuration = 0.2f;
    // 20 fires fill the upgrade bar: 5 per fire.
    player->upgradeData.FireKillDatas = {{10, 20}};
  }

  void BuildDirector() {
    levelManager = &scene.CreateObject("LevelManager").AddComponent<LevelManager>();
    AllLevelData row;
    row.MaxLevel = 10;
    row.FlameLife = kLevelFlameLife;
    row.TotalLevelProgress = kLevelTotal;
    row.LevelProgressAtFireKill = 1;
    levelManager->levelDataObj.m_levelDataList = {row};

    director = &scene.CreateObject("AIManager").AddComponent<AIManager>();
    director->TargetPlayer = player;
    director->_levelManager = levelManager;
    player->aiManager = director;
    director->skidMarkPositions = {{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.5f}, {0.0f, -1.5f}};
    fireFormation = &scene.CreateObject("Formation_Flame").AddComponent<BoxFormation>();
    fireFormation->Spread = 2.0f;
    director->Formation_Flame = fireFormation;
    director->fireObjectPool = &AddPool<FiresObjectPool>(scene, "FiresObjectPool", FlameTemplate(), 4, 4);
    director->fireGroupObjectPool =
        &AddPool<FireGroupObjectPool>(scene, "FireGroupObjectPool", ItemTemplate<FlameGroup>("FireGroup"), 2, 2);
    director->blackSkidMarkObjectPool =
        &AddPool<BlackSkidMarkObjectPool>(scene, "BlackSkidMarkObjectPool", TestBurnMarkTemplate(), 8, 4);
    director->whiteFriendsObjectPool =
        &AddPool<WhiteFriendsObjectPool>(scene, "WhiteFriendsObjectPool", ItemTemplate<EnemyObject>("Civilian"), 1, 1);
  }
};

}  // namespace fc::testing
