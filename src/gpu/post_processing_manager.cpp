/*
 * Threads one picture through the effects' Render calls, then copies the result to the
 * destination.
 */
#include "gpu/post_processing_manager.h"

namespace fc {

void PostProcessingManager::OnRenderImage(Graphics& graphics, const RenderTexture& source,
                                          const RenderTarget& destination) {
  RenderTexture picture = source;
  for (PostProcessingEffect* effect : effects) {
    if (effect != nullptr) picture = effect->Render(graphics, picture);
  }
  graphics.Blit(picture, destination);
  // Comes after the final Blit, because picture may still refer to an effect's temporary texture.
  for (PostProcessingEffect* effect : effects) {
    if (effect != nullptr) effect->Release(graphics);
  }
}

}  // namespace fc
