#pragma once
// A render device that draws nothing and records every batch of the frame,
// for logic tests and for runs with no GPU. Draw calls and the particles'
// covered pixels are counted as the GL back-end counts them, with the same
// sprite outlines. Full-screen passes are recorded with the
// program's name, and program variants are "compiled" (counted) once per
// program, pass and set of declared keywords that are on, as on the GPU.
// Its compute device runs the kernels' C++ twins; indirect draws are
// recorded with the batch as it was asked for, and skipped (reported once)
// where their arguments, which the CPU holds, ask for more instances than
// the instances buffer has or reach past the mesh.

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/cpu/cpu_compute_device.h"
#include "platform/render/render_device.h"
#include "platform/render/sprite_outline.h"

namespace fc {

class NullRenderDevice : public RenderDevice {
 public:
  NullRenderDevice();
  // One full-screen pass as it was asked for, with its program's name
  // ("copy" for the plain copy).
  struct RecordedBlit {
    BlitPass pass;
    std::string program;
  };
  struct RecordedFrame {
    FrameView view;
    RenderTargetId target = 0;
    RenderTargetId finalTarget = 0;  // the target after the last RetargetFrame
    std::vector<RecordedBlit> blits;
    std::vector<MeshBatch> meshes;
    std::vector<IndirectMeshBatch> indirectMeshes;
    std::vector<ParticleBatch> particles;
    std::vector<LineBatch> lines;
    std::vector<ImmediateBatch> immediate;
    std::vector<UiBatch> ui;
  };

  MeshId CreateMesh(const MeshData& mesh) override;
  bool UpdateMesh(MeshId id, const MeshData& mesh) override;
  TextureId CreateTexture(int width, int height, const std::vector<std::uint8_t>& rgba, bool smooth) override;
  TextureId CreateTiledTexture(int width, int height, const std::vector<std::uint8_t>& rgba) override;
  RenderTargetId CreateRenderTarget(int width, int height) override;
  RenderTargetId CreateRenderTarget(const RenderTextureDescriptor& descriptor) override;
  void DestroyRenderTarget(RenderTargetId target) override;
  TextureId colorTexture(RenderTargetId target) const override;
  ShaderId CreateShader(const ShaderSource& source) override;
  int shaderVariantsBuilt() const override { return static_cast<int>(variants_.size()); }

  void BeginFrame(const FrameView& view, RenderTargetId target) override;
  void DrawMeshes(const MeshBatch& batch) override;
  void DrawMeshesIndirect(const IndirectMeshBatch& batch) override;
  void DrawParticles(const ParticleBatch& batch) override;
  void DrawLines(const LineBatch& batch) override;
  void DrawImmediate(const ImmediateBatch& batch) override;
  void Blit(const BlitPass& pass) override;
  void RetargetFrame(RenderTargetId target) override;
  void DrawUi(const UiBatch& batch) override;
  void EndFrame() override;
  const FrameStats& stats() const override { return stats_; }

  // A picture of the target's size filled with the frame's background.
  PixelImage ReadPixels(RenderTargetId target) override;
  std::string name() const override { return "null"; }
  CpuComputeDevice& compute() override { return compute_; }

  // The last frame completed by EndFrame.
  const RecordedFrame& lastFrame() const { return last_; }
  // Meshes created, and the successful UpdateMesh calls since the device was made.
  int meshCount() const { return static_cast<int>(meshes_.size()); }
  int meshUpdates() const { return meshUpdates_; }
  // Render targets made and not destroyed.
  int liveRenderTargets() const;
  int renderTargetsCreated() const { return static_cast<int>(targets_.size()); }
  const MeshData* mesh(MeshId id) const;

 private:
  struct Target {
    int width = 0;
    int height = 0;
    TextureId texture = 0;
    bool live = true;
  };
  const Target* FindTarget(RenderTargetId id) const;
  const SpriteOutline& OutlineFor(TextureId id) const;

  CpuComputeDevice compute_;
  std::vector<MeshData> meshes_;
  std::set<std::string> reportedIndirect_;
  int meshUpdates_ = 0;
  std::vector<ShaderSource> shaders_;
  std::set<std::tuple<ShaderId, int, std::uint32_t>> variants_;
  std::set<std::tuple<ShaderId, int, std::uint32_t>> reportedBlits_;
  int textureCount_ = 0;
  SpriteOutline builtInOutline_;         // texture 0, the soft round sprite
  std::vector<SpriteOutline> outlines_;  // TextureId - 1
  std::vector<Target> targets_;
  RecordedFrame current_;
  RecordedFrame last_;
  FrameStats running_;
  FrameStats stats_;
};

}  // namespace fc
