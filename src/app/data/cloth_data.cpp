/*
 * Fills cloth and cape settings from JSON, checking each number against a range. Keys that are
 * absent leave the struct's value in place, so the caller's struct supplies the defaults. The cape
 * reader passes its "cloth" section on to be read as ClothSettings. Grid size and pinning mode
 * must be read before the pinned nodes, whose checks use both.
 */
#include "app/data/cloth_data.h"

namespace fc {

namespace {

constexpr NumberRange kNodesPerSide = Range(ClothSettings::kMinNodesPerSide, ClothSettings::kMaxNodesPerSide);

}  // namespace

void ReadFields(JsonObject& object, ClothSettings& cloth) {
  object.Read("columns", cloth.columns, kNodesPerSide);
  object.Read("rows", cloth.rows, kNodesPerSide);
  object.Read("size", cloth.size, Range(0.01, 100));
  object.Read("mass", cloth.mass, Range(0.001, 1000));
  object.Read("stiffness", cloth.stiffness, Range(0.01, 1));
  object.Read("bending", cloth.bending, Range(0, 1));
  object.Read("damping", cloth.damping, Range(0, 1));
  object.Read("iterations", cloth.iterations, Range(1, 100));
  object.Read("thickness", cloth.thickness, Range(0, 1));
  object.ReadChoice(
      "pinning", cloth.pinning,
      {{"topEdge", ClothPinning::TopEdge}, {"topCorners", ClothPinning::TopCorners}, {"listed", ClothPinning::Listed}});
  // The listed nodes depend on the grid read above.
  const int nodeCount = cloth.columns * cloth.rows;
  // Indices run from 0 to nodeCount - 1, and the list may hold at most nodeCount entries: a 10 by
  // 10 grid allows 0..99 and up to 100 entries.
  if (object.Has("pinnedNodes")) {
    if (cloth.pinning != ClothPinning::Listed) object.Fail("pinnedNodes", "is only for \"pinning\": \"listed\"");
    cloth.pinnedNodes = object.IntList("pinnedNodes", Range(0, nodeCount - 1), static_cast<size_t>(nodeCount));
  }
  // Tests the resulting list, so it catches both a missing key and an empty list.
  if (cloth.pinning == ClothPinning::Listed && cloth.pinnedNodes.empty()) {
    object.Fail("pinnedNodes", "must list at least one node with \"pinning\": \"listed\"");
  }
}

void ReadFields(JsonObject& object, CapeSettings& cape) {
  object.Read("shoulders", cape.shoulders, Range(-100, 100));
  object.Read("randomAcceleration", cape.randomAcceleration, Range(-1000, 1000));
  object.Read("color", cape.material.color);
  object.Read("lit", cape.material.lit);
  object.Read("cloth", cape.cloth);
}

}  // namespace fc
