#include "app/scenes/vacuum_scene.h"

#include <string>
#include <utility>
#include <vector>

#include "app/scenes/vacuum_equipment.h"
#include "app/scenes/vacuum_ghosts_and_dust.h"
#include "gpu/post_processing_manager.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/floating_joystick.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "util/scene_parts.h"
#include "vacuum/camera_follow.h"
#include "vacuum/cape.h"
#include "vacuum/floor_spawner.h"
#include "vacuum/player_controller.h"
#include "vacuum/touch_controls.h"

namespace fc {

namespace {

// The ground under the planks, which carry no colliders themselves.
constexpr float kGroundThickness = 1.0f;
// Where the cape hangs from and what it collides with, as shares of the
// body's height above its feet: the shoulders, and spheres at the back and
// the hips that keep the cloth out of the body.
constexpr float kShoulderShare = 0.8f;
constexpr float kUpperSphereShare = 0.68f;
constexpr float kLowerSphereShare = 0.4f;
// The vacuum unit on the back, in body heights above the feet and behind.
constexpr float kUnitHeightShare = 0.58f;
constexpr float kUnitBehindShare = 0.14f;

Camera& BuildCamera(Scene& scene, const VacuumSceneData& data, const VacuumEffects& effects, VacuumScene& built) {
  GameObject& object = scene.CreateObject("Main Camera");
  const Vec3 start = data.player.position;
  object.transform().setPosition({start.x, data.camera.height, start.z});
  object.transform().setEulerAngles(data.camera.eulerAngles);
  Camera& camera = object.AddComponent<Camera>();
  camera.fieldOfView = data.camera.fieldOfView;
  camera.backgroundColor = data.camera.backgroundColor;
  built.cameraFollow = &object.AddComponent<CameraFollow>(data.camera);
  object.AddComponent<PostProcessingManager>().effects = effects.chain;
  // The scene is heard from the camera, so a sound to the left sounds left.
  object.AddComponent<AudioListener>();
  return camera;
}

FloorSpawner& BuildFloor(Scene& scene, const VacuumSceneData::FloorData& data) {
  GameObject& ground = scene.CreateObject("Ground");
  ground.transform().setPosition({data.position.x, -kGroundThickness / 2.0f, data.position.z});
  ground.transform().setLocalScale({data.size.x, kGroundThickness, data.size.y});
  ground.AddComponent<BoxCollider>();

  GameObject& object = scene.CreateObject("Floor");
  object.transform().setPosition(data.position);
  FloorSpawner& floor = object.AddComponent<FloorSpawner>(data);
  floor.material.name = "PlankLook";
  return floor;
}

void BuildWalls(Scene& scene, const std::vector<VacuumSceneData::WallData>& walls) {
  for (size_t i = 0; i < walls.size(); ++i) {
    GameObject& wall = scene.CreateObject("Wall" + std::to_string(i));
    wall.transform().setPosition(walls[i].position);
    wall.transform().setLocalScale(walls[i].size);
    Look(wall, "box", Lit("WallLook", walls[i].color));
    wall.AddComponent<BoxCollider>();
  }
}

Rigidbody& BuildProp(Scene& scene, const VacuumSceneData::PropData& data) {
  GameObject& prop = scene.CreateObject(data.name);
  prop.transform().setPosition(data.position);
  const Material look = Lit(data.name + "Look", data.color);
  switch (data.shape) {
    case VacuumSceneData::Shape::Box:
      prop.transform().setLocalScale(data.size);
      Look(prop, "box", look);
      prop.AddComponent<BoxCollider>();
      break;
    case VacuumSceneData::Shape::Sphere:
      prop.transform().setLocalScale(Vec3::One() * data.size.x);
      Look(prop, "sphere", look);
      prop.AddComponent<SphereCollider>();
      break;
    case VacuumSceneData::Shape::Capsule:
      // The capsule mesh and collider are 2 tall and 1 across at scale 1.
      prop.transform().setLocalScale({data.size.x, data.size.y / 2.0f, data.size.x});
      Look(prop, "capsule", look);
      prop.AddComponent<CapsuleCollider>();
      break;
  }
  if (data.ignoreForce) prop.setTag("IgnoreForce");
  return prop.AddComponent<Rigidbody>(data.body);
}

// A round on-screen button in the bottom right corner, `up` of its sizes
// above the bottom.
RectTransform& TouchButton(Scene& scene, GameObject& canvas, const char* name, const char* label, float size,
                           float up) {
  GameObject& object = scene.CreateObject(name, &canvas.transform());
  RectTransform& rect = object.AddComponent<RectTransform>();
  // Canvas y grows downwards: (1, 1) is the bottom right corner.
  rect.anchorMin = rect.anchorMax = {1.0f, 1.0f};
  rect.pivot = {1.0f, 1.0f};
  constexpr float kMargin = 40.0f;
  rect.anchoredPosition = {-kMargin, -(kMargin + up * (size + kMargin))};
  rect.sizeDelta = {size, size};
  Image& image = object.AddComponent<Image>();
  image.color = Rgba{1.0f, 1.0f, 1.0f, 0.28f};
  GameObject& text = scene.CreateObject(std::string(name) + "Label", &object.transform());
  RectTransform& textRect = text.AddComponent<RectTransform>();
  textRect.anchorMin = {0.0f, 0.0f};
  textRect.anchorMax = {1.0f, 1.0f};
  textRect.sizeDelta = {0.0f, 0.0f};
  TextLabel& caption = text.AddComponent<TextLabel>();
  caption.setText(label);
  caption.fontSize = size * 0.22f;
  caption.outlineWidth = 2.0f;
  return rect;
}

// Touch play: the floating joystick and the hold and dash buttons, handed
// to the scene's touch controls where it has them.
void BuildTouchControls(Scene& scene, const VacuumSceneData::TouchData& data) {
  TouchControls* touch = scene.system<TouchControls>();
  if (touch == nullptr) return;
  TouchControls& controls = *touch;
  GameObject& canvas = scene.CreateObject("TouchCanvas");
  canvas.AddComponent<Canvas>();
  controls.holdButton = &TouchButton(scene, canvas, "HoldButton", "Hold", data.buttonSize, 1.0f);
  controls.dashButton = &TouchButton(scene, canvas, "DashButton", "Dash", data.buttonSize, 0.0f);
  controls.joystick = &scene.CreateObject("Joystick").AddComponent<FloatingJoystick>(data);
}

SphereCollider& CapeSphere(Scene& scene, GameObject& holder, const char* name, Vec3 localPosition, float radius) {
  GameObject& object = scene.CreateObject(name, &holder.transform());
  object.transform().setLocalPosition(localPosition);
  SphereCollider& sphere = object.AddComponent<SphereCollider>();
  sphere.radius = radius;
  // The cape's colliders meet only the cloth, not the room.
  sphere.isTrigger = true;
  return sphere;
}

PlayerController& BuildPlayer(Scene& scene, const VacuumSceneData::PlayerData& data, ScreenCol* colEffect,
                              VacuumScene& built) {
  const float halfHeight = data.height / 2.0f;
  GameObject& object = scene.CreateObject("Player");
  object.setTag("Player");
  // The body's centre is its object's origin: half its height above the feet.
  object.transform().setPosition(data.position + Vec3{0.0f, halfHeight, 0.0f});
  object.transform().setEulerAngles({0.0f, data.yaw, 0.0f});
  Rigidbody& body = object.AddComponent<Rigidbody>(data.body);
  // The capsule is a child shape of the body rather than on the body's own
  // object: the nozzle pulls the bodies whose colliders sit on their own
  // objects towards its mouth, and it must not pull the character holding
  // it.
  GameObject& shape = scene.CreateObject("BodyShape", &object.transform());
  CapsuleCollider& capsule = shape.AddComponent<CapsuleCollider>();
  capsule.radius = data.radius;
  capsule.height = data.height;
  // Upright while alive: the death clears these.
  body.constraints = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;

  GameObject& figure = scene.CreateObject("Look", &object.transform());
  figure.transform().setLocalPosition({0.0f, -halfHeight, 0.0f});
  figure.transform().setLocalScale(Vec3::One() * (data.height / 1.8f));
  Look(figure, "vacuum_hero", Lit("HeroLook", data.suitColor));

  GameObject& unit = scene.CreateObject("VacuumUnit", &object.transform());
  unit.transform().setLocalPosition(
      {0.0f, data.height * kUnitHeightShare - halfHeight, -data.height * kUnitBehindShare});
  unit.transform().setLocalScale(Vec3::One() * (data.height / 1.8f));
  Look(unit, "vacuum_unit", Lit("VacuumUnitLook", Rgba::White()));
  built.vacuumUnit = &unit;

  GameObject& shoulders = scene.CreateObject("Shoulders", &object.transform());
  shoulders.transform().setLocalPosition({0.0f, data.height * kShoulderShare - halfHeight, 0.0f});
  built.shoulders = &shoulders;

  GameObject& holder = scene.CreateObject("CapeColliders", &object.transform());
  built.capeColliders = &holder;
  built.capeSpheres.push_back(&CapeSphere(scene, holder, "CapeColliderUpper",
                                          {0.0f, data.height * kUpperSphereShare - halfHeight, 0.0f}, data.radius));
  built.capeSpheres.push_back(&CapeSphere(scene, holder, "CapeColliderLower",
                                          {0.0f, data.height * kLowerSphereShare - halfHeight, 0.0f}, data.radius));

  Cloth& cape = AddCape(object, data.cape);
  std::vector<ClothSphereColliderPair> pairs;
  for (SphereCollider* sphere : built.capeSpheres) pairs.push_back({sphere, nullptr});
  // The two spheres also make a capsule down the back, so the cloth cannot
  // fold in between them.
  pairs.push_back({built.capeSpheres[0], built.capeSpheres[1]});
  cape.SetSphereColliders(std::move(pairs));
  built.cape = &cape;

  PlayerController& player = object.AddComponent<PlayerController>(data);
  player.cape = &cape;
  player.capeCollidersHolder = &holder;
  player.colEffect = colEffect;
  return player;
}

}  // namespace

VacuumScene BuildVacuumScene(Scene& scene, const VacuumSceneData& data, const VacuumEffects& effects) {
  VacuumScene built;
  {
    Scene::BuildScope build(scene);
    built.camera = &BuildCamera(scene, data, effects, built);
    BuildTouchControls(scene, data.touch);
    built.floor = &BuildFloor(scene, data.floor);
    BuildWalls(scene, data.walls);
    for (const VacuumSceneData::PropData& prop : data.props) built.props.push_back(&BuildProp(scene, prop));
    built.player = &BuildPlayer(scene, data.player, effects.screenCol, built);
    built.cameraFollow->player = built.player;
    BuildNozzle(scene, data.nozzle, built.player->gameObject(), built);
    BuildHose(scene, data.hose, *built.vacuumUnit, built);
    BuildWire(scene, data.wire, *built.vacuumUnit, built);
    BuildDust(scene, data.dust, built);
    BuildGhostSpawner(scene, data.ghostSpawner, built);
    BuildHud(scene, built);
  }
  built.floor->GenerateKeepingRandom();
  return built;
}

}  // namespace fc
