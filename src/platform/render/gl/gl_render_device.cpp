/*
 * Brings up a renderer on the current GL context and runs its frames from clear to read-back.
 * Create checks the context, picks GPU or CPU compute, then builds the programs and the fixed
 * geometry; a failed check or build gives null. BeginFrame binds a target, fills the uniform block
 * the programs share and clears; RetargetFrame moves later draws elsewhere within the frame, and
 * EndFrame publishes the counts. The sign of the clip-space y scale ties drawing to reading:
 * off-screen pictures are drawn flipped, and ReadPixels reverses rows only for the window.
 */
#include "platform/render/gl/gl_render_device.h"

#include <cstddef>
#include <cstring>

#include "platform/core/log.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_shaders.h"
#include "platform/render/gl/gl_vertex_layout.h"
#include "platform/render/soft_sprite.h"

namespace fc {

namespace {

// Checks that a current context can run the device; one line in *error
// when it cannot.
bool ContextIsUsable(std::string* error) {
  // glGetString gives null when no context is current, so this comes before the other queries.
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version == nullptr) {
    if (error) *error = "gl: no GL context is current on this thread";
    return false;
  }
  const std::string text = version;
  GLint major = 0;
  GLint minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  // Desktop GL also reports numbers such as 4.6, so the prefix is what tells ES apart. The numbers
  // fold into one: 3.1 gives 31 and passes, while an ES 2.0 context does not know these queries,
  // leaves both at 0 and fails.
  if (text.rfind("OpenGL ES ", 0) != 0 || major * 10 + minor < 30) {
    if (error) *error = "gl: OpenGL ES 3.0 or newer is needed, the current context is \"" + text + "\"";
    return false;
  }
  return true;
}

bool DefaultFramebufferExists() {
  // Leaves framebuffer 0 bound. Any status but UNDEFINED counts as existing, even an incomplete
  // one.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_UNDEFINED;
}

}  // namespace

std::unique_ptr<GlRenderDevice> GlRenderDevice::Create(std::string* error) { return Create(GlDeviceOptions{}, error); }

std::unique_ptr<GlRenderDevice> GlRenderDevice::Create(const GlDeviceOptions& options, std::string* error) {
  if (!ContextIsUsable(error)) return nullptr;
  bool gpuCompute = false;
  // This choice also fixes the dialect of the full-screen passes, so they are compiled as ES 3.10
  // exactly when compute runs on the GPU.
  if constexpr (FC_GL_ES31 != 0) gpuCompute = !options.es30Only && GlComputeDevice::ContextHasCompute();
  std::unique_ptr<GlRenderDevice> device(
      new GlRenderDevice(DefaultFramebufferExists(), gpuCompute ? gl::PassDialect::Es310 : gl::PassDialect::Es300));
  // From here on, returning null destroys the device. The destructor copes with a partly built one
  // because GL deletes ignore the name 0.
  if (!device->BuildPrograms(error)) return nullptr;
  if constexpr (FC_GL_ES31 != 0) {
    if (gpuCompute) {
      std::unique_ptr<GlComputeDevice> compute = GlComputeDevice::Create(error);
      if (!compute) return nullptr;
      // compute_ is the owner; the raw pointer gives the device's own type and tells which kind it
      // is. Exactly one of gpuCompute_ and cpuCompute_ ends up set.
      device->gpuCompute_ = compute.get();
      device->compute_ = std::move(compute);
    }
  }
  if (!device->compute_) {
    auto compute = std::make_unique<CpuComputeDevice>();
    device->cpuCompute_ = compute.get();
    device->compute_ = std::move(compute);
  }
  const gl::ProgramSource copy = gl::CopyPass();
  device->copyPass_.program = gl::BuildProgram("copy", copy.vertex.c_str(), copy.fragment.c_str(), error);
  if (device->copyPass_.program == 0) return nullptr;
  device->copyPass_.flipLocation = glGetUniformLocation(device->copyPass_.program, gl::kPassFlipUniform);
  device->copyPass_.texelLocation = glGetUniformLocation(device->copyPass_.program, gl::kPassTexelUniform);
  device->BuildFixedGeometry();
  device->MakeFrameTimer();
  return device;
}

GlRenderDevice::GlRenderDevice(bool hasDefaultFramebuffer, gl::PassDialect passDialect)
    : hasDefaultFramebuffer_(hasDefaultFramebuffer), passDialect_(passDialect) {
  glGenBuffers(1, &frameUniforms_);
  glBindBuffer(GL_UNIFORM_BUFFER, frameUniforms_);
  glBufferData(GL_UNIFORM_BUFFER, sizeof(gl::FrameUniforms), nullptr, GL_DYNAMIC_DRAW);
  // Bound to its slot once, the buffer serves each program that ConnectProgram pointed at
  // kFrameBlockBinding; frames only rewrite its contents.
  glBindBufferBase(GL_UNIFORM_BUFFER, gl::kFrameBlockBinding, frameUniforms_);
}

