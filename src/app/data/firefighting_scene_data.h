#pragma once
// The scene values of the fire-fighting scene, read from
// assets/scenes/firefighting.json. The scene builder turns them into
// objects; the documented defaults of the components stay in their field
// initialisers and hold wherever the file says nothing.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/background_material_object.h"
#include "platform/core/color.h"
#include "platform/core/vec.h"
#include "platform/render/material.h"

namespace fc {

// The size of a pool at creation and its growth step.
struct PoolSettings {
  int m_size = 0;
  int increaseAmountPool = 1;
};

struct DirectorSceneData {
  Vec3 position;
  float widthOffset = 0.0f;
  float heightOffsetTop = 0.0f;
  float heightOffsetdown = 0.0f;
  std::vector<Vec3> Units;  // where the scene's walkers stand
  Material whiteMat;
  std::vector<BackgroundMaterialObject> floorMats;  // at least one
  std::vector<Vec2> skidMarkPositions;
};

struct PlayerSceneData {
  Vec3 position;
  float turnSpeed = 10.0f;
  float maxMoveSpeed = 14.0f;
};

struct CameraSceneData {
  Vec3 position{0.0f, 22.0f, -16.0f};
  Vec3 eulerAngles{55.0f, 0.0f, 0.0f};  // degrees: pitch, yaw, roll
  float fieldOfView = 60.0f;
};

struct FloorSceneData {
  Vec3 position;
  Vec2 size{400.0f, 400.0f};  // extent on x and z
};

struct FirefightingSceneData {
  std::map<std::string, int> layers;  // layer name -> number
  DirectorSceneData director;
  PlayerSceneData player;
  CameraSceneData camera;
  FloorSceneData floor;
  std::map<std::string, PoolSettings> pools;  // by pool class name
};

// The pool class names the scene builds, in the order the file lists them.
const std::vector<std::string>& FirefightingPoolNames();

// Layers the game resolves by name; the file must define each.
const std::vector<std::string>& FirefightingRequiredLayers();

FirefightingSceneData LoadFirefightingSceneData(const std::filesystem::path& file, const std::string& displayName);

}  // namespace fc
