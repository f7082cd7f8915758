/*
 * Derives a formation point's noise offset from its x and z alone.
 */
#include "crew/formation_base.h"

#include "platform/core/perlin.h"

namespace fc {

Vec3 FormationBase::GetNoise(Vec3 pos) const {
  const float n = PerlinNoise(_noise * pos.x, _noise * pos.z);
  return {n, 0.0f, n};
}

}  // namespace fc
