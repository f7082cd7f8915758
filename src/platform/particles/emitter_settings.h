#pragma once
// Everything an emitter is built from, as a scene gives it: the modules and
// the colour over lifetime, either one gradient or a random blend between
// two. A ParticleSystem built from these starts with them.

#include <optional>

#include "platform/core/color.h"
#include "platform/particles/particle_modules.h"

namespace fc {

struct EmitterSettings {
  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  RendererModule renderer;
  std::optional<ColorGradient> gradient;
  std::optional<ColorGradient> gradientMin;  // given together with gradientMax
  std::optional<ColorGradient> gradientMax;
};

}  // namespace fc
