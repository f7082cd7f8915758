#pragma once
// The title screen shown until the first touch.

#include "platform/core/component.h"

namespace fc {

class TextLabel;

class HomeScreen : public Component {
 public:
  static constexpr const char* kTypeName = "HomeScreen";

  TextLabel* levelText = nullptr;  // "Stage <level>"
};

}  // namespace fc
