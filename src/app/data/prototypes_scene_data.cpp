#include "app/data/prototypes_scene_data.h"

#include "app/data/json_reader.h"
#include "prototypes/boid_controller.h"
#include "prototypes/flock_controller.h"
#include "prototypes/spreading_of_ink_effect.h"
#include "prototypes/target_movement.h"

namespace fc {

namespace {

// Flocks bigger than this would not be a prototype to look at.
constexpr int kMaximumFlock = 1000;
constexpr int kMaximumWalkers = 64;

void RequireOrdered(JsonObject& object, const char* lowKey, float low, const char* highKey, float high) {
  if (high < low) object.Fail(highKey, std::string("must be at least ") + lowKey);
}

void RequireBound(JsonObject& object, const char* key, Vec3 value) {
  if (value.x < 0.0f || value.y < 0.0f || value.z < 0.0f) object.Fail(key, "must be >= 0 on every axis");
}

WandererSceneData ReadWanderer(JsonObject object) {
  WandererSceneData wanderer;
  const TargetMovement defaults;
  wanderer.position = object.Vector3("position");
  wanderer.bound = object.Vector3("bound");
  RequireBound(object, "bound", wanderer.bound);
  wanderer.speed = defaults.speed;
  object.Read("speed", wanderer.speed);
  object.RequireAtLeast("speed", wanderer.speed, 0.0f);
  object.Read("size", wanderer.size);
  object.RequirePositive("size", wanderer.size);
  object.Read("color", wanderer.color);
  object.RejectUnknownKeys();
  return wanderer;
}

void ReadSpeeds(JsonObject& object, float& minVelocity, float& maxVelocity) {
  object.Read("minVelocity", minVelocity);
  object.RequireAtLeast("minVelocity", minVelocity, 0.0f);
  object.Read("maxVelocity", maxVelocity);
  RequireOrdered(object, "minVelocity", minVelocity, "maxVelocity", maxVelocity);
}

PrototypesSceneData::Flock2dData ReadFlock2d(JsonObject object) {
  PrototypesSceneData::Flock2dData flock;
  const BoidController defaults;
  flock.minVelocity = defaults.minVelocity;
  flock.maxVelocity = defaults.maxVelocity;
  flock.randomness = defaults.randomness;
  flock.flockSize = defaults.flockSize;
  flock.position = object.Vector3("position");
  flock.areaSize = object.Vector2("areaSize");
  if (!(flock.areaSize.x > 0.0f && flock.areaSize.y > 0.0f)) object.Fail("areaSize", "must be above 0 on both axes");
  ReadSpeeds(object, flock.minVelocity, flock.maxVelocity);
  object.Read("randomness", flock.randomness);
  object.Read("flockSize", flock.flockSize);
  object.RequireRange("flockSize", flock.flockSize, 1, kMaximumFlock);
  object.Read("memberSize", flock.memberSize);
  object.RequirePositive("memberSize", flock.memberSize);
  object.Read("memberColor", flock.memberColor);
  flock.wanderer = ReadWanderer(object.Object("wanderer"));
  object.RejectUnknownKeys();
  return flock;
}

PrototypesSceneData::Flock3dData ReadFlock3d(JsonObject object) {
  PrototypesSceneData::Flock3dData flock;
  const FlockController defaults;
  flock.minVelocity = defaults.minVelocity;
  flock.maxVelocity = defaults.maxVelocity;
  flock.flockSize = defaults.flockSize;
  flock.centerWeight = defaults.centerWeight;
  flock.velocityWeight = defaults.velocityWeight;
  flock.separationWeight = defaults.separationWeight;
  flock.followWeight = defaults.followWeight;
  flock.randomizeWeight = defaults.randomizeWeight;
  flock.position = object.Vector3("position");
  ReadSpeeds(object, flock.minVelocity, flock.maxVelocity);
  object.Read("flockSize", flock.flockSize);
  object.RequireRange("flockSize", flock.flockSize, 1, kMaximumFlock);
  object.Read("centerWeight", flock.centerWeight);
  object.Read("velocityWeight", flock.velocityWeight);
  object.Read("separationWeight", flock.separationWeight);
  object.Read("followWeight", flock.followWeight);
  object.Read("randomizeWeight", flock.randomizeWeight);
  object.Read("memberSize", flock.memberSize);
  object.RequirePositive("memberSize", flock.memberSize);
  object.Read("memberColor", flock.memberColor);
  flock.wanderer = ReadWanderer(object.Object("wanderer"));
  object.RejectUnknownKeys();
  return flock;
}

PrototypesSceneData::InkData ReadInk(JsonObject object) {
  PrototypesSceneData::InkData ink;
  const SpreadingOfInkEffect defaults;
  ink.minLifeTime = defaults.minLifeTime;
  ink.maxLifeTime = defaults.maxLifeTime;
  ink.minSize = defaults.minSize;
  ink.maxSize = defaults.maxSize;
  object.Read("minLifeTime", ink.minLifeTime);
  object.RequireAtLeast("minLifeTime", ink.minLifeTime, 0.0f);
  object.Read("maxLifeTime", ink.maxLifeTime);
  RequireOrdered(object, "minLifeTime", ink.minLifeTime, "maxLifeTime", ink.maxLifeTime);
  object.Read("minSize", ink.minSize);
  object.RequireAtLeast("minSize", ink.minSize, 0.0f);
  object.Read("maxSize", ink.maxSize);
  RequireOrdered(object, "minSize", ink.minSize, "maxSize", ink.maxSize);
  object.Read("mesh", ink.mesh);
  object.RejectUnknownKeys();
  return ink;
}

PrototypesSceneData::WalkersData ReadWalkers(JsonObject object) {
  PrototypesSceneData::WalkersData walkers;
  walkers.count = object.Int("count");
  object.RequireRange("count", walkers.count, 0, kMaximumWalkers);
  walkers.home = object.Vector3("home");
  object.Read("spacing", walkers.spacing);
  object.Read("range", walkers.range);
  object.RequirePositive("range", walkers.range);
  object.Read("speed", walkers.speed);
  object.RequirePositive("speed", walkers.speed);
  object.Read("color", walkers.color);
  object.Read("circleRadius", walkers.circleRadius);
  object.RequirePositive("circleRadius", walkers.circleRadius);
  object.Read("circleColor", walkers.circleColor);
  object.RejectUnknownKeys();
  return walkers;
}

}  // namespace

PrototypesSceneData LoadPrototypesSceneData(const std::filesystem::path& file, const std::string& displayName) {
  const nlohmann::json document = ReadJsonFile(file, displayName);
  JsonObject root(document, displayName, "");
  PrototypesSceneData data;

  JsonObject camera = root.Object("camera");
  data.camera.position = camera.Vector3("position");
  data.camera.eulerAngles = camera.Vector3("eulerAngles");
  camera.Read("fieldOfView", data.camera.fieldOfView);
  if (!(data.camera.fieldOfView > 0.0f && data.camera.fieldOfView < 180.0f)) {
    camera.Fail("fieldOfView", "must lie between 0 and 180 degrees");
  }
  camera.Read("backgroundColor", data.camera.backgroundColor);
  camera.RejectUnknownKeys();

  JsonObject floor = root.Object("floor");
  data.floor.position = floor.Vector3("position");
  data.floor.size = floor.Vector2("size");
  if (!(data.floor.size.x > 0.0f && data.floor.size.y > 0.0f)) floor.Fail("size", "must be above 0 on both axes");
  floor.Read("color", data.floor.color);
  floor.RejectUnknownKeys();

  data.ink = ReadInk(root.Object("ink"));
  data.flock2d = ReadFlock2d(root.Object("flock2d"));
  data.flock3d = ReadFlock3d(root.Object("flock3d"));
  data.walkers = ReadWalkers(root.Object("walkers"));

  JsonObject nearest = root.Object("nearest");
  data.nearest.updateRate = nearest.Float("updateRate");
  nearest.RequirePositive("updateRate", data.nearest.updateRate);
  nearest.Read("color", data.nearest.color);
  nearest.RejectUnknownKeys();

  root.RejectUnknownKeys();
  return data;
}

}  // namespace fc
