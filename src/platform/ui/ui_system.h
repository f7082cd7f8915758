#pragma once
// The UI's engine system: holds the screen size the canvases scale to,
// turns pointer presses into button clicks and slider drags, and places the
// sliding panels after the frame's animation.
//
// Add it after Input (scene.AddSystem<UiSystem>()). In BeginFrame, once
// Input holds the frame's pointer state:
//   - a press (pointerPressedThisFrame) goes to the top-most interactable
//     Button or Slider under the pointer (see ui_raycast.h). A button
//     clicks when the pointer is released over it, in the frame of the
//     release, if the press began on it: a press that lands on no button,
//     or on a button that was not there or not interactable at that
//     moment, clicks nothing, whatever lies under the pointer when it is
//     let go. A button that leaves the active hierarchy, is disabled or
//     made non-interactable between the press and the release, or that is
//     no longer the top-most button under the release point, is not
//     clicked. Exactly one click per press and release at most. A slider
//     takes the value under the pointer and follows it until the pointer is
//     released (or the slider is disabled or made non-interactable);
//   - pointerOverUi() records whether this frame's press landed on the UI,
//     so game touch handling can ignore such presses (RaycastUi in
//     ui_raycast.h answers the same for any point).
// In EndFrame, after LateUpdate (where animators advance), every active
// SlideAnimation places its rect.

#include <vector>

#include "platform/core/scene_system.h"
#include "platform/core/vec.h"

namespace fc {

class Button;
class Slider;
class SlideAnimation;

inline constexpr Vec2 kDefaultScreenSize{1080.0f, 1920.0f};

class UiSystem : public SceneSystem {
 public:
  // The window sets the real size in pixels. A size that is not positive
  // and finite is refused with a logged error.
  void SetScreenSize(Vec2 pixels);
  Vec2 screenSize() const { return screenSize_; }

  // This frame's press landed on a Button, Slider or raycast-target Image.
  // False in frames with no press.
  bool pointerOverUi() const { return pointerOverUi_; }

  void BeginFrame(Scene& scene) override;
  void EndFrame(Scene& scene) override;

  // Called by the widgets themselves.
  void ReleaseSlider(const Slider& slider);
  void ReleaseButton(const Button& button);
  void Register(SlideAnimation& slide);
  void Unregister(SlideAnimation& slide);

 private:
  Vec2 screenSize_ = kDefaultScreenSize;
  bool pointerOverUi_ = false;
  Slider* dragged_ = nullptr;  // cleared when the slider is disabled, so never dangles
  Button* pressed_ = nullptr;  // the button the held press began on; cleared the same way
  std::vector<SlideAnimation*> slides_;
};

}  // namespace fc
