#include "crew/box_formation.h"

namespace fc {

std::vector<Vec3> BoxFormation::EvaluatePoints() {
  std::vector<Vec3> points;
  if (_unitWidth <= 0 || _unitDepth <= 0) return points;
  points.reserve(static_cast<size_t>(_unitWidth) * static_cast<size_t>(_unitDepth));
  const Vec3 middle{static_cast<float>(_unitWidth) * 0.5f, 0.0f, static_cast<float>(_unitDepth) * 0.5f};
  for (int x = 0; x < _unitWidth; ++x) {
    for (int z = 0; z < _unitDepth; ++z) {
      const bool onOutline = x == 0 || x == _unitWidth - 1 || z == 0 || z == _unitDepth - 1;
      if (_hollow && !onOutline) continue;
      const float shift = z % 2 == 1 ? _nthOffset : 0.0f;
      const Vec3 p{static_cast<float>(x) + shift - middle.x, 0.0f, static_cast<float>(z) - middle.z};
      points.push_back((p + GetNoise(p)) * Spread);
    }
  }
  return points;
}

}  // namespace fc
