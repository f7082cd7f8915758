#pragma once
// A grid formation: _unitWidth columns along x by _unitDepth rows along z,
// optionally only its outline, with every odd row shifted along x. Callers
// set the two sizes and then take the points.

#include "crew/formation_base.h"

namespace fc {

struct BoxGridSettings {
  int _unitWidth = 5;
  int _unitDepth = 5;
  bool _hollow = false;
  float _nthOffset = 0.0f;
};

// Everything a box formation is built from.
struct BoxFormationSettings : FormationSettings, BoxGridSettings {};

class BoxFormation : public FormationBase, public BoxGridSettings {
 public:
  static constexpr const char* kTypeName = "BoxFormation";

  BoxFormation() = default;
  explicit BoxFormation(const BoxFormationSettings& settings) : FormationBase(settings), BoxGridSettings(settings) {}

  // Column by column (x outer, z inner): for each kept cell the point
  // (x + shift - w/2, 0, z - d/2) plus its noise, times Spread. The grid
  // spans -w/2 .. w/2 - 1 along x, so it is not centred on the object.
  std::vector<Vec3> EvaluatePoints() override;
  // The same points for a grid of the given size, leaving the formation's
  // own sizes as they are.
  std::vector<Vec3> PointsOfGrid(int width, int depth) const;
};

}  // namespace fc
