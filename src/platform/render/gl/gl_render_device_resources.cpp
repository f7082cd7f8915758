// Meshes, textures and render targets of the GL device.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_render_device.h"
#include "platform/render/gl/gl_shaders.h"
#include "platform/render/gl/gl_vertex_layout.h"

namespace fc {

namespace {

// Creates and frees the GL objects that the draws use, and hands out ids for them. An id is a
// position plus one in meshes_, textures_ or targets_, so 0 means none; destroying a target
// empties its entry instead of removing it, so other ids keep their meaning. Textures and the
// colour buffers of targets come from MakeTexture, then add one entry each to textures_,
// textureSizes_ and outlines_, which must grow together. While drawing, TextureFor, OutlineFor and
// colorTexture turn ids back into what the draw needs.
int MaxTextureSize() {
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  return size;
}

// Drops errors left by others, so that a check after a call sees its own.
void ClearGlErrors() {
  // glGetError hands back one recorded error per call, so it is asked until none is left.
  while (glGetError() != GL_NO_ERROR) {
  }
}

// Writes bytes into the buffer bound to target: in place when they fit
// what it holds (allocated bytes), else into a new, larger store.
void WriteBuffer(GLenum target, const void* bytes, std::size_t size, std::size_t& allocated) {
  // The store does not shrink: with 1000 bytes allocated, writing 600 leaves 400 old bytes behind
  // them, which is harmless because indexCount limits what is drawn. allocated must hold the
  // store's real size, or the write in place would fail.
  if (size <= allocated) {
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(size), bytes);
    return;
  }
  glBufferData(target, static_cast<GLsizeiptr>(size), bytes, GL_DYNAMIC_DRAW);
  allocated = size;
}

// Whether every texel has equal red, green and blue and full alpha.
bool IsOpaqueGrey(const std::uint8_t* rgba, size_t texels) {
  for (size_t i = 0; i < texels; ++i) {
    const std::uint8_t* texel = rgba + i * 4;
    // (90, 90, 90, 255) passes; (90, 90, 91, 255) or an alpha of 254 ends the search, as one such
    // texel could not be kept in a single byte.
    if (texel[1] != texel[0] || texel[2] != texel[0] || texel[3] != 255) return false;
  }
  return true;
}

}  // namespace

