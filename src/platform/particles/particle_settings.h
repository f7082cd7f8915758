#pragma once
// The emitter's settings as one simulated frame uses them. Game code may
// write anything into the modules; each frame the values are checked, a bad
// one is replaced by the nearest usable value, and the first time a setting
// is found bad one error line names the emitter, the setting, the rule and
// the value used instead.
//
// Most frames change nothing: the check keeps a copy of the modules it last
// read and checks again only when a module differs from that copy, byte
// for byte. Comparing costs far less than checking every value of every
// emitter each frame, and a comparison cannot miss a change however the
// modules were written (through a reference kept from an earlier frame
// too).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/particles/min_max.h"
#include "platform/particles/particle_modules.h"

namespace fc {

struct FrameSettings {
  float duration = 0.0f;
  bool loop = false;
  MinMaxCurve startLifetime;
  MinMaxCurve startSpeed;
  MinMaxCurve startSize;
  MinMaxCurve startRotation;
  float gravity = 0.0f;  // m/s² along world +y (negative pulls down)
  int maxParticles = 0;
  SimulationSpace space = SimulationSpace::Local;  // Custom only with a transform
  const Transform* customSpace = nullptr;
  bool emitting = false;  // the emission module is enabled
  float rateOverTime = 0.0f;
  ShapeModule shape;
  bool sizeOverLifetime = false;
  float startSizeMultiplier = 1.0f;
  float endSizeMultiplier = 1.0f;
};

class SettingsCheck {
 public:
  // The settings as checked; valid until the next Read. objectName names
  // the emitter in the error lines.
  const FrameSettings& Read(const MainModule& main, const EmissionModule& emission, const ShapeModule& shape,
                            const SizeOverLifetimeModule& sizeOverLifetime, const std::string& objectName);

 private:
  bool SameAsChecked(const MainModule& main, const EmissionModule& emission, const ShapeModule& shape,
                     const SizeOverLifetimeModule& sizeOverLifetime) const;
  FrameSettings Check(const MainModule& main, const EmissionModule& emission, const ShapeModule& shape,
                      const SizeOverLifetimeModule& sizeOverLifetime, const std::string& objectName);
  void Report(std::uint32_t problem, const std::string& objectName, const std::string& rule);

  std::uint32_t reported_ = 0;  // one bit per kind of problem already logged
  // The modules as last checked, and what the check made of them.
  bool checked_ = false;
  MainModule checkedMain_;
  bool checkedEmissionEnabled_ = false;
  float checkedRateOverTime_ = 0.0f;
  std::vector<Burst> checkedBursts_;
  ShapeModule checkedShape_;
  SizeOverLifetimeModule checkedSizeOverLifetime_;
  FrameSettings settings_;
};

}  // namespace fc
