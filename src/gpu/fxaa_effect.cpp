/*
 * Copies the settings into the material on each draw, then anti-aliases the source in one pass, or
 * in two when luminance must first be computed into a temporary texture.
 */
#include "gpu/fxaa_effect.h"

namespace fc {

void FXAAEffect::RenderEffectToTarget(Graphics& graphics, const RenderTexture& source,
                                      const RenderTexture& destination) {
  material->SetFloat("_ContrastThreshold", contrastThreshold);
  material->SetFloat("_RelativeThreshold", relativeThreshold);
  material->SetFloat("_SubpixelBlending", subpixelBlending);
  material->SetKeyword("LOW_QUALITY", lowQuality);
  material->SetKeyword("GAMMA_BLENDING", gammaBlending);

  if (luminanceSource == LuminanceMode::Calculate) {
    // The luminance pass leaves its result in alpha, so the green keyword, perhaps still on from
    // an earlier draw, has to go off.
    material->DisableKeyword("LUMINANCE_GREEN");
    const RenderTexture luminance = graphics.GetTemporary(RenderTextureDescriptor{
        .width = source.width(), .height = source.height(), .format = source.descriptor.format, .depthBufferBits = 0});
    if (!luminance.valid()) {  // logged by the device: anti-alias what there is
      graphics.Blit(source, destination.AsTarget(), *material, fxaaPass);
      return;
    }
    graphics.Blit(source, luminance.AsTarget(), *material, luminancePass);
    graphics.Blit(luminance, destination.AsTarget(), *material, fxaaPass);
    // Given back only after the second Blit, which reads it.
    graphics.ReleaseTemporary(luminance);
    return;
  }
  // Alpha mode turns the keyword off, so the pass reads the source's own alpha.
  material->SetKeyword("LUMINANCE_GREEN", luminanceSource == LuminanceMode::Green);
  graphics.Blit(source, destination.AsTarget(), *material, fxaaPass);
}

}  // namespace fc
