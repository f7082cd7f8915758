/*
 * Keeps resources in vectors and copies each accepted batch into a frame record. A resource's id
 * is its index plus one, so 0 can mean none and a bounds check catches ids that were never handed
 * out. BeginFrame clears the record and the running figures, the draw methods add to both, and
 * EndFrame publishes them through lastFrame() and stats(). Until then both accessors still show
 * the previous frame. Draws belong between the two calls, because BeginFrame discards whatever was
 * recorded before it.
 */
#include "platform/render/null_render_device.h"

#include <cstring>
#include <string>

#include "platform/core/log.h"
#include "platform/render/particle_coverage.h"
#include "platform/render/soft_sprite.h"

namespace fc {

// Works out the outline of texture 0 once, so that OutlineFor can hand it out by reference for
// batches that name no sprite.
NullRenderDevice::NullRenderDevice()
    : builtInOutline_(VisibleOutline(kBuiltInSpriteSize, kBuiltInSpriteSize, SoftRoundSprite(kBuiltInSpriteSize))) {}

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
  // Overwrites the slot in place so the id stays valid. Recorded batches hold the mesh id, not the
  // geometry, so looking up a mesh of lastFrame() after this gives the new data.
  meshes_[id - 1] = mesh;
  ++meshUpdates_;
  return true;
}

// The pointer goes into meshes_, so a later CreateMesh may leave it dangling when the vector
// grows; don't keep it across one.
const MeshData* NullRenderDevice::mesh(MeshId id) const {
  if (id == 0 || id > meshes_.size()) return nullptr;
  return &meshes_[id - 1];
}

TextureId NullRenderDevice::CreateTexture(int width, int height, const std::vector<std::uint8_t>& rgba, bool) {
  if (!PixelsAreUsable(width, height, rgba)) {
    LogError("render: a texture needs a positive size and width x height x 4 bytes");
    return 0;
  }
  // Only the outline is kept, not the pixels. Each push here must go with one step of
  // textureCount_, because OutlineFor finds a texture's outline at id - 1.
  outlines_.push_back(VisibleOutline(width, height, rgba));
  return static_cast<TextureId>(++textureCount_);
}

TextureId NullRenderDevice::CreateTiledTexture(int width, int height, const std::vector<std::uint8_t>& rgba) {
  const TextureId id = CreateTexture(width, height, rgba, true);
  // back() is the entry CreateTexture has just pushed. After a refusal nothing was pushed, and the
  // write would hit another texture's outline or an empty vector, hence the test of the id.
  if (id != 0) outlines_.back() = SpriteOutline::FullQuad();  // as the GL device: mipmaps spread it
  return id;
}

const SpriteOutline& NullRenderDevice::OutlineFor(TextureId id) const {
  // Static because the function returns a reference, which must outlive the call.
  static const SpriteOutline kFullQuad = SpriteOutline::FullQuad();
  if (id == 0) return builtInOutline_;
  return id <= outlines_.size() ? outlines_[id - 1] : kFullQuad;
}

RenderTargetId NullRenderDevice::CreateRenderTarget(int width, int height) {
  return CreateRenderTarget(RenderTextureDescriptor{.width = width, .height = height});
}

RenderTargetId NullRenderDevice::CreateRenderTarget(const RenderTextureDescriptor& descriptor) {
  if (!DescriptorIsUsable(descriptor)) {
    LogError("render: a render target needs a positive size and a depth buffer of 0 or 24 bits");
    return 0;
  }
  // A target's colour texture takes its id from the same sequence as ordinary textures, so it
  // needs an outline entry too: after two textures, the first target gets texture 3 and
  // outlines_[2].
  outlines_.push_back(SpriteOutline::FullQuad());
  targets_.push_back({descriptor.width, descriptor.height, static_cast<TextureId>(++textureCount_)});
  return static_cast<RenderTargetId>(targets_.size());
}

void NullRenderDevice::DestroyRenderTarget(RenderTargetId target) {
  if (target == 0 || target > targets_.size()) return;
  // The slot stays and is only marked dead. Erasing it would shift the later targets and change
  // what their ids mean.
  targets_[target - 1].live = false;
}

const NullRenderDevice::Target* NullRenderDevice::FindTarget(RenderTargetId id) const {
  if (id == 0 || id > targets_.size() || !targets_[id - 1].live) return nullptr;
  return &targets_[id - 1];
}

int NullRenderDevice::liveRenderTargets() const {
  int live = 0;
  for (const Target& target : targets_) live += target.live ? 1 : 0;
  return live;
}

TextureId NullRenderDevice::colorTexture(RenderTargetId target) const {
  const Target* found = FindTarget(target);
  return found ? found->texture : 0;
}

ShaderId NullRenderDevice::CreateShader(const ShaderSource& source) {
  if (source.passes.empty()) {
    LogError("render: program \"" + source.name + "\" has no pass");
    return 0;
  }
  shaders_.push_back(source);
  return static_cast<ShaderId>(shaders_.size());
}

