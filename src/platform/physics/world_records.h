#pragma once
// What the physics world keeps for each collider and body that has joined
// it, next to the Bullet objects built for them (internal to the physics
// piece). Each step compares the components with what was built and
// rebuilds what changed.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

#include "platform/core/quat.h"
#include "platform/core/vec.h"
#include "platform/physics/collider_shape.h"

namespace fc {

class BulletWorld;
class Collider;
class Rigidbody;
struct BodyRecord;

// Tags in the Bullet objects' user index, telling what the user pointer is.
inline constexpr int kColliderObjectTag = 0x46430001;  // btCollisionObject -> ColliderRecord
inline constexpr int kBodyObjectTag = 0x46430002;      // btRigidBody -> BodyRecord
inline constexpr int kColliderShapeTag = 0x46430003;   // btCollisionShape -> ColliderRecord

struct ColliderRecord {
  Collider* collider = nullptr;
  std::uint64_t id = 0;  // unique for each time a collider joins
  BulletWorld* world = nullptr;

  // The Bullet side, as last built. A solid collider of a body is a child of
  // the body's compound shape; any other collider (static, or a trigger) is
  // an object of its own.
  bool built = false;
  bool builtAsTrigger = false;
  int builtLayer = 0;
  BodyRecord* body = nullptr;  // the body it belongs to; nullptr: static
  ColliderShape builtShape;    // dimensions built, and the pose last pushed
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;

  bool problemReported = false;
};

struct BodyRecord {
  Rigidbody* rigidbody = nullptr;
  std::uint64_t id = 0;
  BulletWorld* world = nullptr;

  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  bool builtKinematic = false;
  bool massDirty = true;       // the compound changed since the mass was set
  float appliedMassInput = 0;  // the mass field the mass was set from

  // Pose written to the Transform after the last step, to tell moves by code.
  Vec3 writtenPosition;
  Quat writtenRotation;
  // State at the start of the step, for frozen axes and contact reports.
  Vec3 velocityBeforeStep;
  btVector3 originBeforeStep{0, 0, 0};

  bool problemReported = false;
};

}  // namespace fc
