/*
 * Draws an effect through a lazily made material into a pooled texture, and keeps a list of those
 * textures so that Release can return them all.
 */
#include "gpu/post_processing_effect.h"

#include "platform/core/log.h"

namespace fc {

RenderTexture PostProcessingEffect::Render(Graphics& graphics, const RenderTexture& source) {
  if (!material && shader) material = std::make_unique<ShaderMaterial>(shader);
  const RenderTexture target = graphics.GetTemporary(source.descriptor);
  // The source is not added to targets_, so Release does not give back a texture this effect never
  // took.
  if (!target.valid()) return source;  // the device could not make it (logged): the picture goes on as it is
  // Recorded before the program check, so the pass-through copy is released as well.
  targets_.push_back(target);
  if (!material) {
    if (!reportedNoProgram_) {
      reportedNoProgram_ = true;
      LogError("effect: no drawing program; the picture passes through unchanged");
    }
    graphics.Blit(source, target.AsTarget());
    return target;
  }
  RenderEffectToTarget(graphics, source, target);
  return target;
}

void PostProcessingEffect::Release(Graphics& graphics) {
  for (const RenderTexture& target : targets_) graphics.ReleaseTemporary(target);
  targets_.clear();
}

}  // namespace fc
