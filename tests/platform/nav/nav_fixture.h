#pragma once
// A scene with a navigation system over a 40 m × 40 m floor, and helpers to
// place agents and run frames: NavScene s; auto& a = s.SpawnAgent({0, 0, 0});

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_system.h"

namespace fc::testing {

inline constexpr float kFrame = 1.0f / 60.0f;
// The floor sits off the origin and above 0, so a mix-up of floor and world
// coordinates shows.
inline constexpr Vec3 kFloorCenter{3.0f, 1.5f, -2.0f};
inline constexpr float kFloorSize = 40.0f;

inline NavMeshSettings SmallFloor() {
  NavMeshSettings settings;
  settings.center = kFloorCenter;
  settings.size = {kFloorSize, kFloorSize};
  return settings;
}

// A point on the floor, relative to its centre.
inline Vec3 OnFloor(float dx, float dz) { return {kFloorCenter.x + dx, kFloorCenter.y, kFloorCenter.z + dz}; }

inline float Horizontal(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

class NavScene {
 public:
  explicit NavScene(bool build = true) : nav(scene.AddSystem<NavMeshSystem>()) {
    if (build) {
      EXPECT_TRUE(nav.Build(SmallFloor()));
    }
  }

  NavMeshAgent& SpawnAgent(Vec3 position, const std::string& name = "agent") {
    GameObject& object = scene.CreateObject(name);
    object.transform().setPosition(position);
    return object.AddComponent<NavMeshAgent>();
  }

  void Run(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) scene.Step(kFrame);
  }

  // Steps frames until done() holds or the time runs out; true if it held.
  bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
    const int frames = static_cast<int>(std::lround(maxSeconds / kFrame));
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      scene.Step(kFrame);
    }
    return done();
  }

  Scene scene;
  NavMeshSystem& nav;
};

}  // namespace fc::testing
