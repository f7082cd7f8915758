#pragma once
// A text label on the canvas, set in its object's rect (the whole parent
// rect when the object has no RectTransform).

#include <string>
#include <utility>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/render/text_align.h"

namespace fc {

class TextLabel : public Component {
 public:
  static constexpr const char* kTypeName = "TextLabel";

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  Rgba color = Rgba::White();
  float fontSize = 32.0f;  // canvas units; ScreenScaleOf gives the pixels per unit
  TextAlign alignment = TextAlign::Center;
  // A rim of outlineColor around every glyph, outlineWidth canvas units
  // wide (0: none), so that light text reads over light and busy pictures.
  float outlineWidth = 0.0f;
  Rgba outlineColor{0.0f, 0.0f, 0.0f, 0.85f};

 private:
  std::string text_;
};

}  // namespace fc
