#pragma once
// A picture or a plain coloured rectangle filling its object's rect.

#include <string>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace fc {

class Image : public Component {
 public:
  static constexpr const char* kTypeName = "Image";

  // Tints the picture; its alpha is the image's opacity (a fade tweens it).
  Rgba color = Rgba::White();
  // Name of the picture to show; empty shows a plain rectangle of `color`.
  std::string sprite;
  // Whether a press on the image counts as a press on the UI
  // (UiSystem::pointerOverUi). It does not stop buttons below it from being
  // clicked. An image counts whatever its opacity, so a transparent overlay
  // that should let presses through to the game clears this.
  bool raycastTarget = true;
};

}  // namespace fc
