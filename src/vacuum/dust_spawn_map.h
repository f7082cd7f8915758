#pragma once
// The picture that says where dust lies: a square of resolution x
// resolution texels over the dust field's floor square (see dust_law.h),
// texel x along +x and texel y along +z, each holding the chance (0..1)
// that a grain tried there stays. It is made from scene values: one
// density everywhere, and clear patches (discs on the floor, where the
// furniture stands or a path is already swept) where no dust lies.
//
//   DustSpawnMapSettings map;
//   map.clearPatches = {{{0, 0}, 2}};  // the floor around the start is clean
//   std::vector<float> texels = MakeDustSpawnMap(map);

#include <vector>

#include "platform/core/vec.h"

namespace fc {

struct DustClearPatch {
  Vec2 centre;  // on the floor: world x, world z
  float radius = 1.0f;
};

struct DustSpawnMapSettings {
  int resolution = 64;   // texels along each side
  float density = 1.0f;  // chance a tried texel outside the patches keeps its grain
  std::vector<DustClearPatch> clearPatches;
};

// The floor point at the centre of texel (x, y) of a map of that resolution.
Vec2 DustSpawnTexelCentre(int resolution, int x, int y);
// The map's texels, one float each, row by row (x fastest): density
// clamped to 0..1, and 0 for a texel whose centre lies in a clear patch. A
// resolution below 1 gives an empty map.
std::vector<float> MakeDustSpawnMap(const DustSpawnMapSettings& settings);

}  // namespace fc
