#pragma once
// Tints the picture towards red by `red`, then fades that towards its grey
// (luminance) by `greyScale`: with greyScale 1 the picture is fully grey
// whatever the red tint. The vacuum character writes both values to show
// hits and death.

#include "gpu/post_processing_effect.h"

namespace fc {

class ScreenCol : public PostProcessingEffect {
 public:
  float red = 0.0f;        // 0..1
  float greyScale = 0.0f;  // 0..1

 protected:
  void RenderEffectToTarget(Graphics& graphics, const RenderTexture& source, const RenderTexture& destination) override;
};

}  // namespace fc
