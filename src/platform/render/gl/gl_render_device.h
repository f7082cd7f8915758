#pragma once
// The render device on OpenGL ES 3.0 or newer, drawing with the context
// that is current on the calling thread (a window's, a HeadlessGlContext,
// or a browser's WebGL 2 canvas).
//
//   std::string error;
//   auto device = GlRenderDevice::Create(&error);  // null + one line when the context will not do
//   device->BeginFrame(view, 0);
//   device->DrawMeshes(batch);                     // one instanced draw
//   device->EndFrame();
//   PixelImage picture = device->ReadPixels(0);
//
// How the batches are drawn (see RenderDevice for the contract):
// - Meshes: one glDrawElementsInstanced per batch, the model matrix and
//   colour streamed per instance. Lit meshes take
//   colour * (ambient + (1 - ambient) * max(0, N . -lightDirection)) * lightColor,
//   with normals through the model's inverse transpose (exact under
//   non-uniform scale). Depth test LESS; depthWrite off masks depth.
// - Particles: one instanced draw of camera-facing quads built in view
//   space; depth tested, never written. Texture 0 is a built-in 64 x 64
//   soft round sprite. Each quad is drawn as its sprite's visible outline
//   (sprite_outline.h), a fan that leaves out the sprite's transparent
//   texels; render targets' pictures and tiled pictures keep the square.
// - Indirect meshes: each instance's vec4 (position, scale) read as an
//   instanced vertex attribute (storage buffers in vertex shaders are
//   optional on ES 3.1 devices), lit as meshes are, in one colour. With GPU
//   compute, glDrawElementsIndirect from the compute device's arguments
//   buffer, the instances straight from its buffer; on ES 3.0 the
//   arguments and instances are read from the CPU compute device's memory,
//   the instances streamed, and drawn with glDrawElementsInstanced: the
//   same picture. There a draw whose arguments a GPU would read past its
//   buffers with, or that asks for a base vertex or first instance (which
//   plain instanced draws cannot add), is skipped and reported once.
// - Lines: one draw of the triangles, alpha-blended, depth tested, never
//   written (ribbons are see-through).
// - Immediate: clears of the target, and runs of triangles through their
//   own matrix, no depth test, blended as the run says.
// - Full-screen passes: a triangle over the target through a program
//   variant (the keywords that are on, #defined), compiled at its first use
//   and kept; no depth test, no blending; each pass sets the floats it is
//   given by name. The plain copy is a built-in program.
// - UI: quads in pixels from the top left, no depth test, straight alpha
//   blending, one draw per run of quads sharing a texture.
// Blending: Alpha is SRC_ALPHA / ONE_MINUS_SRC_ALPHA, Additive SRC_ALPHA /
// ONE; the target's alpha accumulates coverage in both. Faces are never
// culled.
//
// Textures: uv (0, 0) is the top-left of the picture, for textures made
// from pixels and for render targets' colour textures alike. To make that
// hold, off-screen targets are drawn upside down in clip space, so their
// first row in memory is the picture's top row.
//
// Target 0 on a context with no default framebuffer (headless) is an
// off-screen picture of the frame's size, so frames and ReadPixels(0) work
// the same with and without a window.
//
// Bad input never reaches GL: resources that cannot be made give 0 and one
// logged line, as NullRenderDevice does; a batch naming an unknown mesh is
// skipped and an unknown texture draws as white, each reported once. A
// frame begun on an unknown target (or of no size) draws nothing. Draw
// calls are counted as NullRenderDevice counts them for every batch that
// is drawn.
//
// Compute (compute()): on a context with GL ES 3.1 compute, a
// GlComputeDevice running the GLSL kernels; on GL ES 3.0 (WebGL 2), in a
// build without the ES 3.1 calls (FC_GL_ES31 0), or when the options ask
// for it, a CpuComputeDevice running their C++ twins, owned by the device.
//
// The destructor frees every GL object; the context must still be current.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/render/cpu/cpu_compute_device.h"
#include "platform/render/gl/gl_compute_device.h"
#include "platform/render/gl/gl_shaders.h"
#include "platform/render/gl/gl_stream_buffer.h"
#include "platform/render/render_device.h"
#include "platform/render/sprite_outline.h"

namespace fc {

struct GlDeviceOptions {
  // Draw and compute as on a GL ES 3.0 context even where the context has
  // more: compute on the CPU, plain instanced draws for indirect ones,
  // passes compiled as GLSL ES 3.00. For comparing the two paths.
  bool es30Only = false;
};

class GlRenderDevice : public RenderDevice {
 public:
  // Null, with one line in *error (when error is not null), when no context
  // is current, the context is not OpenGL ES 3.0 or newer, or a program does
  // not build (the compiler's log is in the line).
  static std::unique_ptr<GlRenderDevice> Create(std::string* error);
  static std::unique_ptr<GlRenderDevice> Create(const GlDeviceOptions& options, std::string* error);
  ~GlRenderDevice() override;
  GlRenderDevice(const GlRenderDevice&) = delete;
  GlRenderDevice& operator=(const GlRenderDevice&) = delete;