void NullRenderDevice::Blit(const BlitPass& pass) {
  std::string program = "copy";
  if (pass.shader != 0) {
    const bool known = pass.shader <= shaders_.size();
    const ShaderSource* source = known ? &shaders_[pass.shader - 1] : nullptr;
    // The tests run in this order so that source is known to be set, and the pass number not
    // negative, before the size comparison.
    if (source == nullptr || pass.pass < 0 || static_cast<size_t>(pass.pass) >= source->passes.size()) {
      // insert() yields true only for a new key, so each pair of program and pass is logged once.
      // The third field is fixed at 0, so other keywords don't cause a second report.
      if (reportedBlits_.insert({pass.shader, pass.pass, 0}).second) {
        LogError("render: program " + FormatInt(pass.shader) + " has no pass " + FormatInt(pass.pass) +
                 "; nothing is drawn");
      }
      return;
    }
    // The set drops repeats, so its size is the number of variants built. The plain copy, shader
    // 0, never gets here and adds none.
    variants_.insert({pass.shader, pass.pass, source->KeywordMask(pass.keywords)});
    program = source->name;
  }
  current_.blits.push_back({pass, std::move(program)});
  running_.drawCalls += 1;
  running_.fullScreenPasses += 1;
}

void NullRenderDevice::RetargetFrame(RenderTargetId target) { current_.finalTarget = target; }

void NullRenderDevice::BeginFrame(const FrameView& view, RenderTargetId target) {
  current_ = RecordedFrame{};
  current_.view = view;
  current_.target = target;
  current_.finalTarget = target;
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

namespace {

// Why draw arguments would read past the mesh or the instances, or nothing.
std::optional<std::string> ArgumentsProblem(const IndexedIndirectArguments& arguments, const MeshData& mesh,
                                            int instances) {
  // Equal counts pass: 8 instances in a buffer of 8 are accepted, 9 are refused.
  if (arguments.instanceCount > static_cast<std::uint32_t>(instances)) {
    return "its arguments ask for more instances than its instances buffer holds";
  }
  // Summed in 64 bits so that two large 32-bit values cannot wrap round to a small end. With 36
  // indices, a first index of 30 and a count of 12 give 42 and are refused.
  const std::uint64_t end = static_cast<std::uint64_t>(arguments.firstIndex) + arguments.indexCount;
  if (end > mesh.indices.size()) return "its arguments reach past the mesh's indices or vertices";
  for (std::uint64_t i = arguments.firstIndex; i < end; ++i) {
    if (static_cast<std::uint64_t>(mesh.indices[i]) + arguments.baseVertex >= mesh.vertices.size()) {
      return "its arguments reach past the mesh's indices or vertices";
    }
  }
  return std::nullopt;
}

}  // namespace

void NullRenderDevice::DrawMeshesIndirect(const IndirectMeshBatch& batch) {
  // The order matters: this check proves that the arguments lie within their buffer before they
  // are copied out, and the mesh test comes before the mesh is dereferenced.
  std::optional<std::string> problem = IndirectBatchProblem(batch, compute_);
  if (!problem && mesh(batch.mesh) == nullptr) problem = "its mesh is unknown";
  if (!problem) {
    // The twins wrote the arguments where the CPU can see them: a count a
    // GPU would read past its buffers with is caught here.
    IndexedIndirectArguments arguments;
    const std::span<const std::byte> bytes = compute_.BufferContents(batch.arguments);
    std::memcpy(&arguments, bytes.data() + batch.argumentsOffset, sizeof(arguments));
    problem = ArgumentsProblem(arguments, *mesh(batch.mesh), compute_.BufferCount(batch.instances));
  }
  if (problem) {
    // Keyed by the text of the reason, so a second batch with the same problem is skipped without
    // another log line.
    if (reportedIndirect_.insert(*problem).second) LogError("render: an indirect batch is not drawn: " + *problem);
    return;
  }
  current_.indirectMeshes.push_back(batch);
  running_.drawCalls += 1;
}

void NullRenderDevice::DrawParticles(const ParticleBatch& batch) {
  if (batch.particles.empty()) return;
  current_.particles.push_back(batch);
  running_.drawCalls += 1;
  running_.particles += static_cast<int>(batch.particles.size());
  if (countsParticleCoverage()) {
    // Uses the view given to BeginFrame, which RetargetFrame leaves unchanged, so pixels are
    // counted at that view's size even after a change of target.
    running_.particlePixels += BatchScreenPixels(current_.view, batch, OutlineFor(batch.texture));
  }
}

void NullRenderDevice::DrawLines(const LineBatch& batch) {
  if (batch.triangles.size() < 3) return;
  current_.lines.push_back(batch);
  running_.drawCalls += 1;
}

void NullRenderDevice::DrawImmediate(const ImmediateBatch& batch) {
  if (batch.commands.empty()) return;
  current_.immediate.push_back(batch);
  // A batch of clears alone is still recorded but adds no draw calls.
  running_.drawCalls += ImmediateDrawCalls(batch);
}

void NullRenderDevice::DrawUi(const UiBatch& batch) {
  if (batch.quads.empty()) return;
  current_.ui.push_back(batch);
  running_.drawCalls += UiDrawCalls(batch);
  running_.uiQuads += static_cast<int>(batch.quads.size());
}

void NullRenderDevice::EndFrame() {
  // current_ is reset after the move because a moved-from record has unspecified contents.
  last_ = std::move(current_);
  current_ = RecordedFrame{};
  stats_ = running_;
}

// The size comes from the target, but the colour is that of the last completed frame, whichever
// target it drew on. A destroyed or unknown target gives a 0 x 0 image.
PixelImage NullRenderDevice::ReadPixels(RenderTargetId target) {
  PixelImage image;
  if (target == 0) {
    image.width = last_.view.width;
    image.height = last_.view.height;
  } else if (const Target* found = FindTarget(target)) {
    image.width = found->width;
    image.height = found->height;
  } else {
    return image;
  }
  const Rgba c = last_.view.background;
  // Clamps to 0..1 and rounds to nearest by adding a half before the cast cuts the fraction: 0.5
  // becomes 127.5 + 0.5 = 128.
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
