#pragma once
// The one interface through which frames are drawn. A frame is a list of
// batches, each one draw call on a GPU back-end:
//
//   BeginFrame(view, target)   clears the target with the view's background
//   DrawMeshes(batch)          one instanced draw of one mesh
//   DrawParticles(batch)       one instanced draw of camera-facing quads
//   DrawLines(batch)           one draw of world-space ribbons
//   DrawImmediate(batch)       immediate-mode clears and triangles issued by
//                              components after the scene, before the UI;
//                              one draw per run of triangles
//   DrawUi(batch)              screen-space quads, drawn last; one draw per
//                              run of quads that share a texture
//   EndFrame()                 finishes the frame; stats() then holds it
//
// Back-ends: NullRenderDevice records what would be drawn (logic tests read
// it) and GlRenderDevice draws with OpenGL ES 3.1 on the context that is
// current when it is created.
//
// Ids are never 0 for a live resource; 0 means "none" (no texture, the
// default target).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/vec.h"
#include "platform/render/mat4.h"
#include "platform/render/mesh_data.h"

namespace fc {

using MeshId = std::uint32_t;
using TextureId = std::uint32_t;
using RenderTargetId = std::uint32_t;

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

struct FrameStats {
  int drawCalls = 0;
  int meshInstances = 0;
  int particles = 0;
  int uiQuads = 0;
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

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
  virtual TextureId colorTexture(RenderTargetId target) const = 0;

  // target 0 is the default framebuffer (the window, or nothing headless).
  virtual void BeginFrame(const FrameView& view, RenderTargetId target) = 0;
  virtual void DrawMeshes(const MeshBatch& batch) = 0;
  virtual void DrawParticles(const ParticleBatch& batch) = 0;
  virtual void DrawLines(const LineBatch& batch) = 0;
  virtual void DrawImmediate(const ImmediateBatch& batch) = 0;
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

  virtual std::string name() const = 0;  // "null" or "gl"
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
// RGBA8 pixels of a positive width and height, four bytes each.
bool PixelsAreUsable(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace fc
