#pragma once
// A scene object that walks the navigation mesh. The agent steers through
// the scene's NavMeshSystem, which moves it with the crowd each frame and
// writes its position (on the mesh) and, with updateRotation, its heading to
// the object's transform. While the agent is on the mesh it owns the
// object's position: move it with Warp, not through the transform.
//
// Life:
//   - OnEnable joins the crowd at the navigable point nearest the object's
//     position (within NavMeshSettings::searchDistance) and puts the object
//     there. If the mesh is not built yet the agent waits and joins as soon
//     as it is; if no navigable point is near, it logs one error and tries
//     again each frame.
//   - OnDisable and OnDestroy leave the crowd; the agent stands still. A
//     destination it had is kept and followed again when it is re-enabled.
//
// The public values are read at every update, so a change (speed,
// acceleration, radius, isStopped, ...) takes effect in the next frame.
// Negative values (and NaN or infinities) count as 0; a radius above the
// mesh's maxAgentRadius counts as that radius.
//
// Arrival: the agent brakes at its acceleration so as to come to rest
// stoppingDistance short of its destination (along the path). Once the
// remaining distance is within stoppingDistance + kArrivalTolerance the
// path is done: hasPath() turns false and the agent stands still.

#include "platform/core/component.h"
#include "platform/core/vec.h"

namespace fc {

class NavMeshSystem;

struct NavMeshAgentSettings {
  float speed = 3.5f;           // top speed, m/s
  float acceleration = 8.0f;    // m/s²; also the braking rate
  float angularSpeed = 120.0f;  // degrees/s the transform turns towards the velocity
  float radius = 0.5f;          // for avoidance between agents
  float height = 2.0f;
  float stoppingDistance = 0.0f;
  bool updateRotation = true;
};

class NavMeshAgent : public Component, public NavMeshAgentSettings {
 public:
  static constexpr const char* kTypeName = "NavMeshAgent";
  // How close to stoppingDistance counts as arrived, in metres.
  static constexpr float kArrivalTolerance = 0.05f;

  NavMeshAgent() = default;
  explicit NavMeshAgent(const NavMeshAgentSettings& settings) : NavMeshAgentSettings(settings) {}
  // A stopped agent brakes at its acceleration and holds its place; its
  // destination and hasPath() stay, and clearing the flag walks on.
  bool isStopped = false;

  // Heads for the navigable point nearest to target (within the mesh's
  // searchDistance). False, and the current path stays, when the agent is
  // not on the mesh, target is not finite or no navigable point is near.
  bool SetDestination(Vec3 target);
  // The navigable point chosen by the last successful SetDestination; before
  // any, and after Warp, where the agent stands.
  Vec3 destination() const { return destination_; }
  // True from a successful SetDestination until arrival, Warp, or the
  // crowd finding no path at all.
  bool hasPath() const { return hasPath_; }
  // Distance along the path to the destination; while the path is still
  // being searched (or the agent is stopped or off the mesh), the
  // straight-line distance; 0 with no path.
  float remainingDistance() const;

  // The crowd's current velocity of the agent (zero off the mesh).
  Vec3 velocity() const;
  // Moves the agent with this velocity (horizontal part) in the next update,
  // in place of what the crowd would choose; afterwards the crowd steers on
  // from it at its acceleration. Ignored while the agent is disabled.
  void setVelocity(Vec3 value);

  // Moves the agent and its object to the navigable point nearest to
  // position (within searchDistance) and ends its path. False, and nothing
  // moves, when the mesh is not built or no navigable point is near.
  bool Warp(Vec3 position);
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class NavMeshSystem;

  NavMeshSystem* system_ = nullptr;  // set while registered (enabled)
  int crowdIndex_ = -1;              // slot in the system's crowd, -1 off the mesh
  Vec3 destination_;
  bool hasPath_ = false;
  bool stoppedInCrowd_ = false;  // isStopped as last passed to the crowd
  bool hasVelocityOverride_ = false;
  Vec3 velocityOverride_;
  bool joinFailureLogged_ = false;
};

}  // namespace fc
