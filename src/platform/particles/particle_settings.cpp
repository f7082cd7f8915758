/*
 * Turns the raw modules into one FrameSettings that the simulation can use without testing the
 * values again. Read compares the modules with the copies kept from the last check and, when they
 * match, returns the stored result. Otherwise Check builds a new result from defaults, replacing
 * bad values as it goes, and Read then renews the copies. The modules themselves are never
 * written, so a bad value stays there and is replaced again by the next check. Report logs each
 * kind of problem once in the life of a SettingsCheck.
 */
#include "platform/particles/particle_settings.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "platform/core/log.h"
#include "platform/particles/particle_system.h"

namespace fc {

namespace {

// Each value is one bit of reported_, so a new problem needs a bit of its own; sharing one would
// let the first report silence the other.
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

// Looks only at the fields the mode uses: a NaN constantMin in Constant mode is no error, as
// Evaluate does not read it there.
bool CurveFinite(const MinMaxCurve& curve) {
  if (curve.mode == MinMaxCurveMode::Constant) return Finite(curve.constant);
  return Finite(curve.constantMin) && Finite(curve.constantMax);
}

std::string CurveText(const MinMaxCurve& curve) {
  if (curve.mode == MinMaxCurveMode::Constant) return FormatFloat(curve.constant);
  return FormatFloat(curve.constantMin) + ".." + FormatFloat(curve.constantMax);
}

// Each field is replaced separately, so a range of NaN..6 becomes 0..6 and keeps its good end.
MinMaxCurve FiniteOrZero(const MinMaxCurve& curve) {
  return {curve.mode, Finite(curve.constant) ? curve.constant : 0.0f,
          Finite(curve.constantMin) ? curve.constantMin : 0.0f, Finite(curve.constantMax) ? curve.constantMax : 0.0f};
}

// The modules are kept and compared as bytes: memcpy takes the padding
// between their fields along, so a kept copy matches its module byte for
// byte until a value in it is written. Equal bytes are equal values, so a
// match means the check would give what it gave before; comparing a few
// hundred bytes costs less than comparing the values one by one.
template <typename Module>
void Keep(Module& copy, const Module& module) {
  static_assert(std::is_trivially_copyable_v<Module>);
  std::memcpy(&copy, &module, sizeof(Module));
}

// A NaN has the same bytes as its copy though it is not equal to itself, so an unchanged bad value
// still matches and does not force a check every frame.
template <typename Module>
bool SameBytes(const Module& a, const Module& b) {
  static_assert(std::is_trivially_copyable_v<Module>);
  return std::memcmp(&a, &b, sizeof(Module)) == 0;
}

// The kept list is copied burst by burst, not with memcpy, so padding could differ between equal
// bursts; the assertion rules padding out. The empty test keeps memcmp from getting the null
// pointer that data() may return for an empty vector.
bool SameBursts(const std::vector<Burst>& a, const std::vector<Burst>& b) {
  static_assert(std::is_trivially_copyable_v<Burst> && sizeof(Burst) == sizeof(float) + sizeof(int));
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Burst)) == 0);
}

}  // namespace

const FrameSettings& SettingsCheck::Read(const MainModule& main, const EmissionModule& emission,
                                         const ShapeModule& shape, const SizeOverLifetimeModule& sizeOverLifetime,
                                         const std::string& objectName) {
  // Without checked_, modules still at their defaults would match the default copies on the first
  // Read, and the unfilled settings_ with its duration of 0 would be returned. objectName is not
  // compared, as it affects only the log.
  if (checked_ && SameAsChecked(main, emission, shape, sizeOverLifetime)) return settings_;
  settings_ = Check(main, emission, shape, sizeOverLifetime, objectName);
  Keep(checkedMain_, main);
  checkedEmissionEnabled_ = emission.enabled;
  checkedRateOverTime_ = emission.rateOverTime;
  checkedBursts_ = emission.bursts;
  Keep(checkedShape_, shape);
  Keep(checkedSizeOverLifetime_, sizeOverLifetime);
  checked_ = true;
  return settings_;
}

bool SettingsCheck::SameAsChecked(const MainModule& main, const EmissionModule& emission, const ShapeModule& shape,
                                  const SizeOverLifetimeModule& sizeOverLifetime) const {
  // The emission module holds a vector, so its bytes cannot stand for its contents and its fields
  // are compared one by one. The bursts come last because their cost grows with the list.
  return SameBytes(main, checkedMain_) && emission.enabled == checkedEmissionEnabled_ &&
         SameBytes(emission.rateOverTime, checkedRateOverTime_) && SameBytes(shape, checkedShape_) &&
         SameBytes(sizeOverLifetime, checkedSizeOverLifetime_) && SameBursts(emission.bursts, checkedBursts_);
}

// A bit is not cleared once set: a setting that is put right and later goes bad again is still
// replaced, but silently.
void SettingsCheck::Report(std::uint32_t problem, const std::string& objectName, const std::string& rule) {
  if ((reported_ & problem) != 0) return;
  reported_ |= problem;
  LogError(std::string(ParticleSystem::kTypeName) + " on \"" + objectName + "\": " + rule);
}

FrameSettings SettingsCheck::Check(const MainModule& main, const EmissionModule& emission, const ShapeModule& shape,
                                   const SizeOverLifetimeModule& sizeOverLifetime, const std::string& objectName) {
  FrameSettings out;

  out.duration = main.duration;
  // NaN < x is false, so the finite test is needed beside the range test. EmitOver covers at most
  // one duration per pass, so a looping emitter with a duration of 0 would never get through its
  // step; kMinimumDuration must stay above zero.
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
  // Each entry refers straight into main and out, so writing target in the loop fills the result.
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

  // The minus turns a pull into a speed change along +y: a modifier of 2 gives -2 × kGravity, and
  // a negative one makes particles rise. A modifier of 0 gives -0.0, which still equals the 0.0
  // that Advance tests for.
  out.gravity = -ParticleSystem::kGravity * main.gravityModifier;
  if (!Finite(main.gravityModifier)) {
    out.gravity = 0.0f;
    Report(kGravity, objectName,
           "main.gravityModifier must be finite, got " + FormatFloat(main.gravityModifier) + "; using 0");
  }

  out.space = main.simulationSpace;
  out.customSpace = main.customSimulationSpace;
  // Only the pointer is checked and compared. The object's pose is read in each step, so moving it
  // needs no new check.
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
  // Bad bursts are reported, not removed, since EmitOver walks the module's own list. It skips
  // them itself: it wants a count above 0, and a NaN or infinite time fails its range test. All
  // bursts share one bit, so only the first bad one is logged.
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
  // Negative angles and angles above 90 pass through unchanged here.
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
  // Bad multipliers matter only while the module is enabled. Switching it off has the same effect
  // as multipliers of 1, because RefreshAppearance then uses startSize as it is.
  if (out.sizeOverLifetime && (!Finite(out.startSizeMultiplier) || !Finite(out.endSizeMultiplier))) {
    out.sizeOverLifetime = false;
    Report(kSizeMultiplier, objectName,
           "sizeOverLifetime multipliers must be finite, got " + FormatFloat(sizeOverLifetime.startMultiplier) +
               " and " + FormatFloat(sizeOverLifetime.endMultiplier) + "; using 1");
  }
  return out;
}

}  // namespace fc
