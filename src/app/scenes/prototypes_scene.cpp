/*
 * Assembles the scene inside one build scope and returns pointers to its main parts. The
 * navigation mesh comes first, where the scene has a system for it, and then the flocks are wired
 * to their wanderers: the flat controller gets its wanderer as the object to chase, the 3-D one as
 * its target. Flock members are only described here, as templates the controllers hold, so the
 * markers receive functions that look the members up later. Helpers take references to parts
 * already built, which fixes the order of the calls in BuildPrototypesScene.
 */
#include "app/scenes/prototypes_scene.h"

#include <string>

#include "app/scenes/walker_roaming.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_system.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "prototypes/boid_controller.h"
#include "prototypes/boid_flocking.h"
#include "prototypes/enemy.h"
#include "prototypes/flock.h"
#include "prototypes/flock_controller.h"
#include "prototypes/spreading_of_ink_effect.h"
#include "prototypes/target_movement.h"
#include "util/scene_parts.h"

namespace fc {

namespace {

// A walker's body: a capsule standing on the agent's point.
constexpr float kWalkerWidth = 0.8f;
constexpr float kWalkerHeight = 1.8f;

// The position is set in world space even under a parent, while the scale is local. A null parent
// puts the wanderer at the root.
TargetMovement& BuildWanderer(Scene& scene, const char* name, const WandererSceneData& data, Transform* parent) {
  GameObject& object = scene.CreateObject(name, parent);
  object.transform().setPosition(data.position);
  object.transform().setLocalScale({data.size, data.size, data.size});
  Look(object, "box", Lit(std::string(name) + "Look", data.color));
  return object.AddComponent<TargetMovement>(data);
}

// A member with a sphere for a look and a body, moved by velocity only.
template <typename Body>
Body& MemberBody(GameObject& member, float size, Rgba color) {
  member.transform().setLocalScale({size, size, size});
  Look(member, "sphere", Lit(member.name() + "Look", color));
  member.AddComponent<SphereCollider>();
  Body& body = member.AddComponent<Body>();
  // Gravity would keep adding a downward pull to the velocity that steers the member.
  body.useGravity = false;
  return body;
}

BoidController& BuildFlock2d(Scene& scene, const PrototypesSceneData::Flock2dData& data, GameObject& chasee) {
  GameObject& object = scene.CreateObject("BoidController");
  object.transform().setPosition(data.position);
  BoxCollider2D& area = object.AddComponent<BoxCollider2D>();
  area.size = data.areaSize;
  // A trigger does not push bodies away, so members can cross the edge of the area freely.
  area.isTrigger = true;
  BoidController& controller = object.AddComponent<BoidController>(data);
  controller.chasee = &chasee;
  // The template is stored in the controller and runs after this function has returned, so it
  // captures copies of these two values and not the reference to the data.
  const float size = data.memberSize;
  const Rgba color = data.memberColor;
  controller.memberTemplate = Template("Boid", [size, color](Scene& s, Transform* parent) -> GameObject& {
    GameObject& member = s.CreateObject("Boid", parent);
    MemberBody<Rigidbody2D>(member, size, color);
    member.AddComponent<BoidFlocking>();
    return member;
  });
  return controller;
}

FlockController& BuildFlock3d(Scene& scene, const PrototypesSceneData::Flock3dData& data) {
  GameObject& object = scene.CreateObject("FlockController");
  object.transform().setPosition(data.position);
  FlockController& controller = object.AddComponent<FlockController>(data);
  const float size = data.memberSize;
  const Rgba color = data.memberColor;
  controller.memberTemplate = Template("FlockMember", [size, color](Scene& s, Transform* parent) -> GameObject& {
    GameObject& member = s.CreateObject("FlockMember", parent);
    Rigidbody& body = MemberBody<Rigidbody>(member, size, color);
    // Each member's Flock is given the body made for that same member, so the two must be created
    // together, inside the template.
    member.AddComponent<Flock>()._rigidbody = &body;
    return member;
  });
  return controller;
}

void BuildWalkers(Scene& scene, const PrototypesSceneData::WalkersData& data, PrototypesScene& built) {
  const Material look = Lit("WalkerLook", data.color);
  for (int i = 0; i < data.count; ++i) {
    GameObject& object = scene.CreateObject("Walker" + std::to_string(i));
    // Centres the row on the home point along x. With 4 walkers spaced 2 apart the offsets are -3,
    // -1, 1 and 3; with 3 they are -2, 0 and 2. The halving is done in floats, so an even count is
    // centred as exactly as an odd one.
    const float offset = (static_cast<float>(i) - static_cast<float>(data.count - 1) * 0.5f) * data.spacing;
    object.transform().setPosition(data.home + Vec3{offset, 0.0f, 0.0f});
    // The body is a child so that the walker's own origin stays at ground level, where the agent
    // moves it, and the stretching below touches the capsule alone.
    GameObject& body = scene.CreateObject("Body", &object.transform());
    body.transform().setLocalPosition({0.0f, kWalkerHeight * 0.5f, 0.0f});
    // The capsule mesh is 2 tall at scale 1, so half the height is the right scale: 0.9 gives 1.8.
    // Lifting its centre by the same 0.9 puts its lower end at the walker's origin.
    body.transform().setLocalScale({kWalkerWidth, kWalkerHeight * 0.5f, kWalkerWidth});
    Look(body, "capsule", look);
    NavMeshAgent& agent = object.AddComponent<NavMeshAgent>();
    agent.speed = data.speed;
    Enemy& walker = object.AddComponent<Enemy>();
    walker.agent = &agent;
    object.AddComponent<WalkerRoaming>(data).walker = &walker;
    walker.AddEnemy(built.walkers);
  }
}

// Leaves `members` for the caller to set. Without it the marker's tree stays empty and its Update
// returns before marking a member.
template <typename Member>
NearestMemberMarker<Member>& BuildMarker(Scene& scene, const char* name, const PrototypesSceneData::NearestData& data,
                                         GameObject& pointOfInterest) {
  GameObject& object = scene.CreateObject(name);
  auto& marker = object.AddComponent<NearestMemberMarker<Member>>();
  marker.pointOfInterest = &pointOfInterest;
  marker.updateRate = data.updateRate;
  marker.markColor = data.color;
  return marker;
}

}  // namespace

PrototypesScene BuildPrototypesScene(Scene& scene, const PrototypesSceneData& data) {
  // Uses the same centre and size as the drawn floor below, so the walkable area and the picture
  // agree. Without a navigation system this step is skipped and the rest of the scene is still
  // built.
  if (NavMeshSystem* navigation = scene.system<NavMeshSystem>()) {
    NavMeshSettings settings;
    settings.center = data.floor.position;
    settings.size = data.floor.size;
    navigation->Build(settings);
  }
  // Components wake only once the build is over, so pointers filled in after AddComponent, such as
  // a flock's target, are set by then.
  Scene::BuildScope build(scene);
  PrototypesScene built;

  GameObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.transform().setPosition(data.camera.position);
  cameraObject.transform().setEulerAngles(data.camera.eulerAngles);
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.fieldOfView = data.camera.fieldOfView;
  camera.backgroundColor = data.camera.backgroundColor;
  built.camera = &camera;

  GameObject& floor = scene.CreateObject("Floor");
  floor.transform().setPosition(data.floor.position);
  // The floor's size is two-dimensional: its y is the depth, laid along the world's z.
  floor.transform().setLocalScale({data.floor.size.x, 1.0f, data.floor.size.y});
  Look(floor, "plane", Lit("FloorLook", data.floor.color));

  GameObject& inkObject = scene.CreateObject("InkEffect");
  SpreadingOfInkEffect& ink = inkObject.AddComponent<SpreadingOfInkEffect>(data.ink);
  ink.lineMaterial.name = "InkLine";
  ink.lineMaterial.lit = false;
  built.ink = &ink;

  built.wanderer2d = &BuildWanderer(scene, "Wanderer2D", data.flock2d.wanderer, nullptr);
  built.flock2d = &BuildFlock2d(scene, data.flock2d, built.wanderer2d->gameObject());
  built.flock3d = &BuildFlock3d(scene, data.flock3d);
  // The 3-D flock steers by local positions: its wanderer flies in the
  // controller's space.
  built.wanderer3d = &BuildWanderer(scene, "Wanderer3D", data.flock3d.wanderer, &built.flock3d->transform());
  // Set here and not in BuildFlock3d because the wanderer needs the controller's transform as its
  // parent and so is made after it.
  built.flock3d->target = &built.wanderer3d->gameObject();

  BuildWalkers(scene, data.walkers, built);

  BoidController* flat = built.flock2d;
  built.nearest2d = &BuildMarker<BoidFlocking>(scene, "NearestBoid2D", data.nearest, built.wanderer2d->gameObject());
  // Captures the controller's pointer, not `built`, which is a local of this function. The marker
  // calls this every frame until its tree has a member, so an empty result before the flock starts
  // does no harm.
  built.nearest2d->members = [flat] {
    std::vector<BoidFlocking*> members;
    for (GameObject* boid : flat->boids) {
      // Null entries and objects without a BoidFlocking are left out, so the tree receives no null
      // member.
      if (BoidFlocking* member = boid != nullptr ? boid->GetComponent<BoidFlocking>() : nullptr) {
        members.push_back(member);
      }
    }
    return members;
  };
  FlockController* deep = built.flock3d;
  built.nearest3d = &BuildMarker<Flock>(scene, "NearestBoid3D", data.nearest, built.wanderer3d->gameObject());
  // Returns a copy of the list, so the marker never iterates over the controller's own vector.
  built.nearest3d->members = [deep] { return deep->flockList; };
  return built;
}

}  // namespace fc
