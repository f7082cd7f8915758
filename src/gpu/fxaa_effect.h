#pragma once
// Fast approximate anti-aliasing: edges found from the picture's luminance
// are blended across, with a sub-pixel blend for details smaller than a
// pixel. The program's pass 0 writes each pixel's luminance into alpha;
// pass 1 anti-aliases, reading luminance from alpha, or from green when
// "LUMINANCE_GREEN" is on.

#include "gpu/post_processing_effect.h"

namespace fc {

class FXAAEffect : public PostProcessingEffect {
 public:
  enum class LuminanceMode {
    Calculate = 0,  // computed by the luminance pass into a temporary texture
    Alpha = 1,      // the source's alpha already holds it
    Green = 2,      // the green channel stands for it
  };

  static constexpr int luminancePass = 0;
  static constexpr int fxaaPass = 1;

  LuminanceMode luminanceSource = LuminanceMode::Calculate;
  float contrastThreshold = 0.0312f;  // absolute contrast below which no edge is processed
  float relativeThreshold = 0.063f;   // contrast threshold relative to the local maximum luminance
  float subpixelBlending = 1.0f;
  bool lowQuality = false;     // fewer edge-search steps
  bool gammaBlending = false;  // blend the stored values as they are instead of in linear light

 protected:
  void RenderEffectToTarget(Graphics& graphics, const RenderTexture& source, const RenderTexture& destination) override;
};

}  // namespace fc