// compute_ is a member and is destroyed after this body, so the context must outlast the body too.
GlRenderDevice::~GlRenderDevice() {
  glBindVertexArray(0);
  for (const Mesh& mesh : meshes_) {
    glDeleteVertexArrays(1, &mesh.vertexArray);
    if (mesh.indirectArray != 0) glDeleteVertexArrays(1, &mesh.indirectArray);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
  }
  // A target's colour texture is also in textures_: free it once.
  for (Target& target : targets_) {
    // Ids start at 1, hence the - 1. The zero left here is ignored by the bulk delete of textures_
    // below.
    textures_[target.texture - 1] = 0;
    FreeTarget(target);
  }
  FreeTarget(screenStandIn_);
  glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
  glDeleteTextures(1, &whiteTexture_);
  glDeleteTextures(1, &spriteTexture_);
  const GLuint arrays[] = {particleArray_, lineArray_, uiArray_, passArray_};
  glDeleteVertexArrays(4, arrays);
  glDeleteProgram(copyPass_.program);
  for (const auto& [key, variant] : variants_) glDeleteProgram(variant.program);
  glDeleteBuffers(1, &particleOutlines_);
  if (frameTimer_ != 0) glDeleteQueries(1, &frameTimer_);
  glDeleteBuffers(1, &frameUniforms_);
  for (GLuint program : {programs_.mesh, programs_.flatMesh, programs_.indirectMesh, programs_.particle, programs_.line,
                         programs_.immediate, programs_.ui})
    glDeleteProgram(program);
}

// Stops at the first program that fails, so *error carries that one's log. A uniform the linker
// dropped has location -1, which glUniform calls ignore.
bool GlRenderDevice::BuildPrograms(std::string* error) {
  const auto build = [error](const char* label, const gl::ProgramSource& source) {
    return gl::BuildProgram(label, source.vertex.c_str(), source.fragment.c_str(), error);
  };
  programs_.mesh = build("mesh", gl::MeshProgram());
  if (programs_.mesh == 0) return false;
  programs_.meshLit = glGetUniformLocation(programs_.mesh, gl::kMeshLitUniform);
  programs_.meshUvScale = glGetUniformLocation(programs_.mesh, gl::kMeshUvScaleUniform);
  programs_.flatMesh = build("flat mesh", gl::FlatMeshProgram());
  if (programs_.flatMesh == 0) return false;
  programs_.flatMeshLit = glGetUniformLocation(programs_.flatMesh, gl::kMeshLitUniform);
  programs_.flatMeshUvScale = glGetUniformLocation(programs_.flatMesh, gl::kMeshUvScaleUniform);
  programs_.indirectMesh = build("indirect mesh", gl::IndirectMeshProgram());
  if (programs_.indirectMesh == 0) return false;
  programs_.indirectLit = glGetUniformLocation(programs_.indirectMesh, gl::kMeshLitUniform);
  programs_.indirectColor = glGetUniformLocation(programs_.indirectMesh, gl::kIndirectColorUniform);
  programs_.particle = build("particle", gl::ParticleProgram());
  if (programs_.particle == 0) return false;
  programs_.line = build("line", gl::LineProgram());
  if (programs_.line == 0) return false;
  programs_.immediate = build("immediate", gl::ImmediateProgram());
  if (programs_.immediate == 0) return false;
  programs_.immediateMatrix = glGetUniformLocation(programs_.immediate, gl::kImmediateMatrixUniform);
  programs_.ui = build("ui", gl::UiProgram());
  return programs_.ui != 0;
}

