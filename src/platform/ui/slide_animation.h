#pragma once
// Moves a panel as its Animator plays: for each listed animator state, the
// RectTransform's anchoredPosition runs from `from` to `to` over the state's
// clip (by the clip's phase, through the ease), and rests at `to` once a
// clip that does not loop has ended. In states that are not listed the
// position is left alone. The panel follows the animator's clock, so an
// animator with updateUnscaled keeps sliding while the game is paused.
//
// The Animator and the RectTransform are those on the same object. The
// position is placed by the UiSystem at the end of each frame, after every
// animator has advanced, whatever the order of the components.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/vec.h"
#include "platform/tween/ease.h"

namespace fc {

class UiSystem;

class SlideAnimation : public Component {
 public:
  static constexpr const char* kTypeName = "SlideAnimation";

  struct Slide {
    std::string state;
    Vec2 from;
    Vec2 to;
    Ease ease = Ease::OutQuad;
  };
  std::vector<Slide> slides;

  void OnEnable() override;
  void OnDisable() override;

  // Places the rect for the animator's current state and clip position.
  void Apply();

 private:
  UiSystem* system_ = nullptr;
  bool reportedMissingParts_ = false;
};

}  // namespace fc
