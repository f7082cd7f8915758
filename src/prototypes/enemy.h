#pragma once
// A walker on the navigation mesh that scene data may place. The director
// counts these for its start-up radius; a scene that wants them to walk
// sends them to points with MoveTo.

#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/vec.h"

namespace fc {

class GameObject;
class NavMeshAgent;

class Enemy : public Component {
 public:
  static constexpr const char* kTypeName = "Enemy";
  // Tries of RandomPoint, and how far from each try the mesh is searched.
  static constexpr int kRandomPointTries = 30;
  static constexpr float kRandomPointSnap = 1.0f;
  static constexpr int kCircleSegments = 30;

  NavMeshAgent* agent = nullptr;

  // Logs "enemy name" and its object's name, activates its object and
  // appends itself to enemies.
  void AddEnemy(std::vector<Enemy*>& enemies);
  // Logs "position" and its object's name and sends the agent there.
  void MoveTo(Vec3 Position);
  // Up to 30 random points in the ball of `range` around center, each
  // snapped to the navigation mesh within 1 unit: the first that lands
  // gives result and true; otherwise result is zero and false.
  bool RandomPoint(Vec3 center, float range, Vec3& result);
  // A circle of 30 debug line segments in the x-z plane at the centre's
  // height (nothing when the scene has no DebugLines).
  void DrawCircle(Vec3 center, float radius, Rgba color);

  void OnEnable() override {}
  void OnRecivedPosition(GameObject* /*obj*/) {}
};

}  // namespace fc
