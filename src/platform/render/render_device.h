#pragma once
// The one interface through which frames are drawn. A frame is a list of
// batches, each one draw call on a GPU back-end:
//
//   BeginFrame(view, target)   clears the target with the view's background
//   DrawMeshes(batch)          one instanced draw of one mesh
//   DrawMeshesIndirect(batch)  one indirect instanced draw of one mesh at
//                              positions a compute kernel wrote
//   DrawParticles(batch)       one instanced draw of camera-facing quads
//   DrawLines(batch)           one draw of world-space ribbons
//   DrawImmediate(batch)       immediate-mode clears and triangles issued by
//                              components after the scene, before the UI;
//                              one draw per run of triangles
//   Blit(pass)                 a full-screen pass of a drawing program
//                              from a render texture into a target (the
//                              post-processing of the picture)
//   RetargetFrame(target)      the rest of the frame draws on another
//                              target, keeping what is there (the UI over
//                              the post-processed picture)
//   DrawUi(batch)              screen-space quads, drawn last; one draw per
//                              run of quads that share a texture
//   EndFrame()                 finishes the frame; stats() then holds it
//
// Back-ends: NullRenderDevice records what would be drawn (logic tests read
// it) and GlRenderDevice draws with OpenGL ES 3.1 on the context that is
// current when it is created. Each has a compute device (compute()): the
// null one runs the kernels' C++ twins, the GL one the GLSL kernels, and
// indirect draws read that device's buffers.
//
// Ids are never 0 for a live resource; 0 means "none" (no texture, the
// default target).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/vec.h"
#include "platform/render/compute_device.h"
#include "platform/render/mat4.h"
#include "platform/render/mesh_data.h"
#include "platform/render/render_texture.h"
#include "platform/render/shader_source.h"

namespace fc {

using MeshId = std::uint32_t;
using ShaderId = std::uint32_t;

enum class BlendMode { Opaque, Alpha, Additive };

// An RGBA8 picture, rows from the top.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4

  Rgba At(int x, int y) const;  // 0..1 channels; x, y from the top left
};

struct FrameView {
  int width = 0;  // pixels of the target
  int height = 0;
  Mat4 view;
  Mat4 projection;
  Vec3 cameraPosition;
  Rgba background = Rgba::Black();
  // One directional light: the direction the light travels, its colour and
  // the ambient share that lights faces turned away from it.
  Vec3 lightDirection{0.3f, -1.0f, 0.4f};
  Rgba lightColor = Rgba::White();
  float ambient = 0.45f;
};

struct MeshInstance {
  Mat4 model;
  Rgba color = Rgba::White();
};

struct MeshBatch {
  MeshId mesh = 0;
  TextureId texture = 0;  // multiplies the colour; 0 for none
  bool lit = true;
  BlendMode blend = BlendMode::Opaque;
  bool depthWrite = true;    // shadows and decals on the floor clear it
  Vec2 uvScale{1.0f, 1.0f};  // texture coordinates are multiplied by this (tiling)
  std::vector<MeshInstance> instances;
};

// One mesh drawn once per instance, with the draw's arguments and the
// instances' places in compute buffers (so a kernel can write both):
// `arguments` holds IndexedIndirectArguments at argumentsOffset bytes
// (a multiple of 4), `instances` one Vec4 per instance: the world position
// in xyz and a uniform scale in w, applied to the mesh about its origin.
// The arguments' instance count must not pass the instances buffer's count.
struct IndirectMeshBatch {
  MeshId mesh = 0;
  ComputeBufferId arguments = 0;
  int argumentsOffset = 0;
  ComputeBufferId instances = 0;
  Rgba color = Rgba::White();
  bool lit = true;
  BlendMode blend = BlendMode::Opaque;
  bool depthWrite = true;
};

// The indirect arguments that draw every index of a mesh instanceCount times.
IndexedIndirectArguments IndirectArgumentsFor(const MeshData& mesh, std::uint32_t instanceCount);
// Why a batch cannot be drawn with the buffers of `compute` (the mesh
// aside, which each device knows), or nothing when it can.
std::optional<std::string> IndirectBatchProblem(const IndirectMeshBatch& batch, const ComputeDevice& compute);

struct ParticleInstance {
  Vec3 position;      // world
  float size = 1.0f;  // world units across
  Rgba color = Rgba::White();
  float rotation = 0.0f;  // degrees about the view axis
};