// The last frame's state is reset before anything can fail, so an early return leaves drawing()
// false and a later RetargetFrame does nothing.
void GlRenderDevice::BeginFrame(const FrameView& view, RenderTargetId target) {
  running_ = FrameStats{};
  frameHasTarget_ = false;
  frameView_ = view;
  frameTarget_ = target;
  frameTimerHasResult_ = false;
  float clipYScale = -1.0f;  // off-screen pictures are stored top row first
  if (target == 0) {
    screenWidth_ = view.width;
    screenHeight_ = view.height;
    if (!BindScreen(view.width, view.height)) return;
    if (hasDefaultFramebuffer_) clipYScale = 1.0f;
  } else {
    const Target* found = FindTarget(target);
    if (found == nullptr) {
      LogError("render: a frame on unknown render target " + FormatInt(target) + " draws nothing");
      return;
    }
    if (view.width <= 0 || view.height <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, found->framebuffer);
  }
  frameHasTarget_ = true;
  // Started once there is a target and before the frame's first GL work, so the uniform upload and
  // the clear fall inside the timing.
  StartFrameTimer();
  WriteFrameUniforms(view, clipYScale);

  glViewport(0, 0, view.width, view.height);
  // glClear obeys the scissor box and the write masks, so what earlier draws left set is undone
  // first; a scissored clear would keep old pixels outside its box.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);  // a masked depth buffer would not clear
  glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
  glClearDepthf(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  // Of two fragments at the same depth, the one drawn first stays.
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
}

bool GlRenderDevice::BindScreen(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (hasDefaultFramebuffer_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
  }
  if (screenStandIn_.width != width || screenStandIn_.height != height) {
    FreeTarget(screenStandIn_);
    screenStandIn_ = Target{};
    if (!MakeTarget(width, height, screenStandIn_)) return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, screenStandIn_.framebuffer);
  return true;
}

// The size given back is the target's own, or the frame's for target 0. An unknown id returns
// before anything is bound. Choosing the screen also records its size for ReadPixels.
bool GlRenderDevice::BindDrawTarget(RenderTargetId target, int& width, int& height, bool& isWindow) {
  if (target == 0) {
    width = frameView_.width;
    height = frameView_.height;
    isWindow = hasDefaultFramebuffer_;
    screenWidth_ = width;
    screenHeight_ = height;
    return BindScreen(width, height);
  }
  const Target* found = FindTarget(target);
  if (found == nullptr) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, found->framebuffer);
  width = found->width;
  height = found->height;
  isWindow = false;
  return true;
}

// Later draws keep the frame's camera and viewport size, even on a target of another size, and
// nothing is cleared on the way.
void GlRenderDevice::RetargetFrame(RenderTargetId target) {
  if (!drawing()) return;
  int width = 0;
  int height = 0;
  bool isWindow = false;
  if (!BindDrawTarget(target, width, height, isWindow)) {
    LogError("render: the frame cannot move to unknown render target " + FormatInt(target) + "; it stays where it was");
    // Binds the frame's current target again. The uniforms were not touched, so their y scale
    // still fits it.
    BindDrawTarget(frameTarget_, width, height, isWindow);
    glViewport(0, 0, frameView_.width, frameView_.height);
    return;
  }
  frameTarget_ = target;
  glViewport(0, 0, frameView_.width, frameView_.height);
  // The window is drawn upright and other targets flipped, so the block is rewritten. Draws
  // already issued keep the old values, since GL behaves as if commands ran in order.
  WriteFrameUniforms(frameView_, isWindow ? 1.0f : -1.0f);
}

void GlRenderDevice::WriteFrameUniforms(const FrameView& view, float clipYScale) {
  gl::FrameUniforms frame{};
  std::memcpy(frame.view, view.view.m.data(), sizeof(frame.view));
  std::memcpy(frame.projection, view.projection.m.data(), sizeof(frame.projection));
  const Vec3 light = view.lightDirection.Normalized();
  const float lightDirection[4] = {light.x, light.y, light.z, 0.0f};
  const float lightColor[4] = {view.lightColor.r, view.lightColor.g, view.lightColor.b, view.lightColor.a};
  // Ambient, y scale, width and height share one vec4: an off-screen frame of 1280 x 720 with
  // ambient 0.2 gives (0.2, -1, 1280, 720).
  const float settings[4] = {view.ambient, clipYScale, static_cast<float>(view.width), static_cast<float>(view.height)};
  std::memcpy(frame.lightDirection, lightDirection, sizeof(lightDirection));
  std::memcpy(frame.lightColor, lightColor, sizeof(lightColor));
  std::memcpy(frame.settings, settings, sizeof(settings));
  glBindBuffer(GL_UNIFORM_BUFFER, frameUniforms_);
  glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(frame), &frame);
}

void GlRenderDevice::EndFrame() {
  StopFrameTimer();
  frameEnded_ = true;
  // Counts gather in running_ and are published here, so a reader in mid-frame still sees the
  // frame before. A frame that drew nothing publishes zeros.
  stats_ = running_;
  frameHasTarget_ = false;
}

