#pragma once
// Starting points and directions of new particles for the emitter shapes
// described in particle_modules.h, in the emitter's local axes.

#include "platform/core/random.h"
#include "platform/core/vec.h"
#include "platform/particles/particle_modules.h"

namespace fc {

struct ShapeSample {
  Vec3 position;
  Vec3 direction;  // length 1
};

// The shape's angle and radius must be finite; the radius at least 0.
ShapeSample SampleShape(const ShapeModule& shape, Random& random);

}  // namespace fc
