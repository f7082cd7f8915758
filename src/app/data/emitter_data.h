#pragma once
// Particle emitter settings as scene data, e.g.
//   {"duration": 1, "loop": true, "startLifetime": [0.6, 0.9], "startSize": 0.5,
//    "startSpeed": 2, "rate": 30, "maxParticles": 60, "space": "world",
//    "shape": {"type": "cone", "angle": 15, "radius": 0.4},
//    "gradientMin": {"colorKeys": [{"color": [1, 0.8, 0.2], "time": 0}],
//                    "alphaKeys": [{"alpha": 1, "time": 0}]},
//    "gradientMax": {...}}
// A number is a constant; [a, b] is random between two constants. With one
// "gradient" the colour follows it; with "gradientMin" and "gradientMax"
// each particle's colour lies between the two. "blend" is "alpha" (the
// default) or "additive"; "alignment" is "camera" (the default: quads face
// the viewer) or "floor" (flat patches on the ground); "sizeScale" (above
// 0, default 1) multiplies the drawn size of the particles; "sprite" names
// the picture on each particle (default: a soft round spot).

#include <optional>

#include "app/data/json_reader.h"
#include "platform/core/color.h"
#include "platform/particles/min_max.h"
#include "platform/particles/particle_modules.h"

namespace fc {

class ParticleSystem;

struct EmitterSceneData {
  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  RendererModule renderer;
  std::optional<ColorGradient> gradient;
  std::optional<ColorGradient> gradientMin;
  std::optional<ColorGradient> gradientMax;
};

void ReadFields(JsonObject& object, EmitterSceneData& data);
void ReadFields(JsonObject& object, ShapeModule& shape);
ColorGradient ReadGradient(JsonObject object);

// Gives an emitter these settings.
void ApplyEmitter(ParticleSystem& emitter, const EmitterSceneData& data);

}  // namespace fc
