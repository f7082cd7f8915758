/*
 * Assembles the playable fire-fighting scene from the loaded assets and wires its parts together
 * with plain pointers. Layers are named first, because collision rules, colliders and templates
 * look them up by name. The HUD, camera, floor and fire-fighter follow, then the director that
 * ties them together, and last the object pools it draws on. Some links can only be set once both
 * ends exist, so the HUD and the player are completed after they are built. The result points at
 * components that live in the scene, so it is of use only as long as the scene is.
 */
#include "app/scenes/firefighting_scene.h"

#include <cmath>
#include <memory>
#include <string>

#include "app/scenes/firefighting_hud.h"
#include "crew/box_formation.h"
#include "crew/civilian_template.h"
#include "crew/crew_member_template.h"
#include "crew/crew_pools.h"
#include "crew/enemy_object.h"
#include "crew/friend_type.h"
#include "fire/fire_pools.h"
#include "fire/fire_template.h"
#include "game/ai_manager.h"
#include "game/layer_manager.h"
#include "game/level_manager.h"
#include "platform/anim/animator.h"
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
#include "player/character_collison.h"
#include "player/player.h"
#include "player/player_input.h"
#include "player/stream_head.h"
#include "prototypes/enemy.h"
#include "ui/home_screen.h"
#include "ui/smooth_follow.h"
#include "ui/ui_manager.h"
#include "util/scene_parts.h"

