#pragma once
// Two-dimensional gradient noise over a fixed lattice. The same point always
// gives the same value: the noise has no seed.

namespace fc {

// Smooth noise in 0..1; exactly 0.5 at every integer lattice point. Non-finite
// coordinates give 0.5. The pattern repeats every 256 units on each axis.
float PerlinNoise(float x, float y);

}  // namespace fc
