#pragma once
// Temporary render textures, asked for by description and given back
// within the frame. A texture given back is handed out again to the next
// request with the same description instead of a new one being made, so a
// steady frame makes none. At the end of each frame (EndFrame) every
// texture still out is reported once and taken back, so none lives into
// the next frame (the first time this happens is reported), and textures nobody asked for over kIdleFrames frames
// are freed (the sizes of a window before it was resized).

#include <vector>

#include "platform/render/render_device.h"
#include "platform/render/render_texture.h"

namespace fc {

class RenderTexturePool {
 public:
  static constexpr int kIdleFrames = 60;

  explicit RenderTexturePool(RenderDevice& device) : device_(device) {}
  ~RenderTexturePool();  // frees every texture it made; the device must still live
  RenderTexturePool(const RenderTexturePool&) = delete;
  RenderTexturePool& operator=(const RenderTexturePool&) = delete;

  // A free texture of this description, made if none is free. Invalid
  // (id 0, logged by the device) when the device cannot make it.
  RenderTexture Get(const RenderTextureDescriptor& descriptor);
  // Gives a texture back for reuse. One that is not out (given back twice,
  // or never handed out) is reported and ignored.
  void Release(const RenderTexture& texture);
  void EndFrame();

  int size() const { return static_cast<int>(entries_.size()); }  // textures held, out or free
  int inUse() const;
  int created() const { return created_; }  // made over the pool's life

 private:
  struct Entry {
    RenderTexture texture;
    bool inUse = false;
    long long lastUsedFrame = 0;
  };
  RenderDevice& device_;
  std::vector<Entry> entries_;
  long long frame_ = 0;
  int created_ = 0;
  bool reportedKept_ = false;
};

}  // namespace fc
