#pragma once
// Keeping cloth nodes out of spheres and capsules (internal to the physics
// piece). A capsule here joins two spheres that may differ in size: its
// radius is blended along the segment between their centres.

#include "platform/core/vec.h"

namespace fc {

// Where a point that lies inside a solid has to go, and the outward normal
// there.
struct PushOut {
  bool inside = false;
  Vec3 point;   // on the surface (the point itself when it is outside)
  Vec3 normal;  // outward, unit length; zero when outside
};

// A point at the very centre leaves upwards.
PushOut PushOutOfSphere(Vec3 centre, float radius, Vec3 point);
// A point on the segment between the centres leaves upwards, or along any
// direction square to the segment when it is vertical.
PushOut PushOutOfCapsule(Vec3 centreA, float radiusA, Vec3 centreB, float radiusB, Vec3 point);

}  // namespace fc
