// The batches of a frame on the GL device: each sets all the state it
// draws with, so batches can come in any order.

#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

#include "platform/core/log.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_render_device.h"
#include "platform/render/gl/gl_shaders.h"
#include "platform/render/gl/gl_vertex_layout.h"
#include "platform/render/particle_coverage.h"

namespace fc {

namespace {

// The target's alpha accumulates coverage ("over") in every blended mode,
// so a render texture drawn later is as opaque as what was drawn into it.
void ApplyBlend(BlendMode blend) {
  switch (blend) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      return;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Colour weighs the source by its alpha, while alpha uses a weight of one so that coverage
      // is not multiplied by itself: 0.5 drawn over 0.5 gives 0.5 + 0.5 * (1 - 0.5) = 0.75.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      return;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      // The target's colour keeps its full weight, so light adds up: 0.8 at alpha 0.5 over 0.3
      // gives 0.4 + 0.3 = 0.7.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      return;
  }
}

// GL leaves the depth buffer alone while the test is off, so write matters to draws only together
// with test. The mask also governs glClear and stays set until the next call, which DrawImmediate
// has to allow for.
void ApplyDepth(bool test, bool write) {
  if (test) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(write ? GL_TRUE : GL_FALSE);
}

void BindTexture(GLuint texture) {
  // glBindTexture acts on the active unit, so unit 0 is selected first in case another was left
  // active.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
}

// Two triangles per quad (x, y, u, v, r, g, b, a per vertex), appended.
void AppendUiQuad(const UiQuad& quad, std::vector<float>& out) {
  const float corners[4][4] = {{quad.min.x, quad.min.y, quad.uvMin.x, quad.uvMin.y},
                               {quad.max.x, quad.min.y, quad.uvMax.x, quad.uvMin.y},
                               {quad.min.x, quad.max.y, quad.uvMin.x, quad.uvMax.y},
                               {quad.max.x, quad.max.y, quad.uvMax.x, quad.uvMax.y}};
  // Triangles 0-1-2 and 2-1-3 share the diagonal between corners 1 and 2, so they cover the quad
  // without overlapping. Six vertices of 8 floats make 48 floats per quad.
  for (int corner : {0, 1, 2, 2, 1, 3}) {
    out.insert(out.end(), corners[corner], corners[corner] + 4);
    out.insert(out.end(), {quad.color.r, quad.color.g, quad.color.b, quad.color.a});
  }
}

// Must match the length of the corner list in AppendUiQuad, since DrawUi turns quad indices into
// vertex offsets with it.
constexpr int kUiVerticesPerQuad = 6;

}  // namespace

void GlRenderDevice::DrawMeshes(const MeshBatch& batch) {
  if (batch.instances.empty() || !drawing()) return;
  // Mesh ids are positions in meshes_ plus one, so 0 is no mesh and id 3 is meshes_[2]. The insert
  // succeeds only for a new id, which keeps a bad batch from logging every frame.
  if (batch.mesh == 0 || batch.mesh > meshes_.size()) {
    if (reportedMeshes_.insert(batch.mesh).second) {
      LogError("render: a batch of unknown mesh " + FormatInt(batch.mesh) + " is not drawn");
    }
    return;
  }
  const Mesh& mesh = meshes_[batch.mesh - 1];
  const auto count = static_cast<GLsizei>(batch.instances.size());
  // CreateMesh tied the mesh's vertex array to this buffer, so filling it before the draw is
  // enough; no attribute is set up here.
  meshInstances_.Upload(batch.instances.data(), batch.instances.size() * sizeof(MeshInstance));

  // Only curved surfaces need the light worked out at every pixel; the
  // floor, boxes and every unlit batch take the program whose pixels just
  // multiply the colour by the texture.
  const bool perPixel = batch.lit && !mesh.flatFaces;
  // glUniform calls write to the program in use, so the program is chosen first and each location
  // is taken from that same program.
  glUseProgram(perPixel ? programs_.mesh : programs_.flatMesh);
  glUniform1i(perPixel ? programs_.meshLit : programs_.flatMeshLit, batch.lit ? 1 : 0);
  glUniform2f(perPixel ? programs_.meshUvScale : programs_.flatMeshUvScale, batch.uvScale.x, batch.uvScale.y);
  BindTexture(TextureFor(batch.texture, whiteTexture_));
  ApplyBlend(batch.blend);
  ApplyDepth(true, batch.depthWrite);
  glBindVertexArray(mesh.vertexArray);
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);

  running_.drawCalls += 1;
  running_.meshInstances += count;
}

