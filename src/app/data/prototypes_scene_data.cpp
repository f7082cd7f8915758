/*
 * Turns a JSON scene description into a checked PrototypesSceneData. The loader at the end parses
 * the file and hands its root object to the last ReadFields overload, which requires seven
 * sections; each section is then read by the overload for its own struct, and a flock goes one
 * level deeper for its wanderer. When an overload returns, keys it did not read are rejected, so a
 * new field must be read here before a file may use it. The first broken rule throws, so no partly
 * read scene is returned.
 */
#include "app/data/prototypes_scene_data.h"

#include "app/data/json_reader.h"

namespace fc {

namespace {

// Flocks bigger than this would not be a prototype to look at.
constexpr int kMaximumFlock = 1000;
constexpr int kMaximumWalkers = 64;

// The larger end of a range may not lie below the smaller one.
void RequireOrdered(JsonObject& object, const char* lowKey, float low, const char* highKey, float high) {
  // Compares the values as they stand after both reads, defaults included: a file that raises only
  // the lower end above the default upper end fails, reported on highKey. Equal ends pass.
  if (high < low) object.Fail(highKey, std::string("must be at least ") + lowKey);
}

void ReadSpeeds(JsonObject& object, float& minVelocity, float& maxVelocity) {
  object.Read("minVelocity", minVelocity, AtLeast(0));
  // Needs no bound of its own: minVelocity is at least 0 and the order check keeps maxVelocity at
  // or above it.
  object.Read("maxVelocity", maxVelocity);
  RequireOrdered(object, "minVelocity", minVelocity, "maxVelocity", maxVelocity);
}

}  // namespace

// These overloads stay outside the unnamed namespace because JsonObject::ReadAll finds them by
// argument-dependent lookup in fc, which does not search unnamed namespaces.
void ReadFields(JsonObject& object, WandererSceneData& wanderer) {
  object.Require("position", wanderer.position);
  object.Require("bound", wanderer.bound, AtLeast(0));
  object.Read("speed", wanderer.speed, AtLeast(0));
  object.Read("size", wanderer.size, Above(0));
  object.Read("color", wanderer.color);
}

void ReadFields(JsonObject& object, PrototypesSceneData::CameraData& camera) {
  object.Require("position", camera.position);
  object.Require("eulerAngles", camera.eulerAngles);
  object.Read("fieldOfView", camera.fieldOfView);
  // Checked by hand because Range includes its ends and here both are excluded: 179.5 passes, 180
  // fails. A default kept for an absent key is tested too.
  if (!(camera.fieldOfView > 0.0f && camera.fieldOfView < 180.0f)) {
    object.Fail("fieldOfView", "must lie between 0 and 180 degrees");
  }
  object.Read("backgroundColor", camera.backgroundColor);
}

void ReadFields(JsonObject& object, PrototypesSceneData::FloorData& floor) {
  object.Require("position", floor.position);
  object.Require("size", floor.size, Above(0));
  object.Read("color", floor.color);
}

void ReadFields(JsonObject& object, PrototypesSceneData::Flock2dData& flock) {
  object.Require("position", flock.position);
  object.Require("areaSize", flock.areaSize, Above(0));
  ReadSpeeds(object, flock.minVelocity, flock.maxVelocity);
  object.Read("randomness", flock.randomness);
  object.Read("flockSize", flock.flockSize, Range(1, kMaximumFlock));
  object.Read("memberSize", flock.memberSize, Above(0));
  object.Read("memberColor", flock.memberColor);
  object.Require("wanderer", flock.wanderer);
}

void ReadFields(JsonObject& object, PrototypesSceneData::Flock3dData& flock) {
  object.Require("position", flock.position);
  ReadSpeeds(object, flock.minVelocity, flock.maxVelocity);
  object.Read("flockSize", flock.flockSize, Range(1, kMaximumFlock));
  // The five weights carry no rule, so zero and negative values are accepted.
  object.Read("centerWeight", flock.centerWeight);
  object.Read("velocityWeight", flock.velocityWeight);
  object.Read("separationWeight", flock.separationWeight);
  object.Read("followWeight", flock.followWeight);
  object.Read("randomizeWeight", flock.randomizeWeight);
  object.Read("memberSize", flock.memberSize, Above(0));
  object.Read("memberColor", flock.memberColor);
  object.Require("wanderer", flock.wanderer);
}

void ReadFields(JsonObject& object, InkSettings& ink) {
  object.Read("minLifeTime", ink.minLifeTime, AtLeast(0));
  object.Read("maxLifeTime", ink.maxLifeTime);
  RequireOrdered(object, "minLifeTime", ink.minLifeTime, "maxLifeTime", ink.maxLifeTime);
  object.Read("minSize", ink.minSize, AtLeast(0));
  object.Read("maxSize", ink.maxSize);
  RequireOrdered(object, "minSize", ink.minSize, "maxSize", ink.maxSize);
  object.Read("mesh", ink.mesh);
}

void ReadFields(JsonObject& object, PrototypesSceneData::WalkersData& walkers) {
  // Both ends count: 0 and 64 pass, 65 fails. Even with 0 walkers, home must be given.
  object.Require("count", walkers.count, Range(0, kMaximumWalkers));
  object.Require("home", walkers.home);
  object.Read("spacing", walkers.spacing);
  object.Read("range", walkers.range, Above(0));
  object.Read("speed", walkers.speed, Above(0));
  object.Read("color", walkers.color);
  object.Read("circleRadius", walkers.circleRadius, Above(0));
  object.Read("circleColor", walkers.circleColor);
}

void ReadFields(JsonObject& object, PrototypesSceneData::NearestData& nearest) {
  object.Require("updateRate", nearest.updateRate, Above(0));
  object.Read("color", nearest.color);
}

void ReadFields(JsonObject& root, PrototypesSceneData& data) {
  root.Require("camera", data.camera);
  root.Require("floor", data.floor);
  // The section must be present, but its fields are all optional, so an empty object keeps the
  // defaults if they satisfy the rules.
  root.Require("ink", data.ink);
  root.Require("flock2d", data.flock2d);
  root.Require("flock3d", data.flock3d);
  root.Require("walkers", data.walkers);
  root.Require("nearest", data.nearest);
}

PrototypesSceneData LoadPrototypesSceneData(const std::filesystem::path& file, const std::string& displayName) {
  return ReadSettingsFile<PrototypesSceneData>(file, displayName);
}

}  // namespace fc
