#pragma once
// How the engine's and the game's settings structs read from scene data:
// one line per field with its rule. JsonObject::Read and Require find these
// by the struct's type, so a nested section reads as
//   object.Read("rigidbody", player.rigidbody);

#include "app/data/json_reader.h"

namespace fc {

struct AimSettings;
struct BoxFormationSettings;
struct Material;
struct NavMeshAgentSettings;
struct NavMeshSettings;
struct RigidbodySettings;

void ReadFields(JsonObject& object, RigidbodySettings& body);
void ReadFields(JsonObject& object, AimSettings& aim);
// Grid sides of at most 20 cells.
void ReadFields(JsonObject& object, BoxFormationSettings& formation);
// The agent sizes the mesh is built for.
void ReadFields(JsonObject& object, NavMeshSettings& navigation);
void ReadFields(JsonObject& object, NavMeshAgentSettings& agent);
void ReadFields(JsonObject& object, Material& material);

}  // namespace fc