// Builds a second vertex array at the mesh's first indirect draw and stores it in mesh, so callers
// must pass the entry of meshes_ itself, not a copy. It shares the mesh's vertex and index buffers
// but reads one Vec4 per instance. The array is left bound for the caller's draw.
unsigned GlRenderDevice::IndirectArrayFor(Mesh& mesh, unsigned instanceBuffer) {
  if (mesh.indirectArray == 0) {
    glGenVertexArrays(1, &mesh.indirectArray);
    glBindVertexArray(mesh.indirectArray);
    const gl::VertexRecords vertices{mesh.vertexBuffer, sizeof(MeshVertex), false};
    gl::FloatAttribute(vertices, gl::kMeshPosition, 3, offsetof(MeshVertex, position));
    gl::FloatAttribute(vertices, gl::kMeshNormal, 3, offsetof(MeshVertex, normal));
    gl::FloatAttribute(vertices, gl::kMeshUv, 2, offsetof(MeshVertex, uv));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  } else {
    glBindVertexArray(mesh.indirectArray);
  }
  // Set on every call: the array remembers the buffer of its last draw, and the next batch may
  // bring another.
  gl::FloatAttribute({instanceBuffer, sizeof(Vec4), true}, gl::kIndirectInstance, 4, 0);
  return mesh.indirectArray;
}

// Keyed by the text, so the same problem in several batches or frames is logged once.
void GlRenderDevice::ReportIndirect(const std::string& problem) {
  if (reportedIndirect_.insert(problem).second) LogError("render: an indirect batch is not drawn: " + problem);
}

void GlRenderDevice::UseIndirectProgram(const IndirectMeshBatch& batch) {
  glUseProgram(programs_.indirectMesh);
  glUniform1i(programs_.indirectLit, batch.lit ? 1 : 0);
  glUniform4f(programs_.indirectColor, batch.color.r, batch.color.g, batch.color.b, batch.color.a);
  BindTexture(whiteTexture_);
  ApplyBlend(batch.blend);
  ApplyDepth(true, batch.depthWrite);
}

void GlRenderDevice::DrawMeshesIndirect(const IndirectMeshBatch& batch) {
  if (!drawing()) return;
  std::optional<std::string> problem = IndirectBatchProblem(batch, *compute_);
  if (!problem && (batch.mesh == 0 || batch.mesh > meshes_.size())) problem = "its mesh is unknown";
  if (problem) {
    ReportIndirect(*problem);
    return;
  }
  Mesh& mesh = meshes_[batch.mesh - 1];
  // With the constant at 0 this branch is discarded and does not refer to DrawIndirectFromGpu, so
  // a build that leaves that method out still links.
  if constexpr (FC_GL_ES31 != 0) {
    if (gpuCompute_ != nullptr) {
      DrawIndirectFromGpu(batch, mesh);
      return;
    }
  }
  DrawIndirectFromCpu(batch, mesh);
}