namespace fc {

namespace {

// Must run before anything calls NameToLayer. An entry numbered 0 is skipped, so that layer gets
// no name from the data.
void DefineLayers(Scene& scene, const FirefightingSceneData& data) {
  for (const auto& [name, number] : data.layers) {
    if (number != 0) scene.layers().Define(number, name);
  }
}

// An item template: one object on a layer carrying the pooled component.
template <typename T>
Template ItemTemplate(const std::string& name, int layer) {
  // The template outlives this call and builds an object each time it is instantiated, so name and
  // layer are captured by value.
  return Template(name, [name, layer](Scene& scene, Transform* parent) -> GameObject& {
    GameObject& object = scene.CreateObject(name, parent);
    object.setLayer(layer);
    object.AddComponent<T>();
    return object;
  });
}

// poolName serves twice, as the name of the scene object and as the key of its settings, so it
// must match an entry in data.pools exactly.
template <typename Pool>
Pool& BuildPool(Scene& scene, const FirefightingSceneData& data, const char* poolName, Template itemTemplate) {
  GameObject& object = scene.CreateObject(poolName);
  Pool& pool = object.AddComponent<Pool>();
  // Assigns only the PoolSettings base of the pool and leaves the members that Pool itself adds as
  // they were. Pool must therefore derive from PoolSettings.
  static_cast<PoolSettings&>(pool) = data.pools.at(poolName);
  pool.m_template = std::move(itemTemplate);
  return pool;
}

// A bare object, given no position here; the caller keeps its address.
GameObject& Marker(Scene& scene, const char* name) { return scene.CreateObject(name); }

// The fire-fighter: body, near-fire volume, controller, the model with its
// body trigger and aim rigs, the hose, the gun point and the throw points.
Player& BuildFireFighter(Scene& scene, const FirefightingAssets& assets, Camera& camera) {
  const PlayerSceneData& data = assets.scene.player;
  const int playerLayer = scene.layers().NameToLayer("player");

  GameObject& joystickObject = scene.CreateObject("Joystick");
  FloatingJoystick& joystick = joystickObject.AddComponent<FloatingJoystick>(assets.scene.joystick);
  // The stick and the input component are built from the same joystick settings, so the two agree
  // on them.
  PlayerInput& input = scene.CreateObject("PlayerInput").AddComponent<PlayerInput>(assets.scene.joystick);
  input.joystick = &joystick;

  GameObject& root = scene.CreateObject("Player");
  root.setTag("Player");
  root.setLayer(playerLayer);
  root.transform().setPosition(data.position);
  root.AddComponent<Rigidbody>(data.rigidbody);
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
  // The handler keeps a reference to player, which is sound because the animator and the player
  // sit on the same object.
  animator.BindEvent("OnCompleteIdleHose", [&player] { player.OnCompleteIdleHose(); });

  // The model turns on its own; its kinematic body keeps its trigger's
  // contacts to itself instead of passing them to the fire-fighter's body.
  GameObject& model = scene.CreateObject("Model", &root.transform());
  AddBodyTrigger(model, data.bodyRadius, data.bodyHeight);
  model.AddComponent<MeshRenderer>().mesh = "firefighter";
  CharacterCollison& collision = model.AddComponent<CharacterCollison>();
  collision.character = &player;
  collision.animator = &animator;
  player.charCollision = &collision;

  // Positions are relative to the parent, and the head hangs on the spine, so the heights add up:
  // with a bodyHeight of 2 the spine is at 1.2 and the head 0.6 above it, at 1.8 in the model.
  GameObject& spine = AddPoint(scene, "Spine", model.transform(), {0.0f, data.bodyHeight * 0.6f, 0.0f});
  GameObject& head = AddPoint(scene, "Head", spine.transform(), {0.0f, data.bodyHeight * 0.3f, 0.0f});
  // Two rigs, as the aim turns the body and the head separately.
  AimSolver& bodyRig = model.AddComponent<AimSolver>(data.aim);
  // Each rig is given one joint only, this one the spine and the other the head.
  bodyRig.bodyJoint = &spine.transform();
  AimSolver& headRig = model.AddComponent<AimSolver>(data.aim);
  headRig.headJoint = &head.transform();
  player.aimC = &bodyRig;
  player.aimCHead = &headRig;
  // The same two rigs as the player's, not a second pair, so both components work on one aim.
  collision.aimC = player.aimC;
  collision.aimCHead = player.aimCHead;

  // On the spine, so that the streams follow the body's aim.
  player.gunPoint = &AddPoint(scene, "GunPoint", spine.transform(), data.gunPoint - spine.transform().localPosition());
  // The start point hangs on the model and turns with it. The middle and end points hang on the
  // root, so the model's own turning does not move them.
  player.shootPoint = &AddPoint(scene, "ShootPoint", model.transform(), data.shootPoint);
  player.shootMidPoint = &AddPoint(scene, "ShootMidPoint", root.transform(), data.shootMidPoint);
  player.shootEndPoint = &AddPoint(scene, "ShootEndPoint", root.transform(), data.shootEndPoint);
  collision.shootPoint = player.shootPoint;
  collision.midDest = player.shootMidPoint;
  collision.finalDest = player.shootEndPoint;
  // The two anchors only mark where the hose reel goes; the reel itself is
  // the one drawn, snapped to one of them.
  player.backHose = &AddPart(scene, "BackHose", model.transform(), data.backHose, "cylinder");
  player.backHose->setEnabled(false);
  player.frontHose = &AddPart(scene, "FrontHose", model.transform(), data.frontHose, "cylinder");
  player.frontHose->setEnabled(false);
  // Placed from the same data as the back anchor, but under the root instead of the model.
  MeshRenderer& reel = AddPart(scene, "PlayerHose", root.transform(), data.backHose, "hose_reel");
  player.playerHose = &reel.gameObject();
  player.playerHosePipe = &AddPart(scene, "PlayerHosePipe", root.transform(), data.frontHose, "hose").gameObject();
  // Has no parent, so it does not move along with the fire-fighter by itself. The start and end
  // points of the power streams below hang on it.
  player.shootHolder = &scene.CreateObject("ShootHolder");
  player.followObject = &AddPoint(scene, "FollowObject", root.transform(), data.followObject);
  player.formationFriend = &scene.CreateObject("FormationFriend", &root.transform())
                                .AddComponent<BoxFormation>(assets.scene.formationFriend);

  const int waterLayer = scene.layers().NameToLayer("bullet");
  const FirefightingSceneData& sceneData = assets.scene;
  const StreamHeadSettings streamHead{waterLayer, sceneData.waterHeadRadius, sceneData.waterHead};
  for (size_t i = 0; i < 2; ++i) {
    const std::string name = "WaterHead" + std::to_string(i);
    const bool withTrigger = i == 0;  // only head 0 puts fires out
    // The template is kept by the player and may run long after this loop, so name, flag and
    // settings are captured by copy; c_str() then points into the lambda's own string.
    player.waterShootingPistolTemplates[i] =
        Template(name, [name, withTrigger, streamHead](Scene& s, Transform* parent) -> GameObject& {
          return BuildStreamHead(s, name.c_str(), parent, withTrigger, streamHead);
        });
    // One head is made from each template at once, so the player holds both a live head and the
    // means to make more.
    player.waterShootingPistols[i] = &scene.Instantiate(player.waterShootingPistolTemplates[i]);
  }
  // Tiers and streams keep the order of the data, so an index into powerShoots matches the one in
  // the scene data. A tier with three streams gets three containers and six points.
  for (const TierSceneData& tierData : sceneData.powerShoots) {
    PowerShootObjects tier;
    tier.isHavingFollower = tierData.isHavingFollower;
    for (const StreamSceneData& streamData : tierData.streams) {
      PowerShootObjectContainer container;
      container.shouldHaveFollower = streamData.shouldHaveFollower;
      // The points of all streams share the same two names, so they are told apart by these
      // pointers and not by name.
      container.MainPowerShootObject.shootPoint =
          &AddPoint(scene, "StreamStart", player.shootHolder->transform(), streamData.shootPoint);
      container.MainPowerShootObject.shootEndPoint =
          &AddPoint(scene, "StreamEnd", player.shootHolder->transform(), streamData.shootEndPoint);
      tier.AllPowerShooter.push_back(container);
    }
    // The tier is moved, so it must be complete by now; later changes to the local would not reach
    // the player.
    player.powerShoots.push_back(std::move(tier));
  }
  return player;
}

// Applies the collision and navigation settings. Either system may be absent from the scene, and
// its part is then skipped.
void ConfigureEngine(Scene& scene, const FirefightingSceneData& data) {
  if (PhysicsWorld* physics = scene.system<PhysicsWorld>()) {
    for (const auto& [a, b] : data.ignoreLayerCollisions) {
      // The pairs are layer names, so DefineLayers has to run first; false turns the contact
      // between the two layers off.
      physics->SetLayerCollision(scene.layers().NameToLayer(a), scene.layers().NameToLayer(b), false);
    }
  }
  if (NavMeshSystem* navigation = scene.system<NavMeshSystem>()) {
    // Works on a copy, so that the centre and size can be taken from the floor. Whatever the
    // navigation data holds for these two is overridden, and the walkable area stays in step with
    // the floor that is drawn.
    NavMeshSettings settings = data.navigation;
    settings.center = data.floor.position;
    settings.size = data.floor.size;
    navigation->Build(settings);
  }
}

}  // namespace

FirefightingScene BuildFirefightingScene(Scene& scene, const FirefightingAssets& assets) {
  const FirefightingSceneData& data = assets.scene;
  DefineLayers(scene, data);
  ConfigureEngine(scene, data);
  // Fires and civilians get separate layers, so the collision rules in the data can treat them
  // differently.
  const int fireLayer = scene.layers().NameToLayer("enemy");
  const int civilianLayer = scene.layers().NameToLayer("enemy2");
  // Held until the function returns, so every object below is created inside this scope, while the
  // layers and engine settings above are done before it opens.
  Scene::BuildScope build(scene);
  FirefightingScene built;

  GameObject& layerObject = scene.CreateObject("LayerManager");
  built.layerManager = &layerObject.AddComponent<LayerManager>();

  GameObject& levelObject = scene.CreateObject("LevelManager");
  LevelManager& levelManager = levelObject.AddComponent<LevelManager>();
  levelManager.levelDataObj = assets.levels;
  built.levelManager = &levelManager;

  // Built before the player and the camera exist, so its joystick, the title view's camera follow
  // and the upgrade effect are filled in further down.
  built.ui = &BuildFirefightingHud(scene, assets);

  GameObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.transform().setPosition(data.camera.position);
  cameraObject.transform().setEulerAngles(data.camera.eulerAngles);
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.fieldOfView = data.camera.fieldOfView;
  built.camera = &camera;

  GameObject& floorObject = scene.CreateObject("Floor");
  floorObject.transform().setPosition(data.floor.position);
  // The floor's size has two parts and its y runs along the scene's z axis: a size of 20 by 30
  // gives a scale of 20, 1, 30.
  floorObject.transform().setLocalScale({data.floor.size.x, 1.0f, data.floor.size.y});
  MeshRenderer& floor = floorObject.AddComponent<MeshRenderer>();
  floor.mesh = "plane";
  // The floor starts with the first entry, so floorMats must not be empty: front() on an empty
  // list is undefined.
  floor.material = data.director.floorMats.front().bgMaterial;
  built.floor = &floor;

  // The camera has to exist by now, because the player keeps a pointer to its transform.
  Player& player = BuildFireFighter(scene, assets, camera);
  built.player = &player;
  // Taken from the player's own input, so that the HUD and the player refer to one and the same
  // stick.
  built.ui->joystick = player._playerInput->joystick;
  SmoothFollow& follow = cameraObject.AddComponent<SmoothFollow>();
  follow.target = &player.transform();
  // The title view has its own camera pose, apart from the starting pose set above.
  follow.homeScreenPos = data.camera.homeScreenPos;
  follow.homeScreenRot = data.camera.homeScreenRot;
  built.ui->homeScreen->smoothFollow = &follow;
  // A child of the player, so it moves along with the fire-fighter.
  built.ui->charUpgradeEffect = &scene.CreateObject("UpgradeEffect", &player.transform());

  GameObject& directorObject = scene.CreateObject("AIManager");
  directorObject.transform().setPosition(data.director.position);
  AIManager& director = directorObject.AddComponent<AIManager>();
  built.director = &director;
  // Player and director point at each other, so this half of the link has to wait until the
  // director is made.
  player.aiManager = &director;
  director.TargetPlayer = &player;
  director._levelManager = &levelManager;
  director.widthOffset = data.director.widthOffset;
  director.heightOffsetTop = data.director.heightOffsetTop;
  director.heightOffsetdown = data.director.heightOffsetdown;
  director.whiteMat = data.director.whiteMat;
  director.floorMats = data.director.floorMats;
  director.skidMarkPositions = data.director.skidMarkPositions;
  // The same renderer that was given the first of the floorMats above, so a change of material
  // through the director shows on the floor in play.
  director.floorMesh = &floor;
  director.cameraMain = &camera;
  director.topPositionMarker = &Marker(scene, "TopPositionMarker");
  director.downPositionMarker = &Marker(scene, "DownPositionMarker");
  director.rightPositionMarker = &Marker(scene, "RightPositionMarker");
  director.leftPositionMarker = &Marker(scene, "LeftPositionMarker");
  director.Formation = &scene.CreateObject("Formation").AddComponent<BoxFormation>(data.Formation);
  director.Formation_Flame = &scene.CreateObject("Formation_Flame").AddComponent<BoxFormation>(data.Formation_Flame);
  // Names and order follow the data: three positions give Enemy0, Enemy1 and Enemy2, at the same
  // indices in director.Units.
  for (size_t i = 0; i < data.director.Units.size(); ++i) {
    GameObject& unit = scene.CreateObject("Enemy" + std::to_string(i));
    unit.transform().setPosition(data.director.Units[i]);
    director.Units.push_back(&unit.AddComponent<Enemy>());
  }

  director.fireObjectPool =
      &BuildPool<FiresObjectPool>(scene, data, "FiresObjectPool", FireTemplate(data.fire, fireLayer));
  // Flame groups go on layer 0, unlike the fires, which go on the "enemy" layer.
  director.fireGroupObjectPool =
      &BuildPool<FireGroupObjectPool>(scene, data, "FireGroupObjectPool", ItemTemplate<FlameGroup>("FireGroup", 0));
  director.blackSkidMarkObjectPool =
      &BuildPool<BlackSkidMarkObjectPool>(scene, data, "BlackSkidMarkObjectPool", BurnMarkTemplate(data.burnMark));
  CivilianParts civilianParts;
  civilianParts.bodyMaterial = data.director.whiteMat;
  // Civilians get the same fire settings and fire layer as the pooled fires, so a change to
  // data.fire reaches both.
  civilianParts.fire = data.fire;
  civilianParts.civilianLayer = civilianLayer;
  civilianParts.fireLayer = fireLayer;
  civilianParts.controller = assets.animators.at("Civilian");
  // One template serves both civilian pools. BuildPool takes it by value and moves from its own
  // copy, so this one is still intact for the second call.
  const Template civilians = CivilianTemplate(data.civilian, civilianParts);
  director.whiteFriendsObjectPool =
      &BuildPool<WhiteFriendsObjectPool>(scene, data, "WhiteFriendsObjectPool", civilians);
  // The one pool that is handed back in the result instead of being given to the director.
  built.enemyObjectPool = &BuildPool<EnemyObjectPool>(scene, data, "EnemyObjectPool", civilians);
  CrewMemberParts crewParts;
  crewParts.crewLayer = scene.layers().NameToLayer("crew");
  // The same layer, radius and head settings as the fire-fighter's water heads, so tuning them in
  // the data changes both.
  crewParts.streamHead = {scene.layers().NameToLayer("bullet"), data.waterHeadRadius, data.waterHead};
  crewParts.controller = assets.animators.at("Crew");
  // Whatever the field's name suggests, it holds the pool of crew members, built from the crew
  // template.
  director.m_explosionPool =
      &BuildPool<FriendsObjectPool>(scene, data, "FriendsObjectPool", CrewMemberTemplate(data.crew, crewParts));
  return built;
}

}  // namespace fc
