/*
 * Spawns a flock inside a 2D box and then averages its motion. Start fills the list and hands each
 * member that has a BoidFlocking this object as its controller. Update turns the list into a mean
 * local position and mean velocity. flockSize must stay as it was at Start, because the sums run
 * over the list but are divided by flockSize.
 */
#include "prototypes/boid_controller.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "prototypes/boid_flocking.h"

namespace fc {

void BoidController::Start() {
  // A negative flockSize becomes 0 here; cast directly, it would wrap to a huge count.
  boids.assign(static_cast<size_t>(std::max(flockSize, 0)), nullptr);
  const BoxCollider2D* area = gameObject().GetComponent<BoxCollider2D>();
  if (area == nullptr) LogError("BoidController on \"" + gameObject().name() + "\": no BoxCollider2D to spawn in");
  const Box3 bounds = area != nullptr ? area->bounds() : Box3{};
  const Vec3 size = bounds.size;
  const Vec3 extents = bounds.Extents();
  for (GameObject*& boid : boids) {
    const float rx = scene().random().Value();
    const float ry = scene().random().Value();
    boid = &scene().Instantiate(memberTemplate, &transform());
    boid->transform().setLocalRotation(Quat::Identity());
    // With size.x 10 and extents.x 5, rx 0.75 gives x = 2.5, measured from this object's origin.
    boid->transform().setLocalPosition({rx * size.x - extents.x, ry * size.y - extents.y, -extents.z});
    if (BoidFlocking* member = boid->GetComponent<BoidFlocking>()) member->SetController(gameObject());
  }
}

void BoidController::Update() {
  // Avoids dividing by zero and leaves the averages unchanged.
  if (flockSize <= 0) return;
  Vec3 center;
  Vec3 velocity;
  for (const GameObject* boid : boids) {
    if (boid == nullptr) continue;
    center += boid->transform().localPosition();
    if (const Rigidbody2D* body = boid->GetComponent<Rigidbody2D>()) {
      const Vec2 v = body->velocity2D();
      velocity += Vec3{v.x, v.y, 0.0f};
    }
  }
  const float count = static_cast<float>(flockSize);
  flockCenter = center / count;
  flockVelocity = velocity / count;
}

}  // namespace fc
