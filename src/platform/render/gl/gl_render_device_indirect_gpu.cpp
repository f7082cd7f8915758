// Indirect draws from the GPU compute device's buffers: the arguments a
// kernel wrote are read by the GPU itself.

#include <cstdint>

#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_render_device.h"

// glDrawElementsIndirect is GL ES 3.1's; a build without it draws from the
// CPU compute device only.
#if FC_GL_ES31

namespace fc {

void GlRenderDevice::DrawIndirectFromGpu(const IndirectMeshBatch& batch, Mesh& mesh) {
  const GLuint instances = gpuCompute_->BufferForDraw(batch.instances);
  const GLuint arguments = gpuCompute_->BufferForDraw(batch.arguments);

  UseIndirectProgram(batch);
  IndirectArrayFor(mesh, instances);
  glBindBuffer(GL_DRAW_INDIRECT_BUFFER, arguments);
  // GL takes the offset into the bound arguments buffer as a pointer.
  const auto offset = static_cast<std::uintptr_t>(batch.argumentsOffset);
  glDrawElementsIndirect(GL_TRIANGLES, GL_UNSIGNED_INT,
                         reinterpret_cast<const void*>(offset));  // NOLINT(performance-no-int-to-ptr)
  glBindBuffer(GL_DRAW_INDIRECT_BUFFER, 0);
  glBindVertexArray(0);

  running_.drawCalls += 1;
}

}  // namespace fc

#endif
