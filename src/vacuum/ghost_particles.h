#pragma once
// The starting state of a ghost's cloud: every particle at the ghost, at
// rest, on an orbit ellipse of its own in a plane of its own.

#include <vector>

#include "gpu/gpu_particles.h"
#include "platform/core/random.h"
#include "platform/core/vec.h"

namespace fc {

// One particle at position, with its random draws in this order: four
// values whose smallest sets the x radius, four for the y radius, a point
// in the unit sphere for iHat, another for jHat. Radii lie in 0.1..1
// (taking the smallest of four favours small orbits); speed falls from 1
// for the smallest orbits to 0.1 for the largest; iHat and jHat are unit
// vectors at right angles (both zero in the vanishing case of a draw at the
// sphere's centre or two parallel draws).
GhostParticle MakeGhostParticle(Random& random, Vec3 position);

// count particles made one after another as above.
std::vector<GhostParticle> MakeGhostParticles(Random& random, int count, Vec3 position);

}  // namespace fc
