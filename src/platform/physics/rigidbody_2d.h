#pragma once
// A body that moves in the x-y plane only: it slides along x and y and turns
// about z (the physics library's linear factor (1, 1, 0) and angular factor
// (0, 0, 1)), whatever `constraints` adds. Its z coordinate stays exactly
// where it was placed. Everything else is a Rigidbody's.

#include "platform/core/vec.h"
#include "platform/physics/rigidbody.h"

namespace fc {

class Rigidbody2D : public Rigidbody {
 public:
  static constexpr const char* kTypeName = "Rigidbody2D";

  Rigidbody2D() {
    heldConstraints_ = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                       RigidbodyConstraints::FreezeRotationY;
  }

  // The velocity in the plane (x, y).
  Vec2 velocity2D() const {
    const Vec3 v = velocity();
    return {v.x, v.y};
  }
  void setVelocity2D(Vec2 value) { setVelocity({value.x, value.y, 0.0f}); }
};

}  // namespace fc
