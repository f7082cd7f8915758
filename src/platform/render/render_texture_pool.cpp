/*
 * Serves requests by a linear search through one list of entries, each marked out or free. Get and
 * Release only flip that mark or add an entry; device textures are destroyed in EndFrame and the
 * destructor. EndFrame also advances the frame counter that idle ages are measured by.
 */
#include "platform/render/render_texture_pool.h"

#include <algorithm>

#include "platform/core/log.h"

namespace fc {

RenderTexturePool::~RenderTexturePool() {
  for (const Entry& entry : entries_) device_.DestroyRenderTarget(entry.texture.id);
}

RenderTexture RenderTexturePool::Get(const RenderTextureDescriptor& descriptor) {
  for (Entry& entry : entries_) {
    if (!entry.inUse && entry.texture.descriptor == descriptor) {
      entry.inUse = true;
      entry.lastUsedFrame = frame_;
      return entry.texture;
    }
  }
  const RenderTargetId id = device_.CreateRenderTarget(descriptor);
  // A failure adds no entry, so the next such request asks the device again.
  if (id == 0) return RenderTexture{};
  ++created_;
  const RenderTexture texture{id, device_.colorTexture(id), descriptor};
  entries_.push_back({texture, true, frame_});
  return texture;
}

void RenderTexturePool::Release(const RenderTexture& texture) {
  if (!texture.valid()) return;
  for (Entry& entry : entries_) {
    if (entry.texture.id == texture.id && entry.inUse) {
      entry.inUse = false;
      return;
    }
  }
  LogError("render: temporary render texture " + FormatInt(texture.id) + " was given back but is not out");
}

void RenderTexturePool::EndFrame() {
  int kept = 0;
  for (Entry& entry : entries_) {
    if (entry.inUse) {
      entry.inUse = false;
      ++kept;
    }
  }
  if (kept > 0 && !reportedKept_) {
    reportedKept_ = true;
    LogError("render: " + FormatInt(kept) + " temporary render texture(s) were not given back this frame; taken back");
  }
  ++frame_;
  const auto idle = [this](const Entry& entry) {
    // Age counts from the last Get, not from Release: a texture last handed out in frame 10 stays
    // at frame_ 70 and goes at 71.
    if (frame_ - entry.lastUsedFrame <= kIdleFrames) return false;
    device_.DestroyRenderTarget(entry.texture.id);
    return true;
  };
  // remove_if tests each entry exactly once, so the predicate can destroy as it goes.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), idle), entries_.end());
}

int RenderTexturePool::inUse() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.inUse; }));
}

}  // namespace fc