MeshId GlRenderDevice::CreateMesh(const MeshData& data) {
  if (!MeshIsUsable(data)) {
    LogError("render: a mesh needs vertices and whole triangles of indices within them");
    return 0;
  }
  // Eight floats a vertex (3 + 3 + 2) and twenty an instance (16 + 4). Padding or a new field
  // changes the size and stops the build here, before the attributes below could read the wrong
  // bytes.
  static_assert(sizeof(MeshVertex) == 32, "MeshVertex is uploaded as it is laid out");
  static_assert(sizeof(MeshInstance) == 80, "MeshInstance is streamed as it is laid out");

  Mesh mesh;
  mesh.indexCount = static_cast<int>(data.indices.size());
  mesh.flatFaces = FacesAreFlat(data);
  // The sizes of the two stores are kept so that UpdateMesh can tell whether new data fits.
  mesh.vertexBytes = data.vertices.size() * sizeof(MeshVertex);
  mesh.indexBytes = data.indices.size() * sizeof(std::uint32_t);
  glGenVertexArrays(1, &mesh.vertexArray);
  glBindVertexArray(mesh.vertexArray);
  glGenBuffers(1, &mesh.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  const gl::VertexRecords vertices{mesh.vertexBuffer, sizeof(MeshVertex), false};
  gl::FloatAttribute(vertices, gl::kMeshPosition, 3, offsetof(MeshVertex, position));
  gl::FloatAttribute(vertices, gl::kMeshNormal, 3, offsetof(MeshVertex, normal));
  gl::FloatAttribute(vertices, gl::kMeshUv, 2, offsetof(MeshVertex, uv));

  // Every mesh reads its instances from the one streamed buffer: the model
  // matrix's four columns, then the colour.
  const gl::VertexRecords instances{meshInstances_.name(), sizeof(MeshInstance), true};
  for (unsigned column = 0; column < 4; ++column) {
    // An attribute holds at most four floats, so the matrix takes four of them, at 0, 16, 32 and
    // 48 bytes from the start of model.
    gl::FloatAttribute(instances, gl::kMeshModelColumn0 + column, 4,
                       offsetof(MeshInstance, model) + column * sizeof(float[4]));
  }
  gl::FloatAttribute(instances, gl::kMeshInstanceColor, 4, offsetof(MeshInstance, color));

  glGenBuffers(1, &mesh.indexBuffer);
  // The vertex array records this binding, so it must be bound here and be unbound before any
  // other index buffer is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);

  meshes_.push_back(mesh);
  return static_cast<MeshId>(meshes_.size());
}

bool GlRenderDevice::UpdateMesh(MeshId id, const MeshData& data) {
  if (id == 0 || id > meshes_.size()) {
    std::string line = "render: no mesh ";
    LogError(line.append(FormatInt(id)).append(" to update"));
    return false;
  }
  if (!MeshIsUsable(data)) {
    LogError("render: a mesh needs vertices and whole triangles of indices within them");
    return false;
  }
  Mesh& mesh = meshes_[id - 1];
  mesh.indexCount = static_cast<int>(data.indices.size());
  // Worked out again because DrawMeshes picks its program by it, and new data may turn a flat mesh
  // into a curved one.
  mesh.flatFaces = FacesAreFlat(data);
  // The vertex array keeps its bindings to these buffers; only their
  // contents change. Data that fits the buffer is written into it; only a
  // mesh that grew allocates, marked as rewritten often.
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  WriteBuffer(GL_ARRAY_BUFFER, data.vertices.data(), data.vertices.size() * sizeof(MeshVertex), mesh.vertexBytes);
  // An index buffer can only be bound into the current vertex array, so the mesh's own is used;
  // any other would lose its index buffer. The indirect array needs no change, as the buffer names
  // stay the same.
  glBindVertexArray(mesh.vertexArray);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  WriteBuffer(GL_ELEMENT_ARRAY_BUFFER, data.indices.data(), data.indices.size() * sizeof(std::uint32_t),
              mesh.indexBytes);
  glBindVertexArray(0);
  return true;
}

TextureId GlRenderDevice::CreateTexture(int width, int height, const std::vector<std::uint8_t>& rgba, bool smooth) {
  return AddTexture(width, height, rgba, smooth, false);
}

TextureId GlRenderDevice::CreateTiledTexture(int width, int height, const std::vector<std::uint8_t>& rgba) {
  return AddTexture(width, height, rgba, true, true);
}

TextureId GlRenderDevice::AddTexture(int width, int height, const std::vector<std::uint8_t>& rgba, bool smooth,
                                     bool tiled) {
  if (!PixelsAreUsable(width, height, rgba)) {
    LogError("render: a texture needs a positive size and width x height x 4 bytes");
    return 0;
  }
  if (width > MaxTextureSize() || height > MaxTextureSize()) {
    LogError("render: a texture of " + FormatInt(width) + " x " + FormatInt(height) + " is larger than the GPU's " +
             FormatInt(MaxTextureSize()));
    return 0;
  }
  // Passes the checked pixels on; 0 comes back when GL reported an error, and then no list has
  // grown.
  const GLuint texture = MakeTexture(width, height, rgba.data(), smooth, tiled);
  if (texture == 0) {
    LogError("render: the GPU could not store a texture of " + FormatInt(width) + " x " + FormatInt(height));
    return 0;
  }
  // The first texture gets id 1: its name and size are at index 0, its outline in slot 2, because
  // two built-in outlines come first.
  textures_.push_back(texture);
  textureSizes_.push_back({width, height});
  // A tiled picture is sampled through mipmaps, which spread its visible
  // texels beyond the outline: it keeps the square.
  AddOutline(tiled ? SpriteOutline::FullQuad() : VisibleOutline(width, height, rgba));
  return static_cast<TextureId>(textures_.size());
}

// Rebuilds the whole corner buffer for each new outline, so adding textures costs more as their
// number grows. Every slot takes kMostCorners places even if its outline uses fewer, which lets
// OutlineFirstCorner find a slot by multiplying.
void GlRenderDevice::AddOutline(const SpriteOutline& outline) {
  outlines_.push_back(outline);
  std::vector<Vec2> corners(outlines_.size() * SpriteOutline::kMostCorners);
  for (size_t slot = 0; slot < outlines_.size(); ++slot) {
    std::copy(outlines_[slot].corners.begin(), outlines_[slot].corners.end(),
              corners.begin() + static_cast<std::ptrdiff_t>(slot * SpriteOutline::kMostCorners));
  }
  glBindBuffer(GL_ARRAY_BUFFER, particleOutlines_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(Vec2)), corners.data(), GL_STATIC_DRAW);
}

