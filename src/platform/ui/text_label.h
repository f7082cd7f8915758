#pragma once
// A text label on the canvas.

#include <string>
#include <utility>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace fc {

class TextLabel : public Component {
 public:
  static constexpr const char* kTypeName = "TextLabel";

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  Rgba color = Rgba::White();
  float fontSize = 32.0f;

 private:
  std::string text_;
};

}  // namespace fc
