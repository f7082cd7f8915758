/*
 * Lets a walker join a caller's list, sends it across the navigation mesh, looks for random points
 * on that mesh and draws debug circles. The methods don't call one another, and those that need an
 * agent, a navigation system or debug lines do without when it is null.
 */
#include "prototypes/enemy.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_system.h"
#include "platform/render/debug_lines.h"

namespace fc {

void Enemy::AddEnemy(std::vector<Enemy*>& enemies) {
  LogInfo("enemy name" + gameObject().name());
  gameObject().SetActive(true);
  enemies.push_back(this);
}

void Enemy::MoveTo(Vec3 Position) {
  LogInfo("position" + gameObject().name());
  if (agent != nullptr) agent->SetDestination(Position);
}

bool Enemy::RandomPoint(Vec3 center, float range, Vec3& result) {
  const NavMeshSystem* navigation = scene().system<NavMeshSystem>();
  // With no navigation system the body is skipped and the search fails at once.
  for (int attempt = 0; attempt < kRandomPointTries && navigation != nullptr; ++attempt) {
    const Vec3 candidate = center + scene().random().InsideUnitSphere() * range;
    Vec3 hit;
    if (navigation->SamplePosition(candidate, kRandomPointSnap, hit)) {
      result = hit;
      return true;
    }
  }
  // Zero can also be a real place, so callers must go by the returned flag.
  result = Vec3::Zero();
  return false;
}

void Enemy::DrawCircle(Vec3 center, float radius, Rgba color) {
  DebugLines* lines = scene().system<DebugLines>();
  if (lines == nullptr) return;
  Vec3 previous{center.x + radius, center.y, center.z};
  // With 30 segments a step is 12 degrees; i = 30 reaches 360 and closes the ring.
  for (int i = 1; i <= kCircleSegments; ++i) {
    const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(kCircleSegments);
    const Vec3 next = center + Vec3{std::cos(angle), 0.0f, std::sin(angle)} * radius;
    lines->DrawLine(previous, next, color);
    previous = next;
  }
}

}  // namespace fc
