#include "platform/particles/particle_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/bit_cast.h"
#include "platform/core/log.h"
#include "platform/particles/particle_system.h"

namespace fc {

namespace {

enum Problem : std::uint32_t {
  kDuration = 1u << 0,
  kMaxParticles = 1u << 1,
  kStartLifetime = 1u << 2,
  kStartSpeed = 1u << 3,
  kStartSize = 1u << 4,
  kStartRotation = 1u << 5,
  kGravity = 1u << 6,
  kRate = 1u << 7,
  kBurst = 1u << 8,
  kAngle = 1u << 9,
  kRadius = 1u << 10,
  kCustomSpace = 1u << 11,
  kSizeMultiplier = 1u << 12,
};

bool Finite(float value) { return std::isfinite(value); }

bool CurveFinite(const MinMaxCurve& curve) {
  if (curve.mode == MinMaxCurveMode::Constant) return Finite(curve.constant);
  return Finite(curve.constantMin) && Finite(curve.constantMax);
}

std::string CurveText(const MinMaxCurve& curve) {
  if (curve.mode == MinMaxCurveMode::Constant) return FormatFloat(curve.constant);
  return FormatFloat(curve.constantMin) + ".." + FormatFloat(curve.constantMax);
}

MinMaxCurve FiniteOrZero(const MinMaxCurve& curve) {
  return {curve.mode, Finite(curve.constant) ? curve.constant : 0.0f,
          Finite(curve.constantMin) ? curve.constantMin : 0.0f, Finite(curve.constantMax) ? curve.constantMax : 0.0f};
}

// Values compare by their bits: a NaN written again is no change, and a
// zero that changes its sign is one.
bool Same(float a, float b) { return BitCast<std::uint32_t>(a) == BitCast<std::uint32_t>(b); }

bool Same(const MinMaxCurve& a, const MinMaxCurve& b) {
  return a.mode == b.mode && Same(a.constant, b.constant) && Same(a.constantMin, b.constantMin) &&
         Same(a.constantMax, b.constantMax);
}

bool Same(const std::vector<Burst>& a, const std::vector<Burst>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const Burst& x, const Burst& y) { return Same(x.time, y.time) && x.count == y.count; });
}

}  // namespace

const FrameSettings& SettingsCheck::Read(const MainModule& main, const EmissionModule& emission,
                                         const ShapeModule& shape, const SizeOverLifetimeModule& sizeOverLifetime,
                                         const std::string& objectName) {
  if (checked_ && SameAsChecked(main, emission, shape, sizeOverLifetime)) return settings_;
  settings_ = Check(main, emission, shape, sizeOverLifetime, objectName);
  checkedMain_ = main;
  checkedEmission_ = emission;
  checkedShape_ = shape;
  checkedSizeOverLifetime_ = sizeOverLifetime;
  checked_ = true;
  return settings_;
}

bool SettingsCheck::SameAsChecked(const MainModule& main, const EmissionModule& emission, const ShapeModule& shape,
                                  const SizeOverLifetimeModule& sizeOverLifetime) const {
  // Exactly the values Check reads.
  const MainModule& m = checkedMain_;
  const EmissionModule& e = checkedEmission_;
  const ShapeModule& sh = checkedShape_;
  const SizeOverLifetimeModule& sz = checkedSizeOverLifetime_;
  return Same(main.duration, m.duration) && main.loop == m.loop && main.maxParticles == m.maxParticles &&
         Same(main.startLifetime, m.startLifetime) && Same(main.startSpeed, m.startSpeed) &&
         Same(main.startSize, m.startSize) && Same(main.startRotation, m.startRotation) &&
         Same(main.gravityModifier, m.gravityModifier) && main.simulationSpace == m.simulationSpace &&
         main.customSimulationSpace == m.customSimulationSpace && emission.enabled == e.enabled &&
         Same(emission.rateOverTime, e.rateOverTime) && Same(emission.bursts, e.bursts) &&
         shape.enabled == sh.enabled && shape.shapeType == sh.shapeType && Same(shape.angle, sh.angle) &&
         Same(shape.radius, sh.radius) && sizeOverLifetime.enabled == sz.enabled &&
         Same(sizeOverLifetime.startMultiplier, sz.startMultiplier) &&
         Same(sizeOverLifetime.endMultiplier, sz.endMultiplier);
}

void SettingsCheck::Report(std::uint32_t problem, const std::string& objectName, const std::string& rule) {
  if ((reported_ & problem) != 0) return;
  reported_ |= problem;
  LogError(std::string(ParticleSystem::kTypeName) + " on \"" + objectName + "\": " + rule);
}

