// The per-frame work of an emitter: move and age the live particles and
// emit the new ones of the step; their colour and size follow when they
// are read. Particles live
// in one vector reserved when a cycle starts; a dead particle is replaced by
// the last one, so a frame allocates nothing.

#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/particles/emitter_shape.h"
#include "platform/particles/gradient_sampler.h"
#include "platform/particles/particle_system.h"

namespace fc {

namespace {

Rgba Modulate(Rgba a, Rgba b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Ages every particle, removes those whose life is over (the last takes a
// dead one's place) and moves the others. With zero gravity, adding the
// gravity's zero to the speeds, and zero speeds to the positions, would
// give the same values again: the callers leave out what changes nothing.
template <typename Move>
void AgeAndMove(std::vector<Particle>& particles, float deltaTime, Move move) {
  std::size_t i = 0;
  while (i < particles.size()) {
    Particle& p = particles[i];
    p.age += deltaTime;
    if (p.age >= p.lifetime) {
      p = particles.back();
      particles.pop_back();
      continue;
    }
    move(p);
    ++i;
  }
}

}  // namespace

struct ParticleSystem::EmitContext {
  float deltaTime = 0.0f;
  // The emitter's pose at the end of the step. In World space its rotation
  // is read only once a particle is emitted: most steps of a flame or a
  // burn mark emit none, and the rotation's walk up the hierarchy is the
  // dearer half of the pose.
  ParticleFrame emitter;
  bool emitterRotationKnown = false;
  ParticleFrame space;  // the simulation space's pose at the end of the step
  Vec3 startPosition;   // the emitter's position at the start of the step
  Vec3 gravity;         // in the simulation space
};

void ParticleSystem::Advance(float deltaTime) {
  if (particles_.empty() && (state_ == State::Stopped || state_ == State::Paused)) return;
  const FrameSettings& settings = settingsCheck_.Read(main_, emission_, shape_, sizeOverLifetime_, gameObject().name());
  if (state_ != State::Paused && deltaTime > 0.0f) {
    if (!isEmitting() && (settings.space == SimulationSpace::World || settings.gravity == 0.0f)) {
      // Nothing is emitted, so the emitter's pose plays no part: gravity
      // pulls along world axes (or not at all), and the position kept for
      // the path of emission is set afresh before anything is emitted
      // again. Dying emitters (burn marks) skip their hierarchy walk.
      MoveAndAge(deltaTime, {0.0f, settings.gravity, 0.0f});
    } else {
      StepAndEmit(settings, deltaTime);
    }
    if (state_ == State::Playing && cycleEnded_ && particles_.empty()) StopSelf(StopBehavior::StopEmitting);
  }
  sizeSettings_ = {settings.sizeOverLifetime, settings.startSizeMultiplier, settings.endSizeMultiplier};
  appearanceStale_ = true;
}

void ParticleSystem::StepAndEmit(const FrameSettings& settings, float deltaTime) {
  EmitContext context;
  context.deltaTime = deltaTime;
  context.emitter.position = transform().position();
  if (settings.space != SimulationSpace::World) {
    context.emitter.rotation = transform().rotation();
    context.emitterRotationKnown = true;
  }
  switch (settings.space) {
    case SimulationSpace::Local:
      context.space = context.emitter;
      break;
    case SimulationSpace::World:
      break;
    case SimulationSpace::Custom:
      context.space = {settings.customSpace->position(), settings.customSpace->rotation()};
      break;
  }
  context.startPosition = hasPreviousPosition_ ? previousEmitterPosition_ : context.emitter.position;
  // World space has nothing to turn by: its frame is the identity.
  const Vec3 gravity{0.0f, settings.gravity, 0.0f};
  context.gravity = settings.space == SimulationSpace::World ? gravity : context.space.DirectionFromWorld(gravity);

  MoveAndAge(deltaTime, context.gravity);
  if (isEmitting()) EmitOver(settings, context);
  previousEmitterPosition_ = context.emitter.position;
  hasPreviousPosition_ = true;
}

const std::vector<Particle>& ParticleSystem::particles() const {
  if (appearanceStale_) RefreshAppearance();
  return particles_;
}

void ParticleSystem::MoveAndAge(float deltaTime, Vec3 gravityInSpace) {
  const Vec3 gain = gravityInSpace * deltaTime;
  if (gain != Vec3::Zero()) {
    particlesAtRest_ = false;
    AgeAndMove(particles_, deltaTime, [gain, deltaTime](Particle& p) {
      p.velocity += gain;
      p.position += p.velocity * deltaTime;
    });
  } else if (particlesAtRest_) {
    // Nothing moves (burn marks lie still on the floor): only the ages
    // change.
    AgeAndMove(particles_, deltaTime, [](Particle&) {});
  } else {
    // No gravity: the speeds stay as they are (flames).
    AgeAndMove(particles_, deltaTime, [deltaTime](Particle& p) { p.position += p.velocity * deltaTime; });
  }
  if (particles_.empty()) particlesAtRest_ = true;
}

void ParticleSystem::EmitOver(const FrameSettings& settings, EmitContext& context) {
  // The step may cross the end of the cycle (several times for a short
  // looping one): each stretch within one cycle emits on its own, and
  // offset counts the seconds of the step already covered.
  float remaining = context.deltaTime;
  float offset = 0.0f;
  while (!cycleEnded_) {
    if (time_ >= settings.duration) {
      if (!settings.loop) {
        time_ = settings.duration;
        cycleEnded_ = true;
        break;
      }
      time_ = 0.0f;
    }
    if (remaining <= 0.0f) break;
    const float cycleLeft = settings.duration - time_;
    const bool endsInCycle = remaining < cycleLeft;
    const float span = endsInCycle ? remaining : cycleLeft;
    const float spanStart = time_;
    const float spanEnd = endsInCycle ? time_ + remaining : settings.duration;

    if (settings.emitting && settings.rateOverTime > 0.0f) {
      // Particle k of the stretch is due when the owed amount reaches k.
      const float owed = emissionDebt_ + settings.rateOverTime * span;
      const int due = static_cast<int>(std::floor(owed));
      for (int k = 1; k <= due; ++k) {
        Spawn(settings, context, 1, offset + (static_cast<float>(k) - emissionDebt_) / settings.rateOverTime);
      }
      emissionDebt_ = owed - static_cast<float>(due);
    }
    if (settings.emitting) {
      for (const Burst& burst : emission_.bursts) {
        if (burst.count > 0 && burst.time >= spanStart && burst.time < spanEnd) {
          Spawn(settings, context, burst.count, offset + (burst.time - spanStart));
        }
      }
    }

    time_ = spanEnd;
    offset += span;
    remaining = endsInCycle ? 0.0f : remaining - span;
  }
}

void ParticleSystem::Spawn(const FrameSettings& settings, EmitContext& context, int count, float moment) {
  const float age = context.deltaTime - moment;
  const float along = moment / context.deltaTime;
  for (int n = 0; n < count; ++n) {
    if (static_cast<int>(particles_.size()) >= settings.maxParticles) return;
    const ShapeSample start = SampleShape(settings.shape, random_);
    const float speed = settings.startSpeed.Evaluate(random_);
    Particle p;
    p.lifetime = settings.startLifetime.Evaluate(random_);
    p.startSize = settings.startSize.Evaluate(random_);
    p.rotation = settings.startRotation.Evaluate(random_);
    p.colorBlend = random_.Value();
    if (p.lifetime <= 0.0f || age >= p.lifetime) continue;

    if (settings.space == SimulationSpace::Local) {
      p.position = start.position;
      p.velocity = start.direction * speed;
    } else {
      if (!context.emitterRotationKnown) {
        context.emitter.rotation = transform().rotation();
        context.emitterRotationKnown = true;
      }
      const Vec3 origin = Vec3::LerpUnclamped(context.startPosition, context.emitter.position, along);
      const Vec3 position = origin + context.emitter.rotation * start.position;
      const Vec3 velocity = context.emitter.rotation * (start.direction * speed);
      const bool world = settings.space == SimulationSpace::World;
      p.position = world ? position : context.space.PointFromWorld(position);
      p.velocity = world ? velocity : context.space.DirectionFromWorld(velocity);
    }
    // Born part-way through the step: it has already flown for age seconds.
    p.position += p.velocity * age + context.gravity * (0.5f * age * age);
    p.velocity += context.gravity * age;
    p.age = age;
    p.size = p.startSize;
    if (p.velocity != Vec3::Zero()) particlesAtRest_ = false;
    particles_.push_back(p);
  }
}

void ParticleSystem::RefreshAppearance() const {
  appearanceStale_ = false;
  const SizeSettings& settings = sizeSettings_;
  const Rgba startColor = main_.startColor;
  const bool coloured = colorOverLifetime_.enabled;
  const MinMaxGradient& color = colorOverLifetime_.color;
  const bool blended = color.mode == GradientMode::RandomBetweenTwoGradients;
  for (Particle& p : particles_) {
    const float life = p.lifetime > 0.0f ? Clamp01(p.age / p.lifetime) : 1.0f;
    if (!coloured) {
      p.color = startColor;
    } else if (blended) {
      p.color = Modulate(startColor, SampleBetween(color.gradientMin, color.gradientMax, life, p.colorBlend));
    } else {
      p.color = Modulate(startColor, SampleGradient(color.gradient, life));
    }
    p.size = settings.overLifetime ? p.startSize * LerpUnclamped(settings.startMultiplier, settings.endMultiplier, life)
                                   : p.startSize;
  }
}

}  // namespace fc
