#pragma once
// One crew slot: an offset from the fire-fighter produced by the crew
// formation, and whether a crew member holds it. Shared by reference
// between the director's slot registry and the member holding it.

#include <memory>

#include "platform/core/vec.h"

namespace fc {

struct PositionData {
  PositionData(Vec3 pos, bool status) : position(pos), isOccupied(status) {}

  Vec3 position;
  bool isOccupied = false;
};

using PositionDataRef = std::shared_ptr<PositionData>;

}  // namespace fc
