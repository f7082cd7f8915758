#pragma once
// A full-screen effect: a shared data object (loaded from the effect
// assets, owned by the EffectRegistry) that draws its input picture through
// its own material into a temporary texture. Its field values outlive any
// scene that uses it.
//
//   RenderTexture out = effect.Render(graphics, source);  // valid until Release
//   ...
//   effect.Release(graphics);

#include <memory>
#include <string>
#include <vector>

#include "platform/render/graphics.h"
#include "platform/render/render_texture.h"
#include "platform/render/shader_material.h"
#include "platform/render/shader_source.h"

namespace fc {

class PostProcessingEffect {
 public:
  PostProcessingEffect() = default;
  PostProcessingEffect(const PostProcessingEffect&) = delete;
  PostProcessingEffect& operator=(const PostProcessingEffect&) = delete;
  virtual ~PostProcessingEffect() = default;

  // The effect's full-screen program.
  Shader shader;

  // Makes the material from `shader` the first time, takes a temporary
  // texture with the source's description and draws the effect into it.
  // With no program the picture passes through unchanged (reported once).
  virtual RenderTexture Render(Graphics& graphics, const RenderTexture& source);
  // Gives the outputs of the Renders since the last Release back to the
  // pool (more than one when the effect stands twice in a chain).
  virtual void Release(Graphics& graphics);

 protected:
  virtual void RenderEffectToTarget(Graphics& graphics, const RenderTexture& source,
                                    const RenderTexture& destination) = 0;

  // Made from `shader` on first use and kept.
  std::unique_ptr<ShaderMaterial> material;

 private:
  std::vector<RenderTexture> targets_;
  bool reportedNoProgram_ = false;
};

}  // namespace fc
