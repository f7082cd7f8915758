#pragma once
// A formation: a component that lays a group of units out on the floor and
// hands the layout over as offsets from its own object.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/vec.h"

namespace fc {

struct FormationSettings {
  float _noise = 0.0f;  // frequency of the noise added to every point
  float Spread = 1.0f;  // scale applied to every finished point
};

class FormationBase : public Component, public FormationSettings {
 public:
  FormationBase() = default;
  explicit FormationBase(const FormationSettings& settings) : FormationSettings(settings) {}

  // The layout's points, unrotated, y = 0 before scaling. Every caller takes
  // the whole layout at once, so it is handed over as one list.
  virtual std::vector<Vec3> EvaluatePoints() = 0;

  // (n, 0, n) with n the 2-D noise (0..1) at (_noise * x, _noise * z).
  Vec3 GetNoise(Vec3 pos) const;
};

}  // namespace fc
