#pragma once
// The HUD's speaker button: a click switches sound off or on, shows the
// speaker with or without its waves, and keeps the choice in the settings
// store ("SoundOn": 1 on, 0 off), so the next launch starts the same way.

#include "platform/core/component.h"

namespace fc {

class Button;
class Image;

class SoundToggle : public Component {
 public:
  static constexpr const char* kTypeName = "SoundToggle";
  // The two pictures of the button.
  static constexpr const char* kSpriteOn = "sound_on";
  static constexpr const char* kSpriteOff = "sound_off";

  Button* button = nullptr;
  Image* icon = nullptr;

  void Start() override;
  // Keeps the picture right whoever changed the mute (--mute, a test).
  void LateUpdate() override;

  // What a click does.
  void Toggle();

 private:
  void ShowState();
};

}  // namespace fc
