// Full-screen drawing programs of the GL device: their variants, compiled
// at first use and kept.

#include "platform/core/log.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_render_device.h"
#include "platform/render/gl/gl_shaders.h"

namespace fc {

// Keeps the sources of full-screen programs and turns them into GL programs on demand.
// CreateShader only stores a copy and returns its position plus one, so a compile error shows up
// at the first Blit that needs the variant. Blit then gets the program from VariantFor and its
// property locations from FloatLocation, both of which remember their results.
ShaderId GlRenderDevice::CreateShader(const ShaderSource& source) {
  if (source.passes.empty()) {
    LogError("render: program \"" + source.name + "\" has no pass");
    return 0;
  }
  shaders_.push_back(source);
  return static_cast<ShaderId>(shaders_.size());
}

GlRenderDevice::PassProgram* GlRenderDevice::VariantFor(const BlitPass& pass) {
  if (pass.shader == 0 || pass.shader > shaders_.size()) {
    if (reportedShaders_.insert(pass.shader).second) {
      LogError("render: a pass of unknown program " + FormatInt(pass.shader) + " is not drawn");
    }
    return nullptr;
  }
  const ShaderSource& source = shaders_[pass.shader - 1];
  if (pass.pass < 0 || static_cast<size_t>(pass.pass) >= source.passes.size()) {
    if (reportedShaders_.insert(pass.shader).second) {
      LogError("render: program \"" + source.name + "\" has no pass " + FormatInt(pass.pass) + "; nothing is drawn");
    }
    return nullptr;
  }
  // The mask is part of the key, so each combination of keywords that gives a different mask gets
  // its own program.
  const VariantKey key{pass.shader, pass.pass, source.KeywordMask(pass.keywords)};
  if (auto found = variants_.find(key); found != variants_.end()) return &found->second;

  // Built once, whether it compiles or not: a broken variant is reported
  // here and then skipped frame after frame.
  ++variantsBuilt_;
  PassProgram& variant = variants_[key];
  const gl::ProgramSource code = gl::FullScreenPass(source, pass.pass, std::get<2>(key), passDialect_);
  std::string label = source.name;
  label += " pass ";
  label += source.passes[static_cast<size_t>(pass.pass)].name;
  std::string error;
  variant.program = gl::BuildProgram(label, code.vertex.c_str(), code.fragment.c_str(), &error);
  if (variant.program == 0) {
    LogError("render: " + error + "; the pass is not drawn");
    // The entry stays in variants_ with program 0, which Blit takes as a sign to draw nothing.
    return &variant;
  }
  variant.flipLocation = glGetUniformLocation(variant.program, gl::kPassFlipUniform);
  variant.texelLocation = glGetUniformLocation(variant.program, gl::kPassTexelUniform);
  return &variant;
}

// A location of -1 is remembered as well, so a name the program lacks is looked up only once per
// variant.
int GlRenderDevice::FloatLocation(PassProgram& program, const std::string& name) {
  if (auto found = program.floatLocations.find(name); found != program.floatLocations.end()) return found->second;
  const int location = glGetUniformLocation(program.program, name.c_str());
  program.floatLocations.emplace(name, location);
  return location;
}

}  // namespace fc
