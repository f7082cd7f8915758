#pragma once
// A horizontal bar filled from the left by a value in 0..1. The fill is the
// rect `fillRect` (or, when that is not set, the RectTransform of
// `fillImage`'s object): setting the value stretches its horizontal anchors
// over 0..value of its parent, so give the fill a sizeDelta.x of 0 to fill
// exactly that part.
//
// Display only by default. An interactable slider follows the pointer while
// a press that began on it is held: the value is the pointer's position
// across the slider's own rect.

#include "platform/core/component.h"
#include "platform/core/vec.h"

namespace fc {

class Image;
class RectTransform;

class Slider : public Component {
 public:
  static constexpr const char* kTypeName = "Slider";
  static constexpr float minValue = 0.0f;
  static constexpr float maxValue = 1.0f;

  RectTransform* fillRect = nullptr;
  Image* fillImage = nullptr;
  bool interactable = false;

  float value() const { return value_; }
  // Clamps to 0..1 and updates the fill. NaN is refused with a logged error
  // and leaves the value as it was.
  void setValue(float value);

  // The value the pointer at screenPoint stands for: its position across the
  // slider's rect, clamped to 0..1 (the current value for a rect with no
  // width).
  float ValueAt(Vec2 screenPoint) const;

  void Awake() override;
  void OnDisable() override;

 private:
  RectTransform* fill() const;
  void UpdateFill();

  float value_ = 0.0f;
};

}  // namespace fc
