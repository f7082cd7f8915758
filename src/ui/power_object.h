#pragma once
// A power the upgrade panel offers, and one button of the panel.

#include <functional>
#include <string>
#include <vector>

namespace fc {

class Button;
class Image;
class TextLabel;

struct PowerObject {
  std::string powerName;  // shown on the button and passed to the handlers
  std::string image;      // picture shown on the button
  std::vector<std::function<void(const std::string&)>> OnPowerCalled;
};

struct ButtonObject {
  Button* resumeBtn = nullptr;
  Image* resumeImage = nullptr;
  TextLabel* resumeText = nullptr;
};

}  // namespace fc
