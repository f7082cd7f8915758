#include "platform/render/gl/gl_vertex_layout.h"

#include <cstdint>

#include "platform/render/gl/gl_api.h"

namespace fc::gl {

void FloatAttribute(const VertexRecords& records, unsigned location, int components, std::size_t offset) {
  glBindBuffer(GL_ARRAY_BUFFER, records.buffer);
  glEnableVertexAttribArray(location);
  // GL takes the offset into the bound buffer as a pointer.
  glVertexAttribPointer(
      location, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(records.stride),
      reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset)));  // NOLINT(performance-no-int-to-ptr)
  glVertexAttribDivisor(location, records.perInstance ? 1 : 0);
}

}  // namespace fc::gl