// Gives an empty image for an unknown target, and for target 0 when no frame of some size has been
// begun on it. The size for target 0 is that of the last such frame.
PixelImage GlRenderDevice::ReadPixels(RenderTargetId target) {
  PixelImage image;
  GLuint framebuffer = 0;
  bool topRowFirst = true;
  if (target == 0) {
    if (screenWidth_ <= 0 || screenHeight_ <= 0) return image;
    if (hasDefaultFramebuffer_) {
      topRowFirst = false;
    } else {
      if (screenStandIn_.framebuffer == 0) return image;
      framebuffer = screenStandIn_.framebuffer;
    }
    image.width = screenWidth_;
    image.height = screenHeight_;
  } else {
    const Target* found = FindTarget(target);
    if (found == nullptr) return image;
    framebuffer = found->framebuffer;
    image.width = found->width;
    image.height = found->height;
  }

  const size_t rowBytes = static_cast<size_t>(image.width) * 4;
  image.rgba.resize(rowBytes * static_cast<size_t>(image.height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  // Rows are packed with no padding, to match rowBytes. With an alignment of 8, a row of 3 pixels
  // would take 16 bytes instead of 12 and overrun the vector.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  if (!topRowFirst) {
    std::vector<std::uint8_t> row(rowBytes);
    // The window's first row is its bottom one, so rows swap from both ends inwards: with 3 rows,
    // 0 and 2 trade places and 1 stays. A single row is left alone.
    for (size_t top = 0, bottom = static_cast<size_t>(image.height) - 1; top < bottom; ++top, --bottom) {
      std::uint8_t* a = image.rgba.data() + top * rowBytes;
      std::uint8_t* b = image.rgba.data() + bottom * rowBytes;
      std::memcpy(row.data(), a, rowBytes);
      std::memcpy(a, b, rowBytes);
      std::memcpy(b, row.data(), rowBytes);
    }
  }
  return image;
}

void GlRenderDevice::BuildFixedGeometry() {
  const std::vector<std::uint8_t> white(4, 255);
  whiteTexture_ = MakeTexture(1, 1, white.data(), false);
  const std::vector<std::uint8_t> sprite = SoftRoundSprite(kBuiltInSpriteSize);
  spriteTexture_ = MakeTexture(kBuiltInSpriteSize, kBuiltInSpriteSize, sprite.data(), true);

  // Particles: a fan over the corners of the sprite's outline, then the
  // streamed ParticleInstance records, read as they are laid out.
  static_assert(sizeof(ParticleInstance) == 36, "ParticleInstance is streamed as it is laid out");
  glGenBuffers(1, &particleOutlines_);
  glGenVertexArrays(1, &particleArray_);
  // The square is only recorded here, because AddOutline uploads the whole list. The order
  // matters, as an outline's place in the list is its slot in the buffer.
  outlines_.push_back(SpriteOutline::FullQuad());
  AddOutline(VisibleOutline(kBuiltInSpriteSize, kBuiltInSpriteSize, sprite));
  glBindVertexArray(particleArray_);
  // A vertex array remembers the buffer and layout of each attribute, so drawing only has to bind
  // it. The corners advance per vertex, the particle records per instance.
  gl::FloatAttribute({particleOutlines_, sizeof(Vec2), false}, gl::kParticleCorner, 2, 0);
  const gl::VertexRecords particles{particleInstances_.name(), sizeof(ParticleInstance), true};
  // Position and size are read together as one vec4, so size has to follow position directly.
  // Four, four and one floats make up the 36 bytes asserted above.
  gl::FloatAttribute(particles, gl::kParticlePositionSize, 4, offsetof(ParticleInstance, position));
  gl::FloatAttribute(particles, gl::kParticleColor, 4, offsetof(ParticleInstance, color));
  gl::FloatAttribute(particles, gl::kParticleRotation, 1, offsetof(ParticleInstance, rotation));

  static_assert(sizeof(LineVertex) == 28, "LineVertex is streamed as it is laid out");
  glGenVertexArrays(1, &lineArray_);
  glBindVertexArray(lineArray_);
  const gl::VertexRecords lineVertices{lineVertices_.name(), sizeof(LineVertex), false};
  // Three floats of position and four of colour are the 28 bytes asserted above.
  gl::FloatAttribute(lineVertices, gl::kLinePosition, 3, offsetof(LineVertex, position));
  gl::FloatAttribute(lineVertices, gl::kLineColor, 4, offsetof(LineVertex, color));

  glGenVertexArrays(1, &passArray_);

  // UI vertices: x, y, u, v, r, g, b, a.
  glGenVertexArrays(1, &uiArray_);
  glBindVertexArray(uiArray_);
  // A vertex is 8 floats, 32 bytes: position at 0, uv at 8, colour at 16. Code that fills the UI
  // vertices has to keep this order.
  const gl::VertexRecords uiVertices{uiVertices_.name(), 8 * sizeof(float), false};
  gl::FloatAttribute(uiVertices, gl::kUiPosition, 2, 0);
  gl::FloatAttribute(uiVertices, gl::kUiUv, 2, 2 * sizeof(float));
  gl::FloatAttribute(uiVertices, gl::kUiColor, 4, 4 * sizeof(float));
  // Unbound so that later attribute set-up cannot change the UI array by accident.
  glBindVertexArray(0);
}

}  // namespace fc
