#pragma once
// Builds the fire-fighting scene: the director, the fire-fighter, the level
// manager, the layer manager, the HUD, the spawn-edge markers, the floor,
// the camera and the six pools with their item templates. The structure is
// here; every value comes from the loaded assets.

#include "app/data/firefighting_assets.h"

namespace fc {

class AIManager;
class Camera;
class EnemyObjectPool;
class GameObject;
class LayerManager;
class LevelManager;
class MeshRenderer;
class Player;
class Scene;
class UIManager;

// The objects a driver or a test wants to reach directly.
struct FirefightingScene {
  AIManager* director = nullptr;
  Player* player = nullptr;
  LevelManager* levelManager = nullptr;
  LayerManager* layerManager = nullptr;
  UIManager* ui = nullptr;
  Camera* camera = nullptr;
  MeshRenderer* floor = nullptr;
  EnemyObjectPool* enemyObjectPool = nullptr;  // the director does not hold it
};

// The scene must already provide its SettingsStore (the fire-fighter reads
// it when it is created) and may provide a Quorvel. Components wake once
// the whole scene is built; they start with the first frame.
FirefightingScene BuildFirefightingScene(Scene& scene, const FirefightingAssets& assets);

}  // namespace fc
