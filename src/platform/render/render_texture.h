#pragma once
// Off-screen pictures that can be drawn into and then read as a texture
// (render textures), described by size, format, depth buffer and sampling,
// and the targets a full-screen pass writes to.

#include <cstdint>

namespace fc {

using TextureId = std::uint32_t;
using RenderTargetId = std::uint32_t;

enum class RenderTextureFormat { RGBA8 };
// How the picture is sampled between texels.
enum class TextureFilter { Bilinear, Point };

struct RenderTextureDescriptor {
  int width = 0;
  int height = 0;
  RenderTextureFormat format = RenderTextureFormat::RGBA8;
  int depthBufferBits = 24;  // 0 (no depth buffer) or 24
  TextureFilter filter = TextureFilter::Bilinear;

  bool operator==(const RenderTextureDescriptor&) const = default;
};

// Where a draw or a full-screen pass writes: a render target of the device
// (0: the screen, or its off-screen stand-in) and its size in pixels.
struct RenderTarget {
  RenderTargetId id = 0;
  int width = 0;
  int height = 0;
};

// A render target whose picture can be sampled. An id of 0 is "none" (the
// device could not make it).
struct RenderTexture {
  RenderTargetId id = 0;
  TextureId texture = 0;
  RenderTextureDescriptor descriptor;

  bool valid() const { return id != 0; }
  int width() const { return descriptor.width; }
  int height() const { return descriptor.height; }
  RenderTarget AsTarget() const { return {id, descriptor.width, descriptor.height}; }
};

// A size, a depth buffer and a filter a device can make.
inline bool DescriptorIsUsable(const RenderTextureDescriptor& d) {
  return d.width > 0 && d.height > 0 && (d.depthBufferBits == 0 || d.depthBufferBits == 24);
}

}  // namespace fc
