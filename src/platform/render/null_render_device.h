#pragma once
// A render device that draws nothing and records every batch of the frame,
// for logic tests and for runs with no GPU. Draw calls are counted as the
// GL back-end counts them.

#include <vector>

#include "platform/render/render_device.h"

namespace fc {

class NullRenderDevice : public RenderDevice {
 public:
  struct RecordedFrame {
    FrameView view;
    RenderTargetId target = 0;
    std::vector<MeshBatch> meshes;
    std::vector<ParticleBatch> particles;
    std::vector<LineBatch> lines;
    std::vector<ImmediateBatch> immediate;
    std::vector<UiBatch> ui;
  };

  MeshId CreateMesh(const MeshData& mesh) override;
  bool UpdateMesh(MeshId id, const MeshData& mesh) override;
  TextureId CreateTexture(int width, int height, const std::vector<std::uint8_t>& rgba, bool smooth) override;
  TextureId CreateTiledTexture(int width, int height, const std::vector<std::uint8_t>& rgba) override {
    return CreateTexture(width, height, rgba, true);
  }
  RenderTargetId CreateRenderTarget(int width, int height) override;
  TextureId colorTexture(RenderTargetId target) const override;

  void BeginFrame(const FrameView& view, RenderTargetId target) override;
  void DrawMeshes(const MeshBatch& batch) override;
  void DrawParticles(const ParticleBatch& batch) override;
  void DrawLines(const LineBatch& batch) override;
  void DrawImmediate(const ImmediateBatch& batch) override;
  void DrawUi(const UiBatch& batch) override;
  void EndFrame() override;
  const FrameStats& stats() const override { return stats_; }

  // A picture of the target's size filled with the frame's background.
  PixelImage ReadPixels(RenderTargetId target) override;
  std::string name() const override { return "null"; }

  // The last frame completed by EndFrame.
  const RecordedFrame& lastFrame() const { return last_; }
  int meshCount() const { return static_cast<int>(meshes_.size()); }
  const MeshData* mesh(MeshId id) const;

 private:
  struct Target {
    int width = 0;
    int height = 0;
    TextureId texture = 0;
  };
  std::vector<MeshData> meshes_;
  int textureCount_ = 0;
  std::vector<Target> targets_;
  RecordedFrame current_;
  RecordedFrame last_;
  FrameStats running_;
  FrameStats stats_;
};

}  // namespace fc
