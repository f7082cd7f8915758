#pragma once
// The settings of a particle emitter, grouped the way game code reaches
// them: ps.main().startSize = MinMaxCurve::Range(4, 6). Every value is read
// again each frame, so a change takes effect in the next simulated frame;
// values drawn per particle at birth (lifetime, size, speed, rotation,
// colour blend) stay with the particles already emitted, while colour and
// size over lifetime follow the current settings for every live particle.
//
// Distances are metres, speeds metres per second, angles degrees.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/particles/min_max.h"

namespace fc {

class Transform;

// The space the particles' coordinates are kept in.
//   Local   the emitter's own position and rotation: moving or turning the
//           emitter carries its particles along.
//   World   particles stay where they were emitted; the emitter leaves a
//           trail when it moves.
//   Custom  the position and rotation of customSimulationSpace: particles
//           move with that object, not with the emitter.
// The scale of the objects plays no part: sizes and shapes are in metres.
enum class SimulationSpace { Local, World, Custom };

struct MainModule {
  // Length of one emission cycle, at least ParticleSystem::kMinimumDuration.
  float duration = 5.0f;
  // A looping emitter starts a new cycle at the end of each; one that does
  // not loop stops emitting at the end of its cycle.
  bool loop = true;
  MinMaxCurve startLifetime = MinMaxCurve::Constant(5.0f);  // seconds; <= 0 emits nothing
  MinMaxCurve startSpeed = MinMaxCurve::Constant(5.0f);     // along the shape's direction
  // Size at birth. Any value is kept as drawn: a size of zero or below
  // draws nothing.
  MinMaxCurve startSize = MinMaxCurve::Constant(1.0f);
  MinMaxCurve startRotation = MinMaxCurve::Constant(0.0f);  // degrees about the view axis
  Rgba startColor = Rgba::White();
  // Multiple of 9.81 m/s² pulling towards world -y.
  float gravityModifier = 0.0f;
  // Particles beyond this many are not emitted.
  int maxParticles = 1000;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  // Used in Custom space; it must outlive its use or be reset. With none
  // set, Custom falls back to Local (and says so once in the log).
  Transform* customSimulationSpace = nullptr;
  // Play whenever the emitter is enabled on an active object.
  bool playOnAwake = true;
  // With automatic seeding each Play from stopped draws the emitter's seed
  // from the scene's Random (repeatable for a given scene seed); without it
  // every Play from stopped starts from randomSeed and repeats the same
  // particles. Both take effect at the next Play from stopped.
  bool useAutoRandomSeed = true;
  std::uint32_t randomSeed = 0;
  // Run on the unscaled frame time, so the emitter keeps going at time
  // scale 0.
  bool useUnscaledTime = false;
};

struct Burst {
  float time = 0.0f;  // seconds into the cycle; fired once per cycle
  int count = 0;
};

struct EmissionModule {
  bool enabled = true;
  float rateOverTime = 10.0f;  // particles per second
  // A burst fires when the cycle's clock passes its time; bursts at or
  // after the duration never fire.
  std::vector<Burst> bursts;
};

// Where particles start and which way they fly, in the emitter's local
// axes (y is up):
//   Cone    from a disc of `radius` in the local x-z plane, flying up the
//           local +y axis. The direction leans out from +y by
//           angle × (distance from the centre / radius), towards the side
//           the particle starts on: particles on the rim fly along the
//           cone's surface, particles at the centre straight up. With
//           radius 0 the start is the centre and the lean is random within
//           the angle. The angle is clamped to 0..90.
//   Sphere  from anywhere inside a ball of `radius`, flying straight out
//           from the centre (a random direction from the centre itself).
//   Circle  from a disc of `radius` in the local x-z plane, flying out
//           from the centre within that plane.
// With the module disabled particles start at the emitter and fly up +y.
enum class ShapeType { Cone, Sphere, Circle };

struct ShapeModule {
  bool enabled = true;
  ShapeType shapeType = ShapeType::Cone;
  float angle = 25.0f;  // cone half-angle, degrees
  float radius = 1.0f;
};

// Colour = main.startColor × color at (age / lifetime), channel by channel.
// In two-gradient mode each particle draws its blend between gradientMin
// and gradientMax at birth and keeps it; the gradients themselves are read
// every frame, so rewriting them recolours the live particles.
struct ColorOverLifetimeModule {
  bool enabled = false;
  MinMaxGradient color;
};

// Size = startSize × a multiplier going linearly from startMultiplier at
// birth to endMultiplier at the end of the particle's life.
struct SizeOverLifetimeModule {
  bool enabled = false;
  float startMultiplier = 1.0f;
  float endMultiplier = 1.0f;
};

// How the renderer draws the particles: Alpha blends them over what is
// behind (smoke, water, burn marks); Additive adds their light (flames,
// sparks), so overlapping particles glow brighter.
enum class ParticleBlend { Alpha, Additive };

// Which way the particles' quads face: Camera turns them to the viewer;
// Floor lays them flat on the x-z plane at their height, as patches on the
// ground (burn marks, puddles).
enum class ParticleAlignment { Camera, Floor };

struct RendererModule {
  ParticleBlend blend = ParticleBlend::Alpha;
  ParticleAlignment alignment = ParticleAlignment::Camera;
  // Drawn size = simulated size x sizeScale: the look of an emitter can be
  // tuned without touching the sizes that game code sets and reads.
  float sizeScale = 1.0f;
  // The picture on each particle, by the name the renderer knows it by;
  // empty for a soft round spot.
  std::string sprite;
};

}  // namespace fc
