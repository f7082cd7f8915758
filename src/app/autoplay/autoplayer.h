#pragma once
// Plays the fire-fighting game as a person would, through the same input a
// person gives: it touches the title and the screens that wait for a touch,
// drags the joystick towards trapped civilians (waiting outside a burning
// ring until it is out) and away from fire groups that come too close, and
// presses one of the upgrade panel's buttons when the panel is shown. It
// looks only at what is on screen; its choices vary with its seed.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/core/scene_system.h"
#include "platform/core/vec.h"

namespace fc {

struct FirefightingScene;

class Autoplayer : public SceneSystem {
 public:
  Autoplayer(const FirefightingScene& objects, std::uint32_t seed);

  void BeginFrame(Scene& scene) override;

  // The powers chosen, in order.
  const std::vector<std::string>& upgradesChosen() const { return upgradesChosen_; }

 private:
  enum class Hand { Up, Touching, Dragging };

  bool Touch(Scene& scene);  // a short tap at the screen's centre
  bool PressPower(Scene& scene);
  void Steer(Scene& scene);
  void Release(Scene& scene);

  const FirefightingScene& objects_;
  Random random_;
  Hand hand_ = Hand::Up;
  int holdFrames_ = 0;
  int waitFrames_ = 0;
  Vec2 dragCentre_;
  Vec2 wander_;
  int wanderFrames_ = 0;
  std::vector<std::string> upgradesChosen_;
};

}  // namespace fc
