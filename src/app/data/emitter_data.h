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

#include "app/data/json_reader.h"
#include "platform/core/color.h"
#include "platform/particles/emitter_settings.h"

namespace fc {

void ReadFields(JsonObject& object, EmitterSettings& emitter);
void ReadFields(JsonObject& object, ShapeModule& shape);
ColorGradient ReadGradient(JsonObject object);

}  // namespace fc
