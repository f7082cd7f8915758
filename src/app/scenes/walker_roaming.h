#pragma once
// Keeps a walker (Enemy) going: whenever its agent has no path it sends it
// to a random navigable point within `range` of `home`, and every frame it
// draws a debug circle round the walker's destination.

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/vec.h"

namespace fc {

class Enemy;

class WalkerRoaming : public Component {
 public:
  static constexpr const char* kTypeName = "WalkerRoaming";

  Enemy* walker = nullptr;
  Vec3 home;
  float range = 1.0f;
  float circleRadius = 1.0f;
  Rgba circleColor = Rgba::White();

  // Destinations handed out so far.
  int trips() const { return trips_; }

  void Update() override;

 private:
  int trips_ = 0;
};

}  // namespace fc