struct ParticleBatch {
  BlendMode blend = BlendMode::Alpha;  // Alpha: sorted far to near by the caller
  TextureId texture = 0;               // the sprite; 0 draws the device's soft round sprite
  std::vector<ParticleInstance> particles;
};

struct LineVertex {
  Vec3 position;  // world
  Rgba color = Rgba::White();
};

// Triangles in world space (three vertices each), unlit, alpha-blended.
struct LineBatch {
  std::vector<LineVertex> triangles;
};

struct UiQuad {
  Vec2 min;  // pixels from the top left of the target
  Vec2 max;
  Vec2 uvMin{0.0f, 0.0f};
  Vec2 uvMax{1.0f, 1.0f};
  Rgba color = Rgba::White();
  TextureId texture = 0;  // 0: a plain rectangle of `color`
};

// Drawn in order, alpha-blended, over everything else.
struct UiBatch {
  std::vector<UiQuad> quads;
};

// What components draw after the scene (see ImmediateDraw), in order:
// clears of the target and runs of triangles, each run with its own matrix
// (positions to clip space) and blending, never depth tested.
struct ImmediateCommand {
  enum class Kind { Clear, Triangles };
  Kind kind = Kind::Triangles;
  // Clear
  bool clearColor = true;
  bool clearDepth = true;
  Rgba color = Rgba::White();
  // Triangles: three vertices each
  Mat4 matrix;
  BlendMode blend = BlendMode::Opaque;
  std::vector<LineVertex> vertices;
};

struct ImmediateBatch {
  std::vector<ImmediateCommand> commands;
};

struct FloatProperty {
  std::string name;
  float value = 0.0f;

  bool operator==(const FloatProperty&) const = default;
};

// One full-screen quad drawn from a render texture into a target through
// one pass of a drawing program. Each pixel of the target reads the source
// at the same place (uv 0..1 across both), so a source of another size is
// scaled.
struct BlitPass {
  ShaderId shader = 0;  // 0: the device's plain copy
  int pass = 0;
  std::vector<std::string> keywords;  // switched on; only the program's declared ones select its variant
  std::vector<FloatProperty> floats;  // uniforms the program declares; the others are ignored
  TextureId source = 0;
  RenderTarget target;  // id 0: the screen, of the frame's size
};

struct FrameStats {
  int drawCalls = 0;  // full-screen passes included
  int meshInstances = 0;
  int particles = 0;
  int uiQuads = 0;
  int fullScreenPasses = 0;
  // Pixels covered by the particles drawn, each counted as often as it is
  // blended (particle_coverage.h); over the screen's pixels, the overdraw.
  double particlePixels = 0.0;
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  // Whether draws add the particles' covered pixels to FrameStats (a
  // projection per particle): on for measured runs, off where nobody reads
  // the figure, as in window play.
  void SetCountsParticleCoverage(bool on) { countsParticleCoverage_ = on; }
  bool countsParticleCoverage() const { return countsParticleCoverage_; }

  // Returns 0 (with a logged error) for data it cannot use: no vertices,
  // an index past the vertices, a count that is not a multiple of three.
  virtual MeshId CreateMesh(const MeshData& mesh) = 0;
  // Replaces the geometry of a mesh made by CreateMesh (a mesh generated
  // anew each frame keeps its id). Data CreateMesh would refuse, or an
  // unknown id, is a logged error that leaves the mesh as it was: false.
  virtual bool UpdateMesh(MeshId id, const MeshData& mesh) = 0;
  // RGBA8 rows from the top; `smooth` filters linearly, otherwise nearest.
  // Returns 0 for a size that is not positive or pixels of the wrong length.
  virtual TextureId CreateTexture(int width, int height, const std::vector<std::uint8_t>& rgba, bool smooth) = 0;
  // A picture that repeats beyond 0..1 (a floor's pattern): smooth, with
  // mipmaps so that it stays calm far away. Validated as CreateTexture.
  virtual TextureId CreateTiledTexture(int width, int height, const std::vector<std::uint8_t>& rgba) = 0;
  // An off-screen colour + depth target; colorTexture gives its picture as
  // a texture for later draws (a render texture).
  virtual RenderTargetId CreateRenderTarget(int width, int height) = 0;
  // A target as described: colour of the format, a depth buffer when
  // depthBufferBits is 24, sampled as the filter says. 0 (logged) for a
  // description it cannot make.
  virtual RenderTargetId CreateRenderTarget(const RenderTextureDescriptor& descriptor) = 0;
  // Frees a target and its colour texture; its ids are never given out
  // again. Unknown ids are ignored.
  virtual void DestroyRenderTarget(RenderTargetId target) = 0;
  virtual TextureId colorTexture(RenderTargetId target) const = 0;

