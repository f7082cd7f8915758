#pragma once
// The shipped drawing programs of the full-screen effects, read from the
// assets folder, and effects built on them, for the effect tests.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "gpu/fxaa_effect.h"
#include "gpu/screen_col.h"
#include "platform/render/shader_source.h"

namespace fc::testing {

inline Shader ShippedProgram(const std::string& name) {
  const std::string path = std::string(FIRECREW_TEST_ASSETS) + "/shaders/" + name + ".glsl";
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  std::string error;
  std::optional<ShaderSource> source = ParseShaderSource(name, text.str(), &error);
  EXPECT_TRUE(source) << path << ": " << error;
  return source ? std::make_shared<const ShaderSource>(std::move(*source)) : nullptr;
}

inline std::unique_ptr<FXAAEffect> ShippedFxaa() {
  auto effect = std::make_unique<FXAAEffect>();
  effect->shader = ShippedProgram("fxaa");
  return effect;
}

inline std::unique_ptr<ScreenCol> ShippedScreenCol() {
  auto effect = std::make_unique<ScreenCol>();
  effect->shader = ShippedProgram("screen_col");
  return effect;
}

}  // namespace fc::testing
