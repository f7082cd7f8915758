#pragma once
// A material for full-screen passes: a drawing program with float
// properties and on/off keywords. The keywords that are on select the
// program's variant; the floats become its uniforms of the same names.
//
//   ShaderMaterial material(shader);
//   material.SetFloat("_ContrastThreshold", 0.0312f);
//   material.SetKeyword("LOW_QUALITY", lowQuality);
//   graphics.Blit(source, target.AsTarget(), material, 1);

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/render_device.h"
#include "platform/render/shader_source.h"

namespace fc {

class ShaderMaterial {
 public:
  explicit ShaderMaterial(Shader shader) : shader_(std::move(shader)) {}

  const Shader& shader() const { return shader_; }
  int passCount() const { return shader_ ? static_cast<int>(shader_->passes.size()) : 0; }

  void SetFloat(std::string_view name, float value);
  // 0 for a property never set.
  float GetFloat(std::string_view name) const;
  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  void SetKeyword(std::string_view keyword, bool on);
  bool IsKeywordEnabled(std::string_view keyword) const;

  const std::vector<FloatProperty>& floats() const { return floats_; }    // in the order first set
  const std::vector<std::string>& keywords() const { return keywords_; }  // on, sorted

 private:
  Shader shader_;
  std::vector<FloatProperty> floats_;
  std::vector<std::string> keywords_;
};

}  // namespace fc
