#pragma once
// One live particle as the simulation keeps it and a renderer reads it, and
// the frame its coordinates are measured in.

#include "platform/core/color.h"
#include "platform/core/quat.h"
#include "platform/core/vec.h"

namespace fc {

struct Particle {
  // Position and velocity in the emitter's simulation space (see
  // ParticleSystem::simulationFrame).
  Vec3 position;
  Vec3 velocity;
  Rgba color;               // current colour
  float startSize = 0.0f;   // drawn at birth
  float size = 0.0f;        // current size; zero or below draws nothing
  float rotation = 0.0f;    // degrees about the view axis
  float age = 0.0f;         // seconds since birth
  float lifetime = 0.0f;    // the particle dies when its age reaches this
  float colorBlend = 0.0f;  // 0..1 between the two colour gradients, drawn at birth
};

// Position and rotation of a simulation space in the world: a particle is
// drawn at PointToWorld(particle.position).
struct ParticleFrame {
  Vec3 position;
  Quat rotation;

  Vec3 PointToWorld(Vec3 point) const { return position + rotation * point; }
  Vec3 DirectionToWorld(Vec3 direction) const { return rotation * direction; }
  Vec3 PointFromWorld(Vec3 world) const { return rotation.Inverse() * (world - position); }
  Vec3 DirectionFromWorld(Vec3 direction) const { return rotation.Inverse() * direction; }
};

}  // namespace fc
