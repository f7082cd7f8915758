/*
 * Keeps a material's float values and enabled keywords in two vectors searched by name. Setting a
 * float overwrites its entry or appends a new one, while the keyword calls binary-search their
 * list and so rely on it staying sorted and free of duplicates.
 */
#include "platform/render/shader_material.h"

#include <algorithm>

namespace fc {

void ShaderMaterial::SetFloat(std::string_view name, float value) {
  for (FloatProperty& property : floats_) {
    if (property.name == name) {
      property.value = value;
      return;
    }
  }
  floats_.push_back({std::string(name), value});
}

float ShaderMaterial::GetFloat(std::string_view name) const {
  for (const FloatProperty& property : floats_) {
    if (property.name == name) return property.value;
  }
  return 0.0f;
}

void ShaderMaterial::EnableKeyword(std::string_view keyword) {
  // Finds the match or, failing that, the place where inserting keeps the order: with A and C on,
  // B goes in before C.
  const auto at = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
  if (at != keywords_.end() && *at == keyword) return;
  keywords_.insert(at, std::string(keyword));
}

void ShaderMaterial::DisableKeyword(std::string_view keyword) {
  const auto at = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
  if (at != keywords_.end() && *at == keyword) keywords_.erase(at);
}

void ShaderMaterial::SetKeyword(std::string_view keyword, bool on) {
  if (on) {
    EnableKeyword(keyword);
  } else {
    DisableKeyword(keyword);
  }
}

bool ShaderMaterial::IsKeywordEnabled(std::string_view keyword) const {
  return std::binary_search(keywords_.begin(), keywords_.end(), keyword);
}

}  // namespace fc
