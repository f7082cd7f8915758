#pragma once
// Bullet shapes for collider shapes, and the inertia of a body made of them
// (internal to the physics piece).

#include <btBulletDynamicsCommon.h>

#include <memory>

#include "platform/physics/collider_shape.h"

namespace fc {

// A shape with the dimensions of shape, centred on its own origin (the pose
// is set on the object or compound child that holds it).
std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& shape);

// Diagonal inertia of a body of the given mass spread over the compound's
// children by volume, about the compound's origin.
btVector3 CompoundInertia(const btCompoundShape& compound, btScalar mass);

}  // namespace fc
