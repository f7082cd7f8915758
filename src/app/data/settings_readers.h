#pragma once
// How the engine's and the game's settings structs read from scene data:
// one line per field with its rule. JsonObject::Read and Require find these
// by the struct's type, so a nested section reads as
//   object.Require("whiteMat", director.whiteMat);

#include "app/data/json_reader.h"

namespace fc {

struct Material;

void ReadFields(JsonObject& object, Material& material);

}  // namespace fc
