#include "platform/render/gl/gl_vertex_layout.h"

#include <GLES3/gl31.h>

namespace fc::gl {

void FloatAttribute(unsigned location, int components, std::size_t offset, unsigned binding) {
  glEnableVertexAttribArray(location);
  glVertexAttribFormat(location, components, GL_FLOAT, GL_FALSE, static_cast<GLuint>(offset));
  glVertexAttribBinding(location, binding);
}

void AttachBuffer(unsigned binding, unsigned buffer, std::size_t stride) {
  glBindVertexBuffer(binding, buffer, 0, static_cast<GLsizei>(stride));
  glVertexBindingDivisor(binding, binding == kPerInstanceBinding ? 1 : 0);
}

}  // namespace fc::gl
