/*
 * Makes Bullet shapes from collider shapes and works out the inertia of a compound built from such
 * shapes. MakeBulletShape raises tiny dimensions to a minimum and leaves the pose to the holder;
 * CompoundInertia later reads sizes and poses back from the compound's children, using Volume to
 * split the mass.
 */
#include "platform/physics/bullet_shapes.h"

#include <algorithm>

namespace fc {

namespace {

// Bullet needs a little size to work with; smaller shapes act as this size.
constexpr btScalar kMinimumLength = 1e-4f;
// Bullet rounds box edges by the collision margin in some tests; keep it
// small next to the box.
constexpr btScalar kMaximumBoxMargin = 0.04f;
constexpr btScalar kBoxMarginShare = 0.1f;

btScalar AtLeastMinimum(float length) { return std::max<btScalar>(length, kMinimumLength); }

btScalar Volume(const btCollisionShape& shape) {
  constexpr btScalar kBall = btScalar(4.0 / 3.0) * SIMD_PI;
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
      return kBall * r * r * r;
    }
    case BOX_SHAPE_PROXYTYPE: {
      // Bullet keeps a box's extents less its margin, so the margin is added back to get the full
      // size.
      const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      return 8 * h.x() * h.y() * h.z();
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      // The x and z capsules derive from btCapsuleShape and report the same type, so this covers
      // all three axes. The two end caps make one ball, plus the cylinder between them.
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      const btScalar r = capsule.getRadius();
      return kBall * r * r * r + SIMD_PI * r * r * 2 * capsule.getHalfHeight();
    }
    default:
      return 0;
  }
}

}  // namespace

std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& shape) {
  switch (shape.kind) {
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(AtLeastMinimum(shape.radius));
    case ColliderShape::Kind::Box: {
      const btVector3 half(AtLeastMinimum(shape.halfExtents.x), AtLeastMinimum(shape.halfExtents.y),
                           AtLeastMinimum(shape.halfExtents.z));
      auto box = std::make_unique<btBoxShape>(half);
      const btScalar smallest = std::min({half.x(), half.y(), half.z()});
      // Half extents 1, 0.2 and 0.3 give a margin of 0.02; from a smallest half extent of 0.4
      // upward the cap of 0.04 holds.
      box->setMargin(std::min(kMaximumBoxMargin, kBoxMarginShare * smallest));
      return box;
    }
    case ColliderShape::Kind::Capsule: {
      const btScalar r = AtLeastMinimum(shape.radius);
      // Bullet wants the distance between the cap centres, not the full height: radius 0.5 and
      // halfSegment 1 give 2, for a capsule 3 long.
      const btScalar core = 2 * shape.halfSegment;
      if (shape.axis == 0) return std::make_unique<btCapsuleShapeX>(r, core);
      if (shape.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, core);
      return std::make_unique<btCapsuleShape>(r, core);
    }
  }
  // A kind outside the switch still yields a shape, not null.
  return std::make_unique<btSphereShape>(kMinimumLength);
}

btVector3 CompoundInertia(const btCompoundShape& compound, btScalar mass) {
  const int count = compound.getNumChildShapes();
  btScalar totalVolume = 0;
  for (int i = 0; i < count; ++i) totalVolume += Volume(*compound.getChildShape(i));

  btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (int i = 0; i < count; ++i) {
    const btCollisionShape& child = *compound.getChildShape(i);
    // Volumes 1 and 3 split mass 8 into 2 and 6. If no child has a known volume, equal shares
    // avoid dividing by zero.
    const btScalar share = totalVolume > 0 ? Volume(child) / totalVolume : btScalar(1) / btScalar(count);
    const btScalar childMass = mass * share;
    btVector3 local(0, 0, 0);
    child.calculateLocalInertia(childMass, local);
    const btTransform& pose = compound.getChildTransform(i);
    const btMatrix3x3& r = pose.getBasis();
    // Turns the child's diagonal inertia from its own axes into the compound's.
    btMatrix3x3 rotated = r.scaled(local) * r.transpose();
    // Parallel axes: m (|d|^2 I - d d^T).
    const btVector3 d = pose.getOrigin();
    const btScalar d2 = d.length2();
    // Mass 2 at (3, 0, 0) adds nothing about x and 2 * 9 = 18 about y and z.
    btMatrix3x3 shift(d2 - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(), d2 - d.y() * d.y(),
                      -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(), d2 - d.z() * d.z());
    for (int row = 0; row < 3; ++row) tensor[row] += rotated[row] + shift[row] * childMass;
  }
  // Bullet takes a diagonal inertia; the off-diagonal terms are dropped.
  return {tensor[0][0], tensor[1][1], tensor[2][2]};
}

}  // namespace fc
