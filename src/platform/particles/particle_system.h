#pragma once
// A particle emitter, simulated on the CPU. It emits particles from a shape
// (particle_modules.h), moves them, ages them, colours and sizes them over
// their life and lets them die; a renderer reads particles() and
// simulationFrame() to draw them. Settings live in modules reached through
// main(), emission(), shape(), colorOverLifetime() and sizeOverLifetime().
//
// Clock: the emitter simulates in its LateUpdate, after the frame's
// updates, routines and tweens, so an emitter moved during the frame emits
// from where it ended up. It runs on the scene's scaled frame time (at time
// scale 0 it stands still) or, with main().useUnscaledTime, on the unscaled
// one. Particles emitted during a frame are spread over the frame: each is
// born at its own moment and aged by the rest of the frame, and in World
// (or Custom) space a moving emitter emits along the path it travelled.
//
// Playback:
//   Playing  emits (a non-looping emitter until its cycle ends) and moves
//            its particles. A non-looping emitter whose cycle has ended
//            becomes Stopped when its last particle dies.
//   Paused   everything is frozen: positions, ages, the cycle clock.
//            Colour and size still follow the current settings.
//   Stopped  emits nothing; particles left over live out their lives.
// Play from Stopped starts a new cycle at time 0 (new random seed, bursts
// armed again), keeping any particles still alive; Play from Paused resumes
// where it was; Play while playing does nothing.
//
// Object life: enabling the emitter on an active object (OnEnable) plays it
// when main().playOnAwake is set; disabling it or deactivating its object
// (OnDisable) stops it and removes its particles at once. An emitter that
// is not active and enabled is not simulated. Outside a Scene::BuildScope
// OnEnable runs inside AddComponent, before the caller has set anything;
// builders set an emitter's values inside a build.
//
// Children: the controls and IsAlive act on the emitter itself and, with
// withChildren, on the emitters of its descendant objects that are active
// in the hierarchy. An object carries at most one emitter.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/random.h"
#include "platform/particles/emitter_settings.h"
#include "platform/particles/min_max.h"
#include "platform/particles/particle.h"
#include "platform/particles/particle_modules.h"
#include "platform/particles/particle_settings.h"

namespace fc {

enum class StopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Component {
 public:
  static constexpr const char* kTypeName = "ParticleSystem";
  // Shortest accepted cycle length, seconds.
  static constexpr float kMinimumDuration = 0.05f;
  // Acceleration of gravityModifier 1, m/s².
  static constexpr float kGravity = 9.81f;
  // Simulate advances in steps no longer than this, seconds.
  static constexpr float kSimulateStep = 1.0f / 30.0f;

  ParticleSystem() = default;
  // Starts with the modules of the settings and their colour over lifetime.
  explicit ParticleSystem(const EmitterSettings& settings);

  MainModule& main() { return main_; }
  const MainModule& main() const { return main_; }
  EmissionModule& emission() { return emission_; }
  const EmissionModule& emission() const { return emission_; }
  ShapeModule& shape() { return shape_; }
  const ShapeModule& shape() const { return shape_; }
  ColorOverLifetimeModule& colorOverLifetime() { return colorOverLifetime_; }
  const ColorOverLifetimeModule& colorOverLifetime() const { return colorOverLifetime_; }
  SizeOverLifetimeModule& sizeOverLifetime() { return sizeOverLifetime_; }
  const SizeOverLifetimeModule& sizeOverLifetime() const { return sizeOverLifetime_; }
  RendererModule& renderer() { return renderer_; }
  const RendererModule& renderer() const { return renderer_; }

  void Play(bool withChildren = true);
  void Pause(bool withChildren = true);
  // StopEmitting lets the particles live out their lives;
  // StopEmittingAndClear removes them at once.
  void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
  // Removes every particle; the playback state stays.
  void Clear(bool withChildren = true);
  // Runs the emitter ahead by seconds of simulated time now (in steps of at
  // most kSimulateStep), then pauses it. With restart it first stops,
  // clears and plays from the start of a cycle; without, it goes on from
  // where it is (a paused emitter as it was before the pause). Negative or
  // non-finite seconds count as 0.
  void Simulate(float seconds, bool withChildren = true, bool restart = true);

  // Live particles, or emission still to come (playing, or paused while
  // playing, and either looping or within the cycle).
  bool IsAlive(bool withChildren = true) const;
  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped; }
  // Playing and not past the end of a non-looping cycle.
  bool isEmitting() const { return state_ == State::Playing && !cycleEnded_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle (0 while stopped; the duration once a
  // non-looping cycle has ended).
  float time() const { return time_; }

  // The live particles, in no particular order, with coordinates in
  // simulationFrame(). Their colour and size are brought up to date here,
  // from the colour settings as they are now: a frame nobody draws (a
  // headless run) never pays for them.
  const std::vector<Particle>& particles() const;
  // Where the particles' coordinates are measured: the emitter's pose
  // (Local), the world origin (World) or the custom space's pose (Custom).
  ParticleFrame simulationFrame() const;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  enum class State { Stopped, Playing, Paused };
  struct EmitContext;

  void PlaySelf();
  void PauseSelf();
  void StopSelf(StopBehavior behavior);
  void StartCycle();
  bool SelfAlive() const;
  void SimulateSelf(float seconds, bool restart);

  // One step of simulated time (particle_simulation.cpp).
  void Advance(float deltaTime);
  // A step that moves from the emitter's pose: emission, or gravity in a
  // space that turns with the emitter.
  void StepAndEmit(const FrameSettings& settings, float deltaTime);
  void MoveAndAge(float deltaTime, Vec3 gravityInSpace);
  void EmitOver(const FrameSettings& settings, EmitContext& context);
  // count particles born at moment seconds after the start of the step.
  void Spawn(const FrameSettings& settings, EmitContext& context, int count, float moment);
  // Colour and size of every live particle from its age.
  void RefreshAppearance() const;
  ParticleFrame EmitterFrame() const;

  MainModule main_;
  EmissionModule emission_;
  ShapeModule shape_;
  ColorOverLifetimeModule colorOverLifetime_;
  SizeOverLifetimeModule sizeOverLifetime_;

  State state_ = State::Stopped;
  bool resumeEmitting_ = false;  // paused while playing
  bool cycleEnded_ = false;      // a non-looping cycle ran to its end
  float time_ = 0.0f;
  float emissionDebt_ = 0.0f;  // fraction of a particle owed by the rate, 0..1
  Random random_;
  RendererModule renderer_;
  // Mutable for the appearance only, which particles() derives on demand.
  mutable std::vector<Particle> particles_;
  // Every live particle has a zero velocity (true while there are none).
  bool particlesAtRest_ = true;
  // The size settings of the last step, for the appearance.
  struct SizeSettings {
    bool overLifetime = false;
    float startMultiplier = 1.0f;
    float endMultiplier = 1.0f;
  } sizeSettings_;
  mutable bool appearanceStale_ = false;
  // Where the emitter was at the end of the last simulated frame, so that
  // emission in World or Custom space follows its path.
  Vec3 previousEmitterPosition_;
  bool hasPreviousPosition_ = false;
  SettingsCheck settingsCheck_;
};

}  // namespace fc
