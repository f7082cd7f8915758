#pragma once
// What post-processing components draw with: temporary render textures
// from the pool and full-screen passes (blits) through materials. The
// scene renderer owns one per device and hands it to the components'
// OnRenderImage; draws go into the frame being rendered.
//
//   RenderTexture scratch = graphics.GetTemporary(source.descriptor);
//   graphics.Blit(source, scratch.AsTarget(), material, 0);  // pass 0
//   graphics.Blit(scratch, destination, material);          // every pass, in order
//   graphics.ReleaseTemporary(scratch);

#include <unordered_map>

#include "platform/render/render_device.h"
#include "platform/render/render_texture_pool.h"
#include "platform/render/shader_material.h"

namespace fc {

class Graphics {
 public:
  static constexpr int kAllPasses = -1;

  explicit Graphics(RenderDevice& device) : device_(device), pool_(device) {}

  RenderTexture GetTemporary(const RenderTextureDescriptor& descriptor) { return pool_.Get(descriptor); }
  RenderTexture GetTemporary(int width, int height, int depthBufferBits = 0,
                             RenderTextureFormat format = RenderTextureFormat::RGBA8);
  void ReleaseTemporary(const RenderTexture& texture) { pool_.Release(texture); }

  // A plain copy of source into destination.
  void Blit(const RenderTexture& source, const RenderTarget& destination);
  // source into destination through one pass of the material's program, or
  // through every pass in order (kAllPasses), each reading the source. A
  // material with no program copies plainly (reported once).
  void Blit(const RenderTexture& source, const RenderTarget& destination, const ShaderMaterial& material,
            int pass = kAllPasses);

  // Ends the frame's use of temporary textures (see RenderTexturePool).
  void EndFrame() { pool_.EndFrame(); }
  RenderTexturePool& pool() { return pool_; }
  RenderDevice& device() { return device_; }

 private:
  ShaderId ShaderFor(const Shader& shader);

  RenderDevice& device_;
  RenderTexturePool pool_;
  // Each program is made on the device once; the entry keeps its source alive.
  std::unordered_map<const ShaderSource*, std::pair<Shader, ShaderId>> shaders_;
  bool reportedNoProgram_ = false;
};

}  // namespace fc
