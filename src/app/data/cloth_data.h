#pragma once
// Reading a cloth's settings from scene data:
//
//   "cape": { "columns": 10, "rows": 10, "size": [1, 1.2], "mass": 0.5,
//             "stiffness": 0.9, "bending": 0.3, "damping": 0.05,
//             "iterations": 10, "thickness": 0.02,
//             "pinning": "topEdge" | "topCorners" | "listed",
//             "pinnedNodes": [0, 9] }
//
// Every key is optional (ClothSettings holds the defaults) and checked
// against the range ClothSettings states; "pinnedNodes" belongs with
// "listed", which needs at least one node, each inside the grid. Both
// structs read as nested sections: object.Read("cape", player.cape).
//
// A character's cape:
//
//   "cape": { "shoulders": [0, 1.4, -0.25], "randomAcceleration": [1, 1, 1],
//             "color": [0.7, 0.1, 0.15, 1], "lit": true,
//             "cloth": { ...as above... } }

#include "app/data/json_reader.h"
#include "platform/physics/cloth.h"
#include "vacuum/cape.h"

namespace fc {

void ReadFields(JsonObject& object, ClothSettings& cloth);
void ReadFields(JsonObject& object, CapeSettings& cape);

}  // namespace fc
