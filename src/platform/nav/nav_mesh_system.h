#pragma once
// The scene's navigation: a navigation mesh over a flat floor, queries on
// it, and the crowd that moves every NavMeshAgent. The program adds it with
// scene.AddSystem<NavMeshSystem>() and builds the mesh once the floor is
// known; components reach it with scene().system<NavMeshSystem>().
//
// Each frame (Frame, after the updates, routines and tweens) the crowd
// advances by the scaled frame time: agents that joined or changed values
// are brought up to date, the crowd steers and moves them, and their
// positions (on the mesh) and headings go to their transforms. At time
// scale 0 the crowd does not advance and agents stand where they are.
// Agents are processed in the order they were enabled, so the same run
// gives the same moves.

#include <memory>

#include "platform/core/scene_system.h"
#include "platform/core/vec.h"
#include "platform/nav/nav_mesh_settings.h"

namespace fc {

class NavMeshAgent;

class NavMeshSystem : public SceneSystem {
 public:
  NavMeshSystem();
  ~NavMeshSystem() override;

  // Builds the mesh of the floor described by settings, replacing any
  // earlier one; agents already enabled join the new mesh where they stand
  // and keep their destinations. Invalid settings or a failed build log one
  // error line and return false; the earlier mesh, if any, stays.
  bool Build(const NavMeshSettings& settings);
  bool built() const;
  // The settings of the mesh in use (defaults before the first build).
  const NavMeshSettings& settings() const;

  // The navigable point nearest to point, if it lies within maxDistance of
  // it. False when the mesh is not built, point is not finite, maxDistance
  // is negative or nothing navigable is that near.
  bool SamplePosition(Vec3 point, float maxDistance, Vec3& hit) const;

  // Agents currently in the crowd.
  int agentCount() const;

  void Frame(Scene& scene, float deltaTime) override;

 private:
  friend class NavMeshAgent;

  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  bool SetAgentDestination(NavMeshAgent& agent, Vec3 target);
  Vec3 AgentVelocity(const NavMeshAgent& agent) const;
  float AgentRemainingDistance(const NavMeshAgent& agent) const;
  bool WarpAgent(NavMeshAgent& agent, Vec3 position);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fc