void GlRenderDevice::DrawIndirectFromCpu(const IndirectMeshBatch& batch, Mesh& mesh) {
  // The twins wrote the arguments where the CPU reads them, so a count a
  // GPU would read past its buffers with is caught here, as the null
  // device catches it.
  IndexedIndirectArguments arguments;
  const std::span<const std::byte> argumentBytes = cpuCompute_->BufferContents(batch.arguments);
  std::memcpy(&arguments, argumentBytes.data() + batch.argumentsOffset, sizeof(arguments));
  // A count equal to the buffer's is allowed; beyond it the upload below would read past the end
  // of instanceBytes.
  if (arguments.instanceCount > static_cast<std::uint32_t>(compute_->BufferCount(batch.instances))) {
    ReportIndirect("its arguments ask for more instances than its instances buffer holds");
    return;
  }
  // Summed in 64 bits because 32 would wrap: firstIndex 4294967295 plus indexCount 3 would come
  // out as 2 and pass.
  if (static_cast<std::uint64_t>(arguments.firstIndex) + arguments.indexCount >
      static_cast<std::uint64_t>(mesh.indexCount)) {
    ReportIndirect("its arguments reach past the mesh's indices or vertices");
    return;
  }
  if (arguments.baseVertex != 0 || arguments.firstInstance != 0) {
    ReportIndirect("its arguments ask for a base vertex or a first instance, which plain instanced draws do not have");
    return;
  }
  const std::span<const std::byte> instanceBytes = cpuCompute_->BufferContents(batch.instances);
  indirectInstances_.Upload(instanceBytes.data(), static_cast<std::size_t>(arguments.instanceCount) * sizeof(Vec4));

  UseIndirectProgram(batch);
  IndirectArrayFor(mesh, indirectInstances_.name());
  // GL takes the offset into the bound index buffer as a pointer.
  const std::uintptr_t firstIndexByte = std::uintptr_t{arguments.firstIndex} * sizeof(std::uint32_t);
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(arguments.indexCount), GL_UNSIGNED_INT,
                          reinterpret_cast<const void*>(firstIndexByte),  // NOLINT(performance-no-int-to-ptr)
                          static_cast<GLsizei>(arguments.instanceCount));
  // Unbound so that a later index buffer binding cannot change this mesh's array.
  glBindVertexArray(0);

  running_.drawCalls += 1;
}

void GlRenderDevice::DrawParticles(const ParticleBatch& batch) {
  if (batch.particles.empty() || !drawing()) return;
  const auto count = static_cast<GLsizei>(batch.particles.size());
  particleInstances_.Upload(batch.particles.data(), batch.particles.size() * sizeof(ParticleInstance));

  glUseProgram(programs_.particle);
  BindTexture(TextureFor(batch.texture, spriteTexture_));
  ApplyBlend(batch.blend);
  // Tested but not written: nearer surfaces already in the depth buffer hide particles, but
  // particles do not hide one another.
  ApplyDepth(true, false);
  glBindVertexArray(particleArray_);
  const SpriteOutline& outline = OutlineFor(batch.texture);
  // The fan runs over the outline's corners, repeated for each particle. Its start and its count
  // must come from the same slot: texture 3 uses slot 4, so the fan starts at corner 4 *
  // kMostCorners.
  glDrawArraysInstanced(GL_TRIANGLE_FAN, OutlineFirstCorner(batch.texture), outline.count, count);

  running_.drawCalls += 1;
  running_.particles += count;
  if (countsParticleCoverage()) running_.particlePixels += BatchScreenPixels(frameView_, batch, outline);
}

void GlRenderDevice::DrawLines(const LineBatch& batch) {
  if (batch.triangles.size() < 3 || !drawing()) return;
  // A trailing partial triangle is not drawn.
  const size_t vertices = batch.triangles.size() / 3 * 3;
  lineVertices_.Upload(batch.triangles.data(), vertices * sizeof(LineVertex));

  glUseProgram(programs_.line);
  ApplyBlend(BlendMode::Alpha);
  ApplyDepth(true, false);
  glBindVertexArray(lineArray_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices));

  running_.drawCalls += 1;
}

void GlRenderDevice::DrawImmediate(const ImmediateBatch& batch) {
  if (!drawing()) return;
  for (const ImmediateCommand& command : batch.commands) {
    if (command.kind == ImmediateCommand::Kind::Clear) {
      GLbitfield mask = 0;
      if (command.clearColor) {
        // glClear obeys the colour mask, so all four channels are opened first.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(command.color.r, command.color.g, command.color.b, command.color.a);
        mask |= GL_COLOR_BUFFER_BIT;
      }
      if (command.clearDepth) {
        glDepthMask(GL_TRUE);  // a masked depth buffer would not clear
        glClearDepthf(1.0f);
        mask |= GL_DEPTH_BUFFER_BIT;
      }
      if (mask != 0) glClear(mask);
      continue;
    }
    if (command.vertices.size() < 3) continue;
    // Integer division drops an incomplete triangle: 8 vertices become 8 / 3 * 3 = 6.
    const size_t vertices = command.vertices.size() / 3 * 3;
    // The buffer is shared with DrawLines and with the other commands, so each command uploads and
    // draws before the next one overwrites it.
    lineVertices_.Upload(command.vertices.data(), vertices * sizeof(LineVertex));
    glUseProgram(programs_.immediate);
    glUniformMatrix4fv(programs_.immediateMatrix, 1, GL_FALSE, command.matrix.m.data());
    ApplyBlend(command.blend);
    ApplyDepth(false, false);
    glBindVertexArray(lineArray_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices));
    running_.drawCalls += 1;
  }
}

