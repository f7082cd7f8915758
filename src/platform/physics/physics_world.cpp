/*
 * Forwards the scene's physics calls to the BulletWorld it owns, so the header needs only a
 * forward declaration of that class.
 */
#include "platform/physics/physics_world.h"

#include "platform/physics/bullet_world.h"

namespace fc {

PhysicsWorld::PhysicsWorld() : engine_(std::make_unique<BulletWorld>()) {}

// Defined here because unique_ptr must see the complete BulletWorld to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(Vec3 gravity) { engine_->SetGravity(gravity); }

Vec3 PhysicsWorld::gravity() const { return engine_->gravity(); }

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
  engine_->SetLayerCollision(layerA, layerB, collide);
}

// An outside layer reads as 0: asking about layers 40 and 3 answers for 0 and 3.
bool PhysicsWorld::LayersCollide(int layerA, int layerB) const { return engine_->layers().Collide(layerA, layerB); }

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 centre, float radius, std::uint32_t layerMask,
                                                   bool includeTriggers) {
  return engine_->OverlapSphere(centre, radius, layerMask, includeTriggers);
}

void PhysicsWorld::FixedStep(Scene& scene, float fixedDeltaTime) { engine_->Step(scene, fixedDeltaTime); }

}  // namespace fc
