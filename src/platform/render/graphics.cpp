/*
 * Turns blits into BlitPass records for the device, making a material's program on its first use
 * and reusing the id afterwards.
 */
#include "platform/render/graphics.h"

#include "platform/core/log.h"

namespace fc {

RenderTexture Graphics::GetTemporary(int width, int height, int depthBufferBits, RenderTextureFormat format) {
  return pool_.Get({.width = width, .height = height, .format = format, .depthBufferBits = depthBufferBits});
}

void Graphics::Blit(const RenderTexture& source, const RenderTarget& destination) {
  BlitPass pass;
  pass.source = source.texture;
  pass.target = destination;
  device_.Blit(pass);
}

ShaderId Graphics::ShaderFor(const Shader& shader) {
  if (auto found = shaders_.find(shader.get()); found != shaders_.end()) return found->second.second;
  const ShaderId id = device_.CreateShader(*shader);
  // The key is an address: were the source freed, a new one could land there and find the wrong
  // id. An id of 0 is kept too, so CreateShader isn't called again for it.
  shaders_.emplace(shader.get(), std::pair{shader, id});
  return id;
}

void Graphics::Blit(const RenderTexture& source, const RenderTarget& destination, const ShaderMaterial& material,
                    int pass) {
  if (!material.shader()) {
    if (!reportedNoProgram_) {
      reportedNoProgram_ = true;
      LogError("render: a material without a drawing program copies its source unchanged");
    }
    Blit(source, destination);
    return;
  }
  BlitPass blit;
  blit.shader = ShaderFor(material.shader());
  // Draws nothing here, unlike a material without a shader, which still copies.
  if (blit.shader == 0) return;
  blit.keywords = material.keywords();
  blit.floats = material.floats();
  blit.source = source.texture;
  blit.target = destination;
  if (pass != kAllPasses) {
    blit.pass = pass;
    device_.Blit(blit);
    return;
  }
  // Only the pass index changes, so pass 1 reads the original source, not pass 0's result;
  // chaining takes separate calls through a temporary.
  for (int i = 0; i < material.passCount(); ++i) {
    blit.pass = i;
    device_.Blit(blit);
  }
}

}  // namespace fc
