#pragma once
// Builds the tiled Detour navigation mesh of a flat floor with Recast. Used
// by NavMeshSystem only; Detour types stay out of the public nav headers.

#include <memory>
#include <string>

#include "platform/nav/nav_mesh_settings.h"

class dtNavMesh;

namespace fc::nav_internal {

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// The mesh, or nullptr with a one-line reason in error. The settings must
// already have passed NavMeshSettingsError.
NavMeshPtr BuildFloorNavMesh(const NavMeshSettings& settings, std::string& error);

}  // namespace fc::nav_internal
