#pragma once
// The particle elements the ghost and dust kernels read and write, laid out
// byte for byte as the kernels index them: little-endian 32-bit floats with
// no padding (the kernels address them as flat float arrays, 15 and 7 floats
// per element).

#include <cstddef>

#include "platform/core/vec.h"

namespace fc {

// One particle of a ghost's cloud: it orbits its ghost on an ellipse in the
// plane of iHat and jHat.
struct GhostParticle {
  Vec3 position;
  Vec3 velocity;
  Vec2 ellipse;  // radii of the orbit
  float speed = 0.0f;
  Vec3 iHat;  // first axis of the orbit plane
  Vec3 jHat;  // second axis
};

// One grain of the dust field on the floor.
struct DustParticle {
  Vec3 position;
  Vec3 velocity;
  float alpha = 1.0f;  // fades out as the grain is sucked in
};

static_assert(sizeof(GhostParticle) == 60);
static_assert(offsetof(GhostParticle, velocity) == 12);
static_assert(offsetof(GhostParticle, ellipse) == 24);
static_assert(offsetof(GhostParticle, speed) == 32);
static_assert(offsetof(GhostParticle, iHat) == 36);
static_assert(offsetof(GhostParticle, jHat) == 48);

static_assert(sizeof(DustParticle) == 28);
static_assert(offsetof(DustParticle, velocity) == 12);
static_assert(offsetof(DustParticle, alpha) == 24);

}  // namespace fc