void GlRenderDevice::Blit(const BlitPass& pass) {
  if (!drawing()) return;
  PassProgram* program = pass.shader == 0 ? &copyPass_ : VariantFor(pass);
  if (program == nullptr || program->program == 0) return;
  // colorTexture gives 0 for a target it does not find, so source 0 has to be ruled out first;
  // otherwise a pass without a source could seem to read its own target.
  if (pass.source != 0 && pass.source == colorTexture(pass.target.id)) {
    // Reading the picture being written is undefined on the GPU.
    if (reportedTextures_.insert(pass.source).second) {
      LogError("render: a full-screen pass cannot read the target it draws into; it is not drawn");
    }
    return;
  }
  int width = 0;
  int height = 0;
  bool isWindow = false;
  if (!BindDrawTarget(pass.target.id, width, height, isWindow)) {
    LogError("render: a full-screen pass into unknown render target " + FormatInt(pass.target.id) + " is not drawn");
  } else {
    glViewport(0, 0, width, height);
    glUseProgram(program->program);
    glUniform1f(program->flipLocation, isWindow ? 1.0f : 0.0f);
    const size_t index = pass.source - 1;
    const auto [sourceWidth, sourceHeight] =
        pass.source != 0 && index < textureSizes_.size() ? textureSizes_[index] : std::pair<int, int>{1, 1};
    // Texel size, then picture size: a 256 x 128 source gives (1/256, 1/128, 256, 128). Without a
    // known source the size is 1 x 1, which also avoids a division by zero.
    glUniform4f(program->texelLocation, 1.0f / static_cast<float>(sourceWidth), 1.0f / static_cast<float>(sourceHeight),
                static_cast<float>(sourceWidth), static_cast<float>(sourceHeight));
    for (const FloatProperty& property : pass.floats) {
      const int location = FloatLocation(*program, property.name);
      // A property the compiled program does not use has location -1 and is skipped.
      if (location >= 0) glUniform1f(location, property.value);
    }
    BindTexture(TextureFor(pass.source, whiteTexture_));
    ApplyBlend(BlendMode::Opaque);
    ApplyDepth(false, false);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindVertexArray(passArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    running_.drawCalls += 1;
    running_.fullScreenPasses += 1;
  }
  // The frame goes on where it drew.
  BindDrawTarget(frameTarget_, width, height, isWindow);
  // The pass set the viewport to its own target's size, so the frame's is put back, even when the
  // target was unknown.
  glViewport(0, 0, frameView_.width, frameView_.height);
}

void GlRenderDevice::DrawUi(const UiBatch& batch) {
  if (batch.quads.empty() || !drawing()) return;
  uiScratch_.clear();
  for (const UiQuad& quad : batch.quads) AppendUiQuad(quad, uiScratch_);
  uiVertices_.Upload(uiScratch_.data(), uiScratch_.size() * sizeof(float));

  glUseProgram(programs_.ui);
  ApplyBlend(BlendMode::Alpha);
  ApplyDepth(false, false);
  glBindVertexArray(uiArray_);
  // One draw per run of quads that share a texture, in the batch's order.
  size_t runStart = 0;
  // Runs one step past the last quad so that the final run is drawn too. Textures 5, 5, 7 give a
  // draw of 12 vertices from vertex 0 at i = 2, then one of 6 from vertex 12 at i = 3.
  for (size_t i = 1; i <= batch.quads.size(); ++i) {
    if (i < batch.quads.size() && batch.quads[i].texture == batch.quads[runStart].texture) continue;
    BindTexture(TextureFor(batch.quads[runStart].texture, whiteTexture_));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(runStart) * kUiVerticesPerQuad,
                 static_cast<GLsizei>(i - runStart) * kUiVerticesPerQuad);
    running_.drawCalls += 1;
    runStart = i;
  }
  running_.uiQuads += static_cast<int>(batch.quads.size());
}

}  // namespace fc
