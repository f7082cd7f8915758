/*
 * Passes the red and greyscale strengths to the material on every draw, then blits source to
 * destination through it.
 */
#include "gpu/screen_col.h"

namespace fc {

void ScreenCol::RenderEffectToTarget(Graphics& graphics, const RenderTexture& source,
                                     const RenderTexture& destination) {
  material->SetFloat("redStrength", red);
  material->SetFloat("greyscale", greyScale);
  graphics.Blit(source, destination.AsTarget(), *material);
}

}  // namespace fc