// Slot 0 is the full square, slot 1 texture 0's built-in sprite, slot
// id + 1 texture id.
const SpriteOutline& GlRenderDevice::OutlineFor(TextureId id) const {
  const size_t slot = static_cast<size_t>(id) + 1;
  return slot < outlines_.size() ? outlines_[slot] : outlines_[0];
}

// Must choose the same slot as OutlineFor, fallback included, because DrawParticles takes the
// start from here and the corner count from there.
int GlRenderDevice::OutlineFirstCorner(TextureId id) const {
  const size_t slot = static_cast<size_t>(id) + 1;
  return static_cast<int>(slot < outlines_.size() ? slot : 0) * SpriteOutline::kMostCorners;
}

// Passing null for rgba reserves storage without filling it, as MakeTarget does for a colour
// buffer. Returns 0 if GL reports an error, and otherwise leaves the new texture bound.
unsigned GlRenderDevice::MakeTexture(int width, int height, const std::uint8_t* rgba, bool smooth, bool tiled) {
  ClearGlErrors();
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows are packed without padding. With GL's default alignment of 4, a grey picture 3 texels
  // wide would be read as 4 bytes a row and come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows from the top go in first, so v = 0 is the picture's top.
  const size_t texels = static_cast<size_t>(width) * static_cast<size_t>(height);
  // Null pixels must take the other branch: a luminance texture cannot be drawn into, so it would
  // not serve as a colour buffer.
  if (rgba != nullptr && IsOpaqueGrey(rgba, texels)) {
    // One byte a texel, sampled as (l, l, l, 1): the same colours, a quarter
    // of the memory, and a cheaper read for every pixel that samples it.
    std::vector<std::uint8_t> grey(texels);
    for (size_t i = 0; i < texels; ++i) grey[i] = rgba[i * 4];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, width, height, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, grey.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  }
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  // Only tiled textures have mipmaps. The filter is set for the others too, since GL's default
  // expects mipmaps and would leave the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, tiled ? GL_LINEAR_MIPMAP_LINEAR : filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  const GLint wrap = tiled ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // Has to follow the upload of level 0, from which the smaller levels are made.
  if (tiled) glGenerateMipmap(GL_TEXTURE_2D);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &texture);
    return 0;
  }
  return texture;
}

RenderTargetId GlRenderDevice::CreateRenderTarget(int width, int height) {
  return CreateRenderTarget(RenderTextureDescriptor{.width = width, .height = height});
}

RenderTargetId GlRenderDevice::CreateRenderTarget(const RenderTextureDescriptor& descriptor) {
  if (!DescriptorIsUsable(descriptor)) {
    LogError("render: a render target needs a positive size and a depth buffer of 0 or 24 bits");
    return 0;
  }
  Target target;
  if (!MakeTarget(descriptor, target)) {
    LogError("render: the GPU could not make a render target of " + FormatInt(descriptor.width) + " x " +
             FormatInt(descriptor.height));
    return 0;
  }
  // The colour buffer gets an ordinary texture id, so what was drawn into the target can be used
  // like any other texture. The GL name now stands both here and in the target, and
  // DestroyRenderTarget has to clear both.
  textures_.push_back(target.colorBuffer);
  textureSizes_.push_back({descriptor.width, descriptor.height});
  AddOutline(SpriteOutline::FullQuad());  // what it shows is not known here
  target.texture = static_cast<TextureId>(textures_.size());
  targets_.push_back(target);
  return static_cast<RenderTargetId>(targets_.size());
}

