/*
 * Fills a square grid with one clamped density, then zeroes texels by testing their floor centres
 * against the patches, so a patch that covers no centre leaves no mark.
 */
#include "vacuum/dust_spawn_map.h"

#include <cstddef>

#include "vacuum/dust_law.h"

namespace fc {

Vec2 DustSpawnTexelCentre(int resolution, int x, int y) {
  // Resolution 4 makes a texel half of kFieldHalfSize, so column 0 is centred at -0.75 of it and
  // column 3 at +0.75.
  const float texel = 2.0f * dust_law::kFieldHalfSize / static_cast<float>(resolution);
  return {(static_cast<float>(x) + 0.5f) * texel - dust_law::kFieldHalfSize,
          (static_cast<float>(y) + 0.5f) * texel - dust_law::kFieldHalfSize};
}

std::vector<float> MakeDustSpawnMap(const DustSpawnMapSettings& settings) {
  const int n = settings.resolution;
  // Also keeps a zero from reaching the division in DustSpawnTexelCentre.
  if (n < 1) return {};
  const float density = Clamp01(settings.density);
  std::vector<float> texels(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), density);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const Vec2 centre = DustSpawnTexelCentre(n, x, y);
      for (const DustClearPatch& patch : settings.clearPatches) {
        if ((centre - patch.centre).SqrLength() <= patch.radius * patch.radius) {
          texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(n) + static_cast<std::size_t>(x)] = 0.0f;
          break;
        }
      }
    }
  }
  return texels;
}

}  // namespace fc
