/*
 * Keeps a clamped value and mirrors it into the horizontal anchors of the fill, leaving the layout
 * to size the bar. ValueAt only computes a value; it takes effect when passed to setValue.
 */
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace fc {

void Slider::setValue(float value) {
  if (std::isnan(value)) {
    LogError("Slider \"" + gameObject().name() + "\": value NaN refused; it stays " + FormatFloat(value_));
    return;
  }
  value_ = Clamp(value, minValue, maxValue);
  UpdateFill();
}

float Slider::ValueAt(Vec2 screenPoint) const {
  const Rect rect = ScreenRectOf(gameObject());
  // Written as a negation so that a NaN width also returns here, before the division.
  if (!(rect.width > 0.0f)) return value_;
  // Both numbers are screen pixels: with the rect at x 100 and 200 wide, a pointer at 150 gives
  // 0.25.
  return Clamp01((screenPoint.x - rect.x) / rect.width);
}

// The fill may be wired after the value was set, so it is brought in line
// once the slider is complete.
void Slider::Awake() { UpdateFill(); }

void Slider::OnDisable() {
  if (auto* ui = scene().system<UiSystem>()) ui->ReleaseSlider(*this);
}

RectTransform* Slider::fill() const {
  // An explicit fillRect wins over the image's own rect.
  if (fillRect != nullptr) return fillRect;
  return fillImage != nullptr ? fillImage->gameObject().GetComponent<RectTransform>() : nullptr;
}

void Slider::UpdateFill() {
  RectTransform* rect = fill();
  if (rect == nullptr) return;
  rect->anchorMin.x = 0.0f;
  rect->anchorMax.x = value_;
}

}  // namespace fc
