#pragma once
// Creates ghosts on the edge of a rectangle centred on its object, from
// clock time initialDelay on, ever faster: the gap between spawns falls
// from delayBetweenSpawnsStart to delayBetweenSpawnsEnd over
// timeToMaxDifficulty seconds and stays there. Each ghost is made from
// ghostTemplate (whose root carries the Ghost), 0.5 above the spawner, with
// no rotation.
//
// The spawner loads the ghost program once onto the scene's ComputeContext
// (when there is one) and gives it to every ghost it makes, each of which
// runs its own copy; it releases the program when it goes. When the scene
// draws debug lines (DebugLines) it shows the rectangle in green.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/template.h"
#include "platform/core/vec.h"
#include "platform/render/compute_device.h"
#include "vacuum/ghost.h"

namespace fc {

class ComputeContext;
class GameObject;

// The spawner's scene values and their defaults.
struct GhostSpawnerSettings {
  Vec2 spawnPerimeter;                   // width (x) and depth (z) of the rectangle
  float initialDelay = 0.0f;             // clock time of the first spawn and the start of the ramp
  float delayBetweenSpawnsStart = 0.0f;  // seconds between spawns at the start of the ramp
  float delayBetweenSpawnsEnd = 0.0f;    // seconds between spawns at full difficulty
  float timeToMaxDifficulty = 1.0f;      // seconds from initialDelay to full difficulty; positive
  // At most this many of its ghosts about at once (0: no limit): while
  // that many are, a due spawn waits and comes once one has gone.
  int maxGhostsAlive = 0;
};

// The point on the edge of a rectangle of size perimeter (x wide, z deep)
// centred on the origin, from three uniform numbers r1, r2, r3 in 0..1:
// r1 above 0.5 picks the near or far edge (the side by r3, the place
// along it by r2), otherwise the left or right edge (the side by r2, the
// place along it by r3). y is 0.
Vec3 GhostSpawnOffset(float r1, float r2, float r3, Vec2 perimeter);

// The gap before the next spawn at clock time `now`.
float GhostSpawnDelay(const GhostSpawnerSettings& settings, double now);

class GhostSpawner : public Component, public GhostSpawnerSettings {
 public:
  static constexpr const char* kTypeName = "GhostSpawner";
  static constexpr Rgba kGuideColour{0.0f, 1.0f, 0.0f, 1.0f};

  GhostSpawner() = default;
  explicit GhostSpawner(const GhostSpawnerSettings& settings) : GhostSpawnerSettings(settings) {}

  Template ghostTemplate;
  double nextSpawnTime = 0.0;         // clock time after which the next ghost comes
  ComputeProgramId ghostCompute = 0;  // the program the ghosts copy; 0 without compute

  // Ghosts made, eaten and attacks made by them, over the spawner's life.
  const GhostCounts& counts() const { return *counts_; }
  // Its ghosts still about (not dead and gone or going at the end of this
  // frame), in the order they were made.
  std::vector<Ghost*> LiveGhosts() const;
  // How many those are, counted without making the list (a spawn that
  // waits for room asks every frame).
  int LiveGhostCount() const;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Makes one ghost at a random point of the rectangle's edge (three draws
  // from the scene's Random); null when the template makes no ghost.
  Ghost* SpawnGhost();

 private:
  void DrawGuide() const;

  std::shared_ptr<GhostCounts> counts_ = std::make_shared<GhostCounts>();
  ComputeContext* compute_ = nullptr;
  bool reportedBadTemplate_ = false;
};

}  // namespace fc
