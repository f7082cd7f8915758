/*
 * Controls when an emitter runs. The public calls go through ForEachEmitter to the Self methods,
 * which move each emitter between Stopped, Playing and Paused; resumeEmitting_ remembers whether a
 * paused one was playing. LateUpdate passes the frame time to Advance, and Simulate drives the
 * same Advance in short steps before pausing. StartCycle resets the clock, the emission debt and
 * the random seed, so it has to come before the first step of a cycle.
 */
#include "platform/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace fc {

ParticleSystem::ParticleSystem(const EmitterSettings& settings)
    : main_(settings.main), emission_(settings.emission), shape_(settings.shape), renderer_(settings.renderer) {
  // The pair wins over the single gradient but needs both ends; with one end and no single
  // gradient the colour module stays disabled.
  if (settings.gradientMin && settings.gradientMax) {
    colorOverLifetime_.enabled = true;
    colorOverLifetime_.color = MinMaxGradient(*settings.gradientMin, *settings.gradientMax);
  } else if (settings.gradient) {
    colorOverLifetime_.enabled = true;
    colorOverLifetime_.color = MinMaxGradient(*settings.gradient);
  }
}

namespace {

// Room reserved for particles when a cycle starts. Beyond it the list grows
// on demand, so an absurd maxParticles cannot exhaust memory up front.
constexpr int kMostReserved = 10000;

// Skipping an object skips everything below it too, while an active object without an emitter is
// still searched for emitters further down.
template <typename Fn>
void VisitDescendantEmitters(const Transform& parent, Fn& fn) {
  for (Transform* child : parent.children()) {
    GameObject& object = child->gameObject();
    if (!object.activeInHierarchy() || object.destroyPending()) continue;
    if (ParticleSystem* emitter = object.GetComponent<ParticleSystem>()) fn(*emitter);
    VisitDescendantEmitters(*child, fn);
  }
}

// The emitter itself, then (with children) the emitters on its descendant
// objects that are active in the hierarchy, depth first. Walking the
// hierarchy in place keeps IsAlive free of allocation: game code polls it
// every frame.
template <typename Self, typename Fn>
void ForEachEmitter(Self& self, bool withChildren, Fn&& fn) {
  fn(self);
  if (withChildren) VisitDescendantEmitters(self.transform(), fn);
}

}  // namespace

void ParticleSystem::Play(bool withChildren) {
  ForEachEmitter(*this, withChildren, [](ParticleSystem& e) { e.PlaySelf(); });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEachEmitter(*this, withChildren, [](ParticleSystem& e) { e.PauseSelf(); });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
  ForEachEmitter(*this, withChildren, [behavior](ParticleSystem& e) { e.StopSelf(behavior); });
}

// Only the particles go: the state and the cycle's clock stay, so a playing emitter carries on
// emitting. An empty list counts as at rest until Spawn adds a moving particle.
void ParticleSystem::Clear(bool withChildren) {
  ForEachEmitter(*this, withChildren, [](ParticleSystem& e) {
    e.particles_.clear();
    e.particlesAtRest_ = true;
  });
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
  // An infinite span would never run down in SimulateSelf's loop. A bad value becomes 0, which
  // still restarts if asked and pauses.
  const float span = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
  ForEachEmitter(*this, withChildren, [span, restart](ParticleSystem& e) { e.SimulateSelf(span, restart); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  bool alive = false;
  ForEachEmitter(*this, withChildren, [&alive](const ParticleSystem& e) { alive = alive || e.SelfAlive(); });
  return alive;
}

bool ParticleSystem::SelfAlive() const {
  if (!particles_.empty()) return true;
  // A cycle that has ended can emit nothing more, even while the state is still Playing.
  if (cycleEnded_) return false;
  return state_ == State::Playing || (state_ == State::Paused && resumeEmitting_);
}

void ParticleSystem::PlaySelf() {
  if (state_ == State::Playing) return;
  if (state_ == State::Paused && resumeEmitting_) {
    state_ = State::Playing;
    resumeEmitting_ = false;
    // The emitter may have been moved while paused: no trail across the gap.
    hasPreviousPosition_ = false;
    return;
  }
  // Reached when stopped, or when paused from stopped. Particles still alive from before are kept.
  StartCycle();
}

void ParticleSystem::StartCycle() {
  state_ = State::Playing;
  resumeEmitting_ = false;
  cycleEnded_ = false;
  time_ = 0.0f;
  emissionDebt_ = 0.0f;
  hasPreviousPosition_ = false;
  // With a fixed seed nothing is drawn from the scene's Random, so its sequence for other users is
  // not shifted.
  random_.Seed(main_.useAutoRandomSeed ? scene().random().NextU32() : main_.randomSeed);
  // Clamping comes before the cast: -5 would otherwise become a huge size. A maxParticles of 50000
  // reserves 10000.
  const auto wanted = static_cast<std::size_t>(std::clamp(main_.maxParticles, 0, kMostReserved));
  if (particles_.capacity() < wanted) particles_.reserve(wanted);
}

void ParticleSystem::PauseSelf() {
  // A second pause would see Paused rather than Playing and clear resumeEmitting_, and Play would
  // then start a new cycle instead of resuming.
  if (state_ == State::Paused) return;
  resumeEmitting_ = state_ == State::Playing;
  state_ = State::Paused;
}

// With StopEmitting the live particles stay, and Advance goes on moving them until they die.
void ParticleSystem::StopSelf(StopBehavior behavior) {
  state_ = State::Stopped;
  resumeEmitting_ = false;
  cycleEnded_ = false;
  time_ = 0.0f;
  if (behavior == StopBehavior::StopEmittingAndClear) {
    particles_.clear();
    particlesAtRest_ = true;
  }
}

void ParticleSystem::SimulateSelf(float seconds, bool restart) {
  if (restart) {
    StopSelf(StopBehavior::StopEmittingAndClear);
    StartCycle();
  } else if (state_ == State::Paused) {
    // Advance moves nothing while Paused, so the earlier state is restored first. A stopped
    // emitter is not started: its remaining particles just age.
    state_ = resumeEmitting_ ? State::Playing : State::Stopped;
    resumeEmitting_ = false;
  }
  float left = seconds;
  while (left > 0.0f) {
    // The last step is shortened to what is left, so the steps add up to the requested time.
    const float step = std::min(left, kSimulateStep);
    Advance(step);
    left -= step;
  }
  PauseSelf();
}

// Reads main_ directly, so the fallback from Custom to Local must match the one in
// SettingsCheck::Check, or particles would be drawn in another space than they move in.
ParticleFrame ParticleSystem::simulationFrame() const {
  switch (main_.simulationSpace) {
    case SimulationSpace::World:
      return {};
    case SimulationSpace::Custom:
      if (main_.customSimulationSpace != nullptr) {
        return {main_.customSimulationSpace->position(), main_.customSimulationSpace->rotation()};
      }
      return EmitterFrame();
    case SimulationSpace::Local:
      break;
  }
  return EmitterFrame();
}

ParticleFrame ParticleSystem::EmitterFrame() const { return {transform().position(), transform().rotation()}; }

void ParticleSystem::OnEnable() {
  // The object may have moved while disabled, so the first step must not spread new particles
  // along that path.
  hasPreviousPosition_ = false;
  if (main_.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() { StopSelf(StopBehavior::StopEmittingAndClear); }

void ParticleSystem::LateUpdate() {
  const Time& clock = scene().time();
  Advance(main_.useUnscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime());
}

}  // namespace fc
