/*
 * Walks a grid cell by cell and turns each kept cell into a point. Noise is added before the
 * spread multiplies, so a wider spread also enlarges the noise.
 */
#include "crew/box_formation.h"

namespace fc {

std::vector<Vec3> BoxFormation::EvaluatePoints() { return PointsOfGrid(_unitWidth, _unitDepth); }

std::vector<Vec3> BoxFormation::PointsOfGrid(int width, int depth) const {
  std::vector<Vec3> points;
  if (width <= 0 || depth <= 0) return points;
  points.reserve(static_cast<size_t>(width) * static_cast<size_t>(depth));
  const Vec3 middle{static_cast<float>(width) * 0.5f, 0.0f, static_cast<float>(depth) * 0.5f};
  for (int x = 0; x < width; ++x) {
    for (int z = 0; z < depth; ++z) {
      const bool onOutline = x == 0 || x == width - 1 || z == 0 || z == depth - 1;
      if (_hollow && !onOutline) continue;
      // With an offset of 0.5 and width 5, cell x 0 in row 1 gets x -2.0 instead of -2.5.
      const float shift = z % 2 == 1 ? _nthOffset : 0.0f;
      const Vec3 p{static_cast<float>(x) + shift - middle.x, 0.0f, static_cast<float>(z) - middle.z};
      points.push_back((p + GetNoise(p)) * Spread);
    }
  }
  return points;
}

}  // namespace fc