  MeshId CreateMesh(const MeshData& mesh) override;
  bool UpdateMesh(MeshId id, const MeshData& mesh) override;
  TextureId CreateTexture(int width, int height, const std::vector<std::uint8_t>& rgba, bool smooth) override;
  TextureId CreateTiledTexture(int width, int height, const std::vector<std::uint8_t>& rgba) override;
  RenderTargetId CreateRenderTarget(int width, int height) override;
  RenderTargetId CreateRenderTarget(const RenderTextureDescriptor& descriptor) override;
  void DestroyRenderTarget(RenderTargetId target) override;
  TextureId colorTexture(RenderTargetId target) const override;
  ShaderId CreateShader(const ShaderSource& source) override;
  int shaderVariantsBuilt() const override { return variantsBuilt_; }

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

  PixelImage ReadPixels(RenderTargetId target) override;
  // glFinish; once frames are measured (after the first FullScreenBlendMs)
  // with no trustworthy timer, it also ends the last frame's timing.
  void Finish() override;
  std::optional<double> LastFrameGpuMs() override;
  double FullScreenBlendMs(int width, int height) override;
  bool timesWithTimerQueries() const override { return frameTimer_ != 0 && timerTrusted_; }
  std::string name() const override { return "gl"; }
  ComputeDevice& compute() override { return *compute_; }
  // Whether compute and indirect draws run on the GPU (GL ES 3.1), or on
  // the CPU with plain instanced draws (GL ES 3.0).
  bool computesOnGpu() const { return gpuCompute_ != nullptr; }

 private:
  // GL object names; 0 is none.
  struct Mesh {
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int indexCount = 0;
    // Bytes allocated for each buffer: an update that fits is written in
    // place, a larger one allocates anew.
    std::size_t vertexBytes = 0;
    std::size_t indexBytes = 0;
    unsigned indirectArray = 0;  // made at the first indirect draw of the mesh
    bool flatFaces = false;      // lit at its vertices (FacesAreFlat)
  };
  struct Target {
    unsigned framebuffer = 0;
    unsigned colorBuffer = 0;  // a texture
    unsigned depthBuffer = 0;
    TextureId texture = 0;  // colorBuffer's id; 0 for the screen stand-in
    int width = 0;
    int height = 0;
  };
  // A compiled full-screen pass with the uniform locations it has looked up.
  struct PassProgram {
    unsigned program = 0;  // 0: did not compile (reported once)
    int flipLocation = -1;
    int texelLocation = -1;
    std::unordered_map<std::string, int> floatLocations;
  };
  using VariantKey = std::tuple<ShaderId, int, std::uint32_t>;
  struct Programs {
    unsigned mesh = 0;
    unsigned flatMesh = 0;
    unsigned indirectMesh = 0;
    unsigned particle = 0;
    unsigned line = 0;
    unsigned immediate = 0;
    unsigned ui = 0;
    // Uniform locations, looked up once.
    int meshLit = -1;
    int meshUvScale = -1;
    int flatMeshLit = -1;
    int flatMeshUvScale = -1;
    int indirectLit = -1;
    int indirectColor = -1;
    int immediateMatrix = -1;
  };

  GlRenderDevice(bool hasDefaultFramebuffer, gl::PassDialect passDialect);
  bool BuildPrograms(std::string* error);
  void BuildFixedGeometry();

  // Resources.
  unsigned MakeTexture(int width, int height, const std::uint8_t* rgba, bool smooth, bool tiled = false);
  TextureId AddTexture(int width, int height, const std::vector<std::uint8_t>& rgba, bool smooth, bool tiled);
  bool MakeTarget(int width, int height, Target& target);
  bool MakeTarget(const RenderTextureDescriptor& descriptor, Target& target);
  void FreeTarget(Target& target);
  const Target* FindTarget(RenderTargetId id) const;
  // The GL texture to draw with for `id`; `none` stands for id 0.
  unsigned TextureFor(TextureId id, unsigned none);
  // The outline particles drawn with texture `id` take, and where its
  // corners start in particleOutlines_.
  const SpriteOutline& OutlineFor(TextureId id) const;
  int OutlineFirstCorner(TextureId id) const;
  // Records the outline of the texture just added and uploads them all.
  void AddOutline(const SpriteOutline& outline);

