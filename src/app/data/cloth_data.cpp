#include "app/data/cloth_data.h"

#include <string>

namespace fc {

namespace {

constexpr NumberRange kNodesPerSide = Range(ClothSettings::kMinNodesPerSide, ClothSettings::kMaxNodesPerSide);
constexpr NumberRange kLength = Range(0.01, 100);

ClothPinning ReadPinning(JsonObject& object) {
  ClothPinning pinning = ClothPinning::TopEdge;
  std::string name = "topEdge";
  object.Read("pinning", name);
  if (name == "topEdge") return ClothPinning::TopEdge;
  if (name == "topCorners") return ClothPinning::TopCorners;
  if (name == "listed") return ClothPinning::Listed;
  object.Fail("pinning", "must be \"topEdge\", \"topCorners\" or \"listed\"");
  return pinning;
}

}  // namespace

ClothSettings ReadClothSettings(JsonObject object) {
  ClothSettings s;
  object.Read("columns", s.columns, kNodesPerSide);
  object.Read("rows", s.rows, kNodesPerSide);
  if (object.Has("size")) {
    s.size = object.Vector2("size");
    object.RequireInRange("size", s.size.x, kLength);
    object.RequireInRange("size", s.size.y, kLength);
  }
  object.Read("mass", s.mass, Range(0.001, 1000));
  object.Read("stiffness", s.stiffness, Range(0.01, 1));
  object.Read("bending", s.bending, Range(0, 1));
  object.Read("damping", s.damping, Range(0, 1));
  object.Read("iterations", s.iterations, Range(1, 100));
  object.Read("thickness", s.thickness, Range(0, 1));
  s.pinning = ReadPinning(object);
  const int nodeCount = s.columns * s.rows;
  if (object.Has("pinnedNodes")) {
    if (s.pinning != ClothPinning::Listed) object.Fail("pinnedNodes", "is only for \"pinning\": \"listed\"");
    s.pinnedNodes = object.IntList("pinnedNodes", Range(0, nodeCount - 1), static_cast<size_t>(nodeCount));
  }
  if (s.pinning == ClothPinning::Listed && s.pinnedNodes.empty()) {
    object.Fail("pinnedNodes", "must list at least one node with \"pinning\": \"listed\"");
  }
  object.RejectUnknownKeys();
  return s;
}

CapeSettings ReadCapeSettings(JsonObject object) {
  CapeSettings cape;
  object.Read("shoulders", cape.shoulders, Range(-100, 100));
  object.Read("randomAcceleration", cape.randomAcceleration, Range(-1000, 1000));
  object.Read("color", cape.material.color);
  object.Read("lit", cape.material.lit);
  if (object.Optional("cloth")) cape.cloth = ReadClothSettings(object.Object("cloth"));
  object.RejectUnknownKeys();
  return cape;
}

}  // namespace fc
