/*
 * Keeps one name per layer in a fixed table searched in both directions; an empty string marks an
 * unnamed layer.
 */
#include "platform/core/layers.h"

namespace fc {

LayerTable::LayerTable() { names_[0] = "Default"; }

bool LayerTable::Define(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount || name.empty()) return false;
  const int existing = NameToLayer(name);
  // Redefining a layer with its current name succeeds.
  if (existing >= 0 && existing != layer) return false;
  names_[static_cast<size_t>(layer)] = std::move(name);
  return true;
}

int LayerTable::NameToLayer(std::string_view name) const {
  for (int i = 0; i < kLayerCount; ++i) {
    // Skipping unnamed layers keeps a lookup of "" from matching one.
    if (!names_[static_cast<size_t>(i)].empty() && names_[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

const std::string& LayerTable::LayerToName(int layer) const {
  // Static, so the returned reference outlives the call.
  static const std::string kNone;
  if (layer < 0 || layer >= kLayerCount) return kNone;
  return names_[static_cast<size_t>(layer)];
}

}  // namespace fc
