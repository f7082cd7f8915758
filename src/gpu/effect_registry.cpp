/*
 * Holds effects in a vector in the order added and finds them by linear search, which Add also
 * uses to refuse duplicates.
 */
#include "gpu/effect_registry.h"

namespace fc {

bool EffectRegistry::Add(std::string name, std::unique_ptr<PostProcessingEffect> effect) {
  // A null effect is refused too, so null from Find means the name is absent.
  if (Find(name) != nullptr || !effect) return false;
  effects_.emplace_back(std::move(name), std::move(effect));
  return true;
}

PostProcessingEffect* EffectRegistry::Find(std::string_view name) const {
  for (const auto& [existing, held] : effects_) {
    if (existing == name) return held.get();
  }
  return nullptr;
}

std::vector<std::string> EffectRegistry::names() const {
  std::vector<std::string> out;
  out.reserve(effects_.size());
  for (const auto& entry : effects_) out.push_back(entry.first);
  return out;
}

}  // namespace fc
