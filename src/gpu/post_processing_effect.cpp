#include "gpu/post_processing_effect.h"

#include "platform/core/log.h"

namespace fc {

RenderTexture PostProcessingEffect::Render(Graphics& graphics, const RenderTexture& source) {
  if (!material && shader) material = std::make_unique<ShaderMaterial>(shader);
  // A texture still held from a Render with no Release goes back first.
  Release(graphics);
  target_ = graphics.GetTemporary(source.descriptor);
  if (!target_.valid()) return source;  // the device could not make it (logged): the picture goes on as it is
  if (!material) {
    if (!reportedNoProgram_) {
      reportedNoProgram_ = true;
      LogError("effect: no drawing program; the picture passes through unchanged");
    }
    graphics.Blit(source, target_.AsTarget());
    return target_;
  }
  RenderEffectToTarget(graphics, source, target_);
  return target_;
}

void PostProcessingEffect::Release(Graphics& graphics) {
  if (!target_.valid()) return;
  graphics.ReleaseTemporary(target_);
  target_ = RenderTexture{};
}

}  // namespace fc
