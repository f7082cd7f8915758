/*
 * Sends a walker that stands on the nav mesh without a path to a random point; a failed draw hands
 * out nothing and a later Update tries again.
 */
#include "app/scenes/walker_roaming.h"

#include "platform/nav/nav_mesh_agent.h"
#include "prototypes/enemy.h"

namespace fc {

void WalkerRoaming::Update() {
  if (walker == nullptr || walker->agent == nullptr || !walker->agent->isOnNavMesh()) return;
  NavMeshAgent& agent = *walker->agent;
  if (!agent.hasPath()) {
    Vec3 point;
    if (walker->RandomPoint(home, range, point)) {
      walker->MoveTo(point);
      ++trips_;
    }
  }
  walker->DrawCircle(agent.destination(), circleRadius, circleColor);
}

}  // namespace fc
