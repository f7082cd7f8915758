/*
 * Copies scene values from a JSON object into engine and game settings structs, with one overload
 * for each struct. A value goes straight into the caller's field, so a key that is left out keeps
 * whatever the struct held before the call. The two freeze keys have no field of their own and are
 * merged into one set of flags.
 */
#include "app/data/settings_readers.h"

#include "crew/box_formation.h"
#include "platform/misc/aim_solver.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_settings.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"

namespace fc {

namespace {

// Applied to width and depth separately, so the largest grid is 20 by 20, or 400 cells.
constexpr int kLargestFormationSide = 20;

// A boolean key that, when true, adds flags to a set.
void ReadFlag(JsonObject& object, std::string_view key, RigidbodyConstraints& set, RigidbodyConstraints flags) {
  bool on = false;
  // A missing key leaves on false. Neither that nor an explicit false takes flags out of the set,
  // so constraints the caller put there survive.
  object.Read(key, on);
  if (on) set |= flags;
}

}  // namespace

void ReadFields(JsonObject& object, RigidbodySettings& body) {
  // Masses far below a gram or above a hundred tonnes make the solver's
  // numbers overflow.
  object.Read("mass", body.mass, Range(0.01, 100000));
  object.Read("drag", body.drag, Range(0, 1000));
  object.Read("angularDrag", body.angularDrag, Range(0, 1000));
  object.Read("useGravity", body.useGravity);
  object.Read("isKinematic", body.isKinematic);
  ReadFlag(object, "freezeRotation", body.constraints, RigidbodyConstraints::FreezeRotation);
  // Adds to what the line above set: with both keys true, constraints holds the two flags
  // together.
  ReadFlag(object, "freezePositionY", body.constraints, RigidbodyConstraints::FreezePositionY);
}

void ReadFields(JsonObject& object, AimSettings& aim) {
  object.Read("turnRate", aim.turnRate, Range(1, 100000));
  object.Read("maxAngle", aim.maxAngle, Range(0, 180));
}

void ReadFields(JsonObject& object, BoxFormationSettings& formation) {
  object.Read("_noise", formation._noise, Range(0, 100));
  object.Read("Spread", formation.Spread, Range(0, 100));
  object.Read("_hollow", formation._hollow);
  object.Read("_nthOffset", formation._nthOffset, Range(-100, 100));
  object.Read("_unitWidth", formation._unitWidth, Range(0, kLargestFormationSide));
  object.Read("_unitDepth", formation._unitDepth, Range(0, kLargestFormationSide));
}

void ReadFields(JsonObject& object, NavMeshSettings& navigation) {
  object.Read("agentRadius", navigation.agentRadius, Range(0.05, 10));
  object.Read("agentHeight", navigation.agentHeight, Range(0.1, 20));
  object.Read("agentMaxClimb", navigation.agentMaxClimb, Range(0, 10));
}

void ReadFields(JsonObject& object, NavMeshAgentSettings& agent) {
  object.Read("speed", agent.speed, Range(0.1, 100));
  object.Read("acceleration", agent.acceleration, Range(0.1, 1000));
  object.Read("angularSpeed", agent.angularSpeed, Range(1, 100000));
  object.Read("radius", agent.radius, Range(0.05, 10));
}

void ReadFields(JsonObject& object, Material& material) {
  // The one key a material must have; the others fall back on the values already in the struct.
  object.Require("name", material.name);
  object.Read("color", material.color);
  object.Read("texture", material.texture);
  object.Read("tiling", material.tiling, Range(0.001, 10000));
  object.Read("lit", material.lit);
  object.Read("transparent", material.transparent);
}

}  // namespace fc
