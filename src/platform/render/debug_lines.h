#pragma once
// Debug line segments, drawn by the scene renderer as thin ribbons on top
// of the meshes (a visual aid, not part of the game's picture). The program
// adds it with scene.AddSystem<DebugLines>(); components reach it with
// scene().system<DebugLines>().
//
// A line lasts `seconds` of scene time from when it is drawn; a line of 0
// seconds is shown by the renders up to the start of the next frame (also
// at time scale 0), so a component that draws it every frame keeps one
// copy on screen.

#include <vector>

#include "platform/core/color.h"
#include "platform/core/scene_system.h"
#include "platform/core/vec.h"

namespace fc {

class DebugLines : public SceneSystem {
 public:
  struct Line {
    Vec3 start;
    Vec3 end;
    Rgba color;
    double expires = 0.0;  // scene time after which it goes
    bool oneFrame = true;  // drawn for 0 seconds
  };

  // World width of the drawn ribbons.
  static constexpr float kWidth = 0.08f;

  void DrawLine(Vec3 start, Vec3 end, Rgba color, float seconds = 0.0f);
  const std::vector<Line>& lines() const { return lines_; }

  // Lets the lines whose time is over go.
  void BeginFrame(Scene& scene) override;

 private:
  std::vector<Line> lines_;
  double now_ = 0.0;
};

}  // namespace fc
