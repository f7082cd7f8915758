#pragma once
// What the navigation mesh is built from and for. The walkable surface is a
// flat floor: a rectangle of size.x by size.y (along x and z) centred on
// center, at height center.y. The mesh covers it in square tiles of
// tileSize × tileSize cells. Tiles that see the same part of the floor (all
// those inside, those along one edge, ...) are built once and placed many
// times, so even a very large floor costs about nine small builds.
//
// The agent values shape the mesh: the walkable area keeps agentRadius
// (rounded up to whole cells, and at most one cell more) away from the
// floor's edges, so an agent's centre may go anywhere on the mesh without
// its body leaving the floor.

#include <string>

#include "platform/core/vec.h"

namespace fc {

struct NavMeshSettings {
  Vec3 center;
  // Large enough by default that a player never walks off the floor.
  Vec2 size{400.0f, 400.0f};

  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;  // degrees

  // Horizontal and vertical size of a heightfield cell: half the default
  // agent radius across, so the walkable area's edge is placed to a quarter
  // metre.
  float cellSize = 0.25f;
  float cellHeight = 0.2f;
  // Cells along each side of a tile (8..1024): 16 m tiles by default.
  int tileSize = 64;

  // Crowd capacity, and the largest NavMeshAgent radius it handles; larger
  // agent radii count as this one.
  int maxAgents = 128;
  float maxAgentRadius = 2.0f;

  // SetDestination, Warp and agents joining the mesh take the navigable
  // point nearest to the point asked for, if one lies within this distance.
  float searchDistance = 2.0f;
};

// How far from the origin a floor and its tiles may reach on any axis:
// cellSize x 2^19, where floats are still finer than a sixteenth of a cell
// (131072 at the default cell size).
float NavMeshCoordinateLimit(const NavMeshSettings& settings);

// Empty when the settings can be built; otherwise one line naming the first
// field that is out of range and the rule it breaks.
std::string NavMeshSettingsError(const NavMeshSettings& settings);

}  // namespace fc
