/*
 * Draws the random orbits that a ghost's particles start on. The draws come from the caller's
 * Random in a fixed order, so the same generator state gives the same cloud.
 */
#include "vacuum/ghost_particles.h"

#include <algorithm>

namespace fc {
namespace {

// The smallest of four uniform draws: most orbits come out small.
float SmallestOfFour(Random& random) {
  float smallest = random.Value();
  for (int i = 0; i < 3; ++i) smallest = std::min(smallest, random.Value());
  return smallest;
}

// (v - a) / (b - a), clamped to 0..1.
float InverseLerp(float a, float b, float v) { return Clamp01((v - a) / (b - a)); }

}  // namespace

GhostParticle MakeGhostParticle(Random& random, Vec3 position) {
  GhostParticle particle;
  particle.position = position;
  particle.ellipse.x = Lerp(0.1f, 1.0f, SmallestOfFour(random));
  particle.ellipse.y = Lerp(0.1f, 1.0f, SmallestOfFour(random));
  // The radii add up to 0.2..2, hence those bounds. A sum of 1.1 is halfway, which gives speed
  // 0.55.
  particle.speed = Lerp(0.1f, 1.0f, 1.0f - InverseLerp(0.2f, 2.0f, particle.ellipse.x + particle.ellipse.y));
  particle.iHat = random.InsideUnitSphere().Normalized();
  const Vec3 other = random.InsideUnitSphere().Normalized();
  particle.jHat = Vec3::Cross(particle.iHat, other).Normalized();
  return particle;
}

std::vector<GhostParticle> MakeGhostParticles(Random& random, int count, Vec3 position) {
  std::vector<GhostParticle> particles;
  // A negative count would turn into a huge size here; clamped to 0 it yields an empty list.
  particles.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) particles.push_back(MakeGhostParticle(random, position));
  return particles;
}

}  // namespace fc