  // Full-screen passes.
  PassProgram* VariantFor(const BlitPass& pass);
  int FloatLocation(PassProgram& program, const std::string& name);

  // Frames.
  void WriteFrameUniforms(const FrameView& view, float clipYScale);
  bool BindScreen(int width, int height);
  // Binds target (0: the screen at the frame's size) for drawing; its
  // size and whether it is the window come back. False for an unknown one.
  bool BindDrawTarget(RenderTargetId target, int& width, int& height, bool& isWindow);
  bool drawing() const { return frameHasTarget_; }
  // Timing (gl_render_device_timing.cpp): a GPU timer query around each
  // frame where the driver offers one.
  void MakeFrameTimer();
  void StartFrameTimer();
  void StopFrameTimer();
  void DrawFullScreenQuads(int width, int height, int count);

  // The vertex array of indirect draws of mesh, its vertices and indices
  // attached, with the instances attribute reading instanceBuffer.
  unsigned IndirectArrayFor(Mesh& mesh, unsigned instanceBuffer);
  // An indirect batch that passed the common checks, drawn from the GPU
  // compute device's buffers (gl_render_device_indirect_gpu.cpp, GL ES 3.1
  // builds only) or from the CPU one's memory.
  void DrawIndirectFromGpu(const IndirectMeshBatch& batch, Mesh& mesh);
  void DrawIndirectFromCpu(const IndirectMeshBatch& batch, Mesh& mesh);
  void UseIndirectProgram(const IndirectMeshBatch& batch);
  void ReportIndirect(const std::string& problem);

  const bool hasDefaultFramebuffer_;
  const gl::PassDialect passDialect_;
  std::unique_ptr<ComputeDevice> compute_;
  GlComputeDevice* gpuCompute_ = nullptr;   // compute_, when it runs on the GPU
  CpuComputeDevice* cpuCompute_ = nullptr;  // compute_, when it runs on the CPU
  gl::StreamBuffer indirectInstances_;      // the instances of indirect draws from the CPU
  Programs programs_;
  unsigned frameUniforms_ = 0;
  gl::StreamBuffer meshInstances_;
  gl::StreamBuffer particleInstances_;
  gl::StreamBuffer lineVertices_;
  gl::StreamBuffer uiVertices_;
  // The outlines' corners, kMostCorners slots per outline: slot 0 the full
  // square (unknown textures), slot 1 the built-in sprite, then one per
  // TextureId.
  unsigned particleOutlines_ = 0;
  std::vector<SpriteOutline> outlines_;  // in the same slots
  unsigned particleArray_ = 0;
  unsigned lineArray_ = 0;
  unsigned uiArray_ = 0;
  unsigned passArray_ = 0;  // no attributes: full-screen passes read gl_VertexID
  PassProgram copyPass_;
  unsigned whiteTexture_ = 0;
  unsigned spriteTexture_ = 0;

  std::vector<Mesh> meshes_;                       // MeshId - 1
  std::vector<unsigned> textures_;                 // TextureId - 1, render targets' colour included; 0 once freed
  std::vector<std::pair<int, int>> textureSizes_;  // TextureId - 1: width, height
  std::vector<Target> targets_;                    // RenderTargetId - 1; a destroyed one has no framebuffer
  std::vector<ShaderSource> shaders_;              // ShaderId - 1
  std::map<VariantKey, PassProgram> variants_;
  int variantsBuilt_ = 0;
  std::unordered_set<ShaderId> reportedShaders_;
  Target screenStandIn_;  // target 0 when there is no default framebuffer
  std::unordered_set<MeshId> reportedMeshes_;
  std::unordered_set<TextureId> reportedTextures_;
  std::unordered_set<std::string> reportedIndirect_;
  std::vector<float> uiScratch_;  // the UI batch's vertices, reused frame after frame

  bool frameHasTarget_ = false;
  FrameView frameView_;             // the frame being drawn (also for the particles' coverage)
  RenderTargetId frameTarget_ = 0;  // where its draws go now
  unsigned frameTimer_ = 0;         // a GL_TIME_ELAPSED query; 0 where there is none
  bool frameTimerRunning_ = false;
  bool frameTimerHasResult_ = false;
  // Set by the first FullScreenBlendMs: frames are measured from then on,
  // with the timer if it proved to cover the GPU's work, otherwise from a
  // glFinish at BeginFrame to the next Finish after EndFrame.
  bool measuringFrames_ = false;
  bool timerTrusted_ = false;
  std::chrono::steady_clock::time_point frameBegan_;
  bool frameEnded_ = false;
  std::optional<double> finishedFrameMs_;
  int screenWidth_ = 0;  // size of the last frame drawn on target 0
  int screenHeight_ = 0;
  FrameStats running_;
  FrameStats stats_;
};

}  // namespace fc
