#include "platform/render/null_render_device.h"

#include <string>

#include "platform/core/log.h"

namespace fc {

MeshId NullRenderDevice::CreateMesh(const MeshData& mesh) {
  if (!MeshIsUsable(mesh)) {
    LogError("render: a mesh needs vertices and whole triangles of indices within them");
    return 0;
  }
  meshes_.push_back(mesh);
  return static_cast<MeshId>(meshes_.size());
}

bool NullRenderDevice::UpdateMesh(MeshId id, const MeshData& mesh) {
  if (id == 0 || id > meshes_.size()) {
    std::string line = "render: no mesh ";
    LogError(line.append(FormatInt(id)).append(" to update"));
    return false;
  }
  if (!MeshIsUsable(mesh)) {
    LogError("render: a mesh needs vertices and whole triangles of indices within them");
    return false;
  }
  meshes_[id - 1] = mesh;
  return true;
}

const MeshData* NullRenderDevice::mesh(MeshId id) const {
  if (id == 0 || id > meshes_.size()) return nullptr;
  return &meshes_[id - 1];
}

TextureId NullRenderDevice::CreateTexture(int width, int height, const std::vector<std::uint8_t>& rgba, bool) {
  if (!PixelsAreUsable(width, height, rgba)) {
    LogError("render: a texture needs a positive size and width x height x 4 bytes");
    return 0;
  }
  return static_cast<TextureId>(++textureCount_);
}

RenderTargetId NullRenderDevice::CreateRenderTarget(int width, int height) {
  if (width <= 0 || height <= 0) {
    LogError("render: a render target needs a positive size");
    return 0;
  }
  targets_.push_back({width, height, static_cast<TextureId>(++textureCount_)});
  return static_cast<RenderTargetId>(targets_.size());
}

TextureId NullRenderDevice::colorTexture(RenderTargetId target) const {
  if (target == 0 || target > targets_.size()) return 0;
  return targets_[target - 1].texture;
}

void NullRenderDevice::BeginFrame(const FrameView& view, RenderTargetId target) {
  current_ = RecordedFrame{};
  current_.view = view;
  current_.target = target;
  running_ = FrameStats{};
}

void NullRenderDevice::DrawMeshes(const MeshBatch& batch) {
  // As the GL device: a batch of a mesh it never made draws (and counts)
  // nothing.
  if (batch.instances.empty() || mesh(batch.mesh) == nullptr) return;
  current_.meshes.push_back(batch);
  running_.drawCalls += 1;
  running_.meshInstances += static_cast<int>(batch.instances.size());
}

void NullRenderDevice::DrawParticles(const ParticleBatch& batch) {
  if (batch.particles.empty()) return;
  current_.particles.push_back(batch);
  running_.drawCalls += 1;
  running_.particles += static_cast<int>(batch.particles.size());
}

void NullRenderDevice::DrawLines(const LineBatch& batch) {
  if (batch.triangles.size() < 3) return;
  current_.lines.push_back(batch);
  running_.drawCalls += 1;
}

void NullRenderDevice::DrawImmediate(const ImmediateBatch& batch) {
  if (batch.commands.empty()) return;
  current_.immediate.push_back(batch);
  running_.drawCalls += ImmediateDrawCalls(batch);
}

void NullRenderDevice::DrawUi(const UiBatch& batch) {
  if (batch.quads.empty()) return;
  current_.ui.push_back(batch);
  running_.drawCalls += UiDrawCalls(batch);
  running_.uiQuads += static_cast<int>(batch.quads.size());
}

void NullRenderDevice::EndFrame() {
  last_ = std::move(current_);
  current_ = RecordedFrame{};
  stats_ = running_;
}

PixelImage NullRenderDevice::ReadPixels(RenderTargetId target) {
  PixelImage image;
  if (target == 0) {
    image.width = last_.view.width;
    image.height = last_.view.height;
  } else if (target <= targets_.size()) {
    image.width = targets_[target - 1].width;
    image.height = targets_[target - 1].height;
  } else {
    return image;
  }
  const Rgba c = last_.view.background;
  const auto byte = [](float v) {
    return static_cast<std::uint8_t>(v <= 0.0f ? 0 : v >= 1.0f ? 255 : v * 255.0f + 0.5f);
  };
  image.rgba.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = byte(c.r);
    image.rgba[i + 1] = byte(c.g);
    image.rgba[i + 2] = byte(c.b);
    image.rgba[i + 3] = byte(c.a);
  }
  return image;
}

}  // namespace fc
