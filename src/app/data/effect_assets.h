#pragma once
// Loader of the shared full-screen effects. Every assets/effects/NAME.json
// is one effect named NAME:
//   {"type": "FXAAEffect", "shader": "fxaa", "luminanceSource": "Calculate",
//    "contrastThreshold": 0.0312, "relativeThreshold": 0.063,
//    "subpixelBlending": 1, "lowQuality": false, "gammaBlending": false}
//   {"type": "ScreenCol", "shader": "screen_col", "red": 0, "greyScale": 0}
// "shader" names the drawing program assets/shaders/NAME.glsl (see
// ShaderSource for its form); effects naming the same program share it.
// Values other than type and shader are optional (the documented defaults
// hold) and lie in 0..1. A fault is a DataError naming file, field and rule.
//
// The registry outlives the scenes: a scene's PostProcessingManager gets
// its list from it with ResolveEffects, so values set during one scene
// (ScreenCol's tints) are there in the next.

#include <filesystem>
#include <string>
#include <vector>

#include "gpu/effect_registry.h"

namespace fc {

// Reads every effect asset under assetsDirectory/effects (in name order).
// No folder, or an empty one, gives an empty registry.
EffectRegistry LoadEffectAssets(const std::filesystem::path& assetsDirectory);

// The effects a scene's chain names, in order; an empty name stands for an
// empty entry (skipped by the chain). A name the registry lacks is a
// DataError against file and field (the scene data's list).
std::vector<PostProcessingEffect*> ResolveEffects(const EffectRegistry& registry, const std::vector<std::string>& names,
                                                  const std::string& file, const std::string& field);

}  // namespace fc