  // A full-screen drawing program. 0 (logged) for a source with no pass.
  // Variants are compiled when a pass first needs them, once each.
  virtual ShaderId CreateShader(const ShaderSource& source) = 0;
  // How many program variants the device has compiled so far.
  virtual int shaderVariantsBuilt() const = 0;

  // target 0 is the default framebuffer (the window, or nothing headless).
  virtual void BeginFrame(const FrameView& view, RenderTargetId target) = 0;
  virtual void DrawMeshes(const MeshBatch& batch) = 0;
  // Inside a frame. A batch naming an unknown mesh or buffer, an arguments
  // buffer that is not of the indirect kind or too short for the offset, or
  // an instances buffer whose stride is not 16, is skipped (reported once).
  // Counts one draw call; its instances are counted where the GPU draws
  // them, not in the stats.
  virtual void DrawMeshesIndirect(const IndirectMeshBatch& batch) = 0;
  virtual void DrawParticles(const ParticleBatch& batch) = 0;
  virtual void DrawLines(const LineBatch& batch) = 0;
  virtual void DrawImmediate(const ImmediateBatch& batch) = 0;
  // Inside a frame: one full-screen pass (no depth test, no blending).
  // After it the frame draws where it drew before. A pass of an unknown
  // program, a pass number the program lacks or a variant that does not
  // compile draws nothing (reported once).
  virtual void Blit(const BlitPass& pass) = 0;
  // Inside a frame: what is drawn next goes to target (0: the screen, of
  // the frame's size), over what is there; the frame's camera stays.
  virtual void RetargetFrame(RenderTargetId target) = 0;
  virtual void DrawUi(const UiBatch& batch) = 0;
  virtual void EndFrame() = 0;
  // The last frame's figures, complete after EndFrame.
  virtual const FrameStats& stats() const = 0;

  // The picture of a render target (0: the default framebuffer), rows from
  // the top. Waits for the GPU. An empty image for an unknown target.
  virtual PixelImage ReadPixels(RenderTargetId target) = 0;
  // Waits until the GPU has finished every draw so far (for measuring a
  // frame's full cost). Nothing to wait for by default.
  virtual void Finish() {}
  // The GPU time of the last frame in ms, once FullScreenBlendMs has been
  // called: BeginFrame to EndFrame by the GPU's timer where it has one that
  // times its work (waits for the frame), else from a finished GPU at
  // BeginFrame to the Finish after EndFrame. None on a device that cannot
  // tell: callers then bracket the frame with Finish and a clock.
  virtual std::optional<double> LastFrameGpuMs() { return std::nullopt; }
  // The time of one alpha-blended, textured quad over the whole of a
  // width x height screen, the unit of fill cost: the median of a few
  // timed runs of several such quads, timed as LastFrameGpuMs times the
  // frames that follow. Draws into the screen target; call it between
  // frames. The first call starts the measuring of frames. 0 on a device
  // that draws nothing.
  virtual double FullScreenBlendMs(int /*width*/, int /*height*/) { return 0.0; }
  // Whether the two above time with the GPU's own timer queries (else with
  // glFinish and a clock).
  virtual bool timesWithTimerQueries() const { return false; }

  virtual std::string name() const = 0;  // "null" or "gl"

  // The compute device whose buffers this device draws from.
  virtual ComputeDevice& compute() = 0;

 private:
  bool countsParticleCoverage_ = true;
};

}  // namespace fc

namespace fc {

// How many draw calls a UI batch takes: one per run of consecutive quads
// with the same texture. Both back-ends count (and draw) it this way.
int UiDrawCalls(const UiBatch& batch);
// How many draw calls an immediate batch takes: one per run of at least one
// triangle; clears take none.
int ImmediateDrawCalls(const ImmediateBatch& batch);

// What both back-ends accept: a mesh with vertices and whole triangles of
// indices within them.
bool MeshIsUsable(const MeshData& mesh);
// Whether every triangle of a usable mesh has the same normal at its three
// corners (planes, boxes, discs): lighting is then the same all over each
// triangle, and a device may light such a mesh at its vertices and draw the
// same picture.
bool FacesAreFlat(const MeshData& mesh);
// RGBA8 pixels of a positive width and height, four bytes each.
bool PixelsAreUsable(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace fc
