#pragma once
// Puts the scene's listener where its object is, every frame after the
// object has moved (the camera's follow runs in LateUpdate too, so the
// listener is at most one frame behind it).

#include "platform/core/component.h"

namespace fc {

class AudioListener : public Component {
 public:
  static constexpr const char* kTypeName = "AudioListener";

  void Start() override;
  void LateUpdate() override;
};

}  // namespace fc
