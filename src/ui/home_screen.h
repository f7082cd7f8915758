#pragma once
// The title screen: the stage number and a pulsing start prompt. The first
// touch flies the camera to the game pose, and play starts when it lands.

#include "platform/core/component.h"
#include "platform/tween/tween.h"

namespace fc {

class SmoothFollow;
class TextLabel;

class HomeScreen : public Component {
 public:
  static constexpr const char* kTypeName = "HomeScreen";

  TextLabel* startText = nullptr;  // the start prompt
  TextLabel* levelText = nullptr;  // "Stage <level>"
  SmoothFollow* smoothFollow = nullptr;
  bool homeScreenOn = false;  // waiting for the first touch

  void OnEnable() override;
  void Update() override;
  // Starts play at once, the camera taking its game pose without the
  // flight (for runs that skip the title view).
  void StartPlayNow();

 private:
  void CallBack();
  Sequence pulse_;
};

}  // namespace fc
