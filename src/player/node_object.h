#pragma once
// One square cell of the grid around the fire-fighter in which the director
// places trapped civilians.

#include "platform/core/box3.h"

namespace fc {

struct NodeObject {
  // The cell is centred on centerPos with size (size, 1, size).
  NodeObject(Vec3 centerPos, float size) : nodeBounds(centerPos, {size, 1.0f, size}) {}

  Box3 nodeBounds;
  bool occupied = false;  // a civilian stands in the cell
};

}  // namespace fc
