/*
 * Passes an agent's requests on to the scene's NavMeshSystem, which does the steering. OnEnable
 * registers the agent there, and OnDisable and OnDestroy unregister it. In between, system_
 * decides each call: while it is null, SetDestination fails, the velocity reads zero and the
 * remaining distance is measured in a straight line.
 */
#include "platform/nav/nav_mesh_agent.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_mesh_system.h"

namespace fc {

bool NavMeshAgent::SetDestination(Vec3 target) {
  return system_ != nullptr && system_->SetAgentDestination(*this, target);
}

float NavMeshAgent::remainingDistance() const {
  if (system_ != nullptr) return system_->AgentRemainingDistance(*this);
  return hasPath_ ? Vec3::Distance(transform().position(), destination_) : 0.0f;
}

Vec3 NavMeshAgent::velocity() const { return system_ != nullptr ? system_->AgentVelocity(*this) : Vec3{}; }

void NavMeshAgent::setVelocity(Vec3 value) {
  if (system_ == nullptr) return;
  // Only stored here: a second call before the system takes the value replaces the first.
  hasVelocityOverride_ = true;
  velocityOverride_ = value;
}

bool NavMeshAgent::Warp(Vec3 position) {
  // A disabled agent is not registered, but may still be placed.
  NavMeshSystem* system = scene().system<NavMeshSystem>();
  return system != nullptr && system->WarpAgent(*this, position);
}

void NavMeshAgent::OnEnable() {
  NavMeshSystem* system = scene().system<NavMeshSystem>();
  if (system == nullptr) {
    LogError("NavMeshAgent \"" + gameObject().name() + "\": the scene has no NavMeshSystem");
    return;
  }
  system->Register(*this);
}

void NavMeshAgent::OnDisable() {
  if (system_ != nullptr) system_->Unregister(*this);
}

void NavMeshAgent::OnDestroy() {
  // Does nothing if system_ is already null by this point.
  if (system_ != nullptr) system_->Unregister(*this);
}

}  // namespace fc
