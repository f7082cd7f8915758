#pragma once
// The 32 collision layers, known by number and by name. Layer 0 is
// "Default"; scene data names the others.

#include <array>
#include <string>
#include <string_view>

namespace fc {

class LayerTable {
 public:
  static constexpr int kLayerCount = 32;

  LayerTable();
  // Names a layer; false when the number is out of range or the name is
  // empty or already used by another layer.
  bool Define(int layer, std::string name);
  // Layer number of a name, or -1 when no layer has it.
  int NameToLayer(std::string_view name) const;
  // Name of a layer, or "" when it has none.
  const std::string& LayerToName(int layer) const;

 private:
  std::array<std::string, kLayerCount> names_;
};

}  // namespace fc
