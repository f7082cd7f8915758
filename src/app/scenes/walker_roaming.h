#pragma once
// Keeps a walker (Enemy) going: whenever its agent has no path it sends it
// to a random navigable point within `range` of `home`, and every frame it
// draws a debug circle round the walker's destination.

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/vec.h"

namespace fc {

class Enemy;

struct WalkerRoamingSettings {
  Vec3 home;                  // the middle of the walkers' row, and of the ball they roam
  float range = 1.0f;         // radius of the ball their next points are drawn in
  float circleRadius = 1.0f;  // the debug circle round each destination
  Rgba circleColor = Rgba::White();
};

class WalkerRoaming : public Component, public WalkerRoamingSettings {
 public:
  static constexpr const char* kTypeName = "WalkerRoaming";

  WalkerRoaming() = default;
  explicit WalkerRoaming(const WalkerRoamingSettings& settings) : WalkerRoamingSettings(settings) {}

  Enemy* walker = nullptr;

  // Destinations handed out so far.
  int trips() const { return trips_; }

  void Update() override;

 private:
  int trips_ = 0;
};

}  // namespace fc