FrameSettings SettingsCheck::Check(const MainModule& main, const EmissionModule& emission, const ShapeModule& shape,
                                   const SizeOverLifetimeModule& sizeOverLifetime, const std::string& objectName) {
  FrameSettings out;

  out.duration = main.duration;
  if (!Finite(main.duration) || main.duration < ParticleSystem::kMinimumDuration) {
    out.duration = ParticleSystem::kMinimumDuration;
    Report(kDuration, objectName,
           "main.duration must be a number >= " + FormatFloat(ParticleSystem::kMinimumDuration) + ", got " +
               FormatFloat(main.duration) + "; using " + FormatFloat(out.duration));
  }
  out.loop = main.loop;

  out.maxParticles = main.maxParticles;
  if (main.maxParticles < 0) {
    out.maxParticles = 0;
    Report(kMaxParticles, objectName,
           "main.maxParticles must be >= 0, got " + FormatInt(main.maxParticles) + "; using 0");
  }

  struct NamedCurve {
    const MinMaxCurve& curve;
    MinMaxCurve& target;
    Problem problem;
    const char* name;
  };
  const NamedCurve curves[] = {{main.startLifetime, out.startLifetime, kStartLifetime, "main.startLifetime"},
                               {main.startSpeed, out.startSpeed, kStartSpeed, "main.startSpeed"},
                               {main.startSize, out.startSize, kStartSize, "main.startSize"},
                               {main.startRotation, out.startRotation, kStartRotation, "main.startRotation"}};
  for (const NamedCurve& named : curves) {
    if (CurveFinite(named.curve)) {
      named.target = named.curve;
    } else {
      named.target = FiniteOrZero(named.curve);
      Report(named.problem, objectName,
             std::string(named.name) + " must be finite, got " + CurveText(named.curve) + "; using " +
                 CurveText(named.target));
    }
  }

  out.gravity = -ParticleSystem::kGravity * main.gravityModifier;
  if (!Finite(main.gravityModifier)) {
    out.gravity = 0.0f;
    Report(kGravity, objectName,
           "main.gravityModifier must be finite, got " + FormatFloat(main.gravityModifier) + "; using 0");
  }

  out.space = main.simulationSpace;
  out.customSpace = main.customSimulationSpace;
  if (out.space == SimulationSpace::Custom && out.customSpace == nullptr) {
    out.space = SimulationSpace::Local;
    Report(kCustomSpace, objectName,
           "main.simulationSpace is Custom but customSimulationSpace is not set; using Local");
  }

  out.emitting = emission.enabled;
  out.rateOverTime = emission.rateOverTime;
  if (!Finite(emission.rateOverTime) || emission.rateOverTime < 0.0f) {
    out.rateOverTime = 0.0f;
    Report(kRate, objectName,
           "emission.rateOverTime must be a number >= 0, got " + FormatFloat(emission.rateOverTime) + "; using 0");
  }
  for (std::size_t i = 0; i < emission.bursts.size(); ++i) {
    const Burst& burst = emission.bursts[i];
    if (!Finite(burst.time) || burst.count < 0) {
      Report(kBurst, objectName,
             "emission.bursts[" + FormatInt(static_cast<long long>(i)) +
                 "] needs a finite time and a count >= 0, got time " + FormatFloat(burst.time) + " count " +
                 FormatInt(burst.count) + "; it never fires");
    }
  }

  out.shape = shape;
  if (!Finite(shape.angle)) {
    out.shape.angle = 0.0f;
    Report(kAngle, objectName, "shape.angle must be finite, got " + FormatFloat(shape.angle) + "; using 0");
  }
  if (!Finite(shape.radius) || shape.radius < 0.0f) {
    out.shape.radius = 0.0f;
    Report(kRadius, objectName, "shape.radius must be a number >= 0, got " + FormatFloat(shape.radius) + "; using 0");
  }

  out.sizeOverLifetime = sizeOverLifetime.enabled;
  out.startSizeMultiplier = sizeOverLifetime.startMultiplier;
  out.endSizeMultiplier = sizeOverLifetime.endMultiplier;
  if (out.sizeOverLifetime && (!Finite(out.startSizeMultiplier) || !Finite(out.endSizeMultiplier))) {
    out.sizeOverLifetime = false;
    Report(kSizeMultiplier, objectName,
           "sizeOverLifetime multipliers must be finite, got " + FormatFloat(sizeOverLifetime.startMultiplier) +
               " and " + FormatFloat(sizeOverLifetime.endMultiplier) + "; using 1");
  }
  return out;
}

}  // namespace fc