void GlRenderDevice::DestroyRenderTarget(RenderTargetId id) {
  // A framebuffer of 0 marks a destroyed target, so destroying it twice does nothing.
  if (id == 0 || id > targets_.size() || targets_[id - 1].framebuffer == 0) return;
  Target& target = targets_[id - 1];
  // A texture id that outlives its target draws as white (reported), as
  // any unknown texture does.
  textures_[target.texture - 1] = 0;
  FreeTarget(target);
  // Saved before the reset below, which would otherwise wipe the texture id along with the freed
  // GL names.
  const TextureId texture = target.texture;
  target = Target{};
  target.texture = texture;
}

bool GlRenderDevice::MakeTarget(int width, int height, Target& target) {
  return MakeTarget(RenderTextureDescriptor{.width = width, .height = height}, target);
}

bool GlRenderDevice::MakeTarget(const RenderTextureDescriptor& descriptor, Target& target) {
  const int width = descriptor.width;
  const int height = descriptor.height;
  GLint maxRenderbuffer = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
  // The renderbuffer limit applies even to a target without depth. Nothing has been created yet,
  // so there is nothing to free.
  if (width > MaxTextureSize() || height > MaxTextureSize() || width > maxRenderbuffer || height > maxRenderbuffer) {
    return false;
  }
  target.width = width;
  target.height = height;
  target.colorBuffer = MakeTexture(width, height, nullptr, descriptor.filter == TextureFilter::Bilinear);
  if (target.colorBuffer == 0) return false;

  // A target may be made in the middle of a frame: keep drawing where the
  // frame draws.
  GLint frameFramebuffer = 0;
  // Read before the new framebuffer is bound, so that the binding can be put back afterwards
  // whether or not the target turned out complete.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frameFramebuffer);
  ClearGlErrors();
  glGenFramebuffers(1, &target.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.colorBuffer, 0);
  // Without depth bits no depth buffer is attached, and GL then lets every depth test pass in this
  // target.
  if (descriptor.depthBufferBits > 0) {
    glGenRenderbuffers(1, &target.depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depthBuffer);
  }
  const bool complete =
      glGetError() == GL_NO_ERROR && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frameFramebuffer));
  if (!complete) {
    // Releases whatever was made before the failure and clears the names, so the caller is not
    // left with deleted ones.
    FreeTarget(target);
    target = Target{};
    return false;
  }
  return true;
}

// GL ignores the name 0 in these calls, so a target without depth or one only partly made can be
// passed. The fields keep their old names; callers reset them.
void GlRenderDevice::FreeTarget(Target& target) {
  glDeleteFramebuffers(1, &target.framebuffer);
  glDeleteRenderbuffers(1, &target.depthBuffer);
  glDeleteTextures(1, &target.colorBuffer);
}

// The pointer leads into targets_, so it must not be kept across a CreateRenderTarget, which may
// move the entries.
const GlRenderDevice::Target* GlRenderDevice::FindTarget(RenderTargetId id) const {
  if (id == 0 || id > targets_.size() || targets_[id - 1].framebuffer == 0) return nullptr;
  return &targets_[id - 1];
}

TextureId GlRenderDevice::colorTexture(RenderTargetId target) const {
  const Target* found = FindTarget(target);
  return found ? found->texture : 0;
}

// An id of 0 is a valid choice and gives the caller's default: the sprite for particles, white for
// the other draws. A destroyed target's texture has the name 0 and is treated as unknown, logged
// once per id.
unsigned GlRenderDevice::TextureFor(TextureId id, unsigned none) {
  if (id == 0) return none;
  if (id <= textures_.size() && textures_[id - 1] != 0) return textures_[id - 1];
  if (reportedTextures_.insert(id).second) LogError("render: unknown texture " + FormatInt(id) + " draws as white");
  return whiteTexture_;
}

}  // namespace fc
