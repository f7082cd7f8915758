#pragma once
// The camera's chain of full-screen effects: each present effect draws the
// previous one's output, the last output is copied to the frame's target,
// and then every effect gives its texture back. Empty entries are skipped;
// with none the rendered picture is copied unchanged.

#include <vector>

#include "gpu/post_processing_effect.h"
#include "platform/core/component.h"

namespace fc {

class PostProcessingManager : public Component {
 public:
  static constexpr const char* kTypeName = "PostProcessingManager";

  // Shared effects (owned by the EffectRegistry, which outlives scenes),
  // applied in order; nullptr entries are skipped.
  std::vector<PostProcessingEffect*> effects;

  bool PostProcessesImage() const override { return true; }
  void OnRenderImage(Graphics& graphics, const RenderTexture& source, const RenderTarget& destination) override;
};

}  // namespace fc
