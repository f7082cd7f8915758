#include "platform/render/gl/gl_stream_buffer.h"

#include <algorithm>

#include "platform/render/gl/gl_api.h"

namespace fc::gl {

namespace {

// Small enough to be nothing next to a frame, large enough that a few
// hundred instances never make the buffer grow.
constexpr std::size_t kInitialCapacity = std::size_t{64} * 1024;

}  // namespace

StreamBuffer::StreamBuffer() {
  glGenBuffers(1, &name_);
  // Binding makes the buffer object, so vertex arrays can attach it before
  // the first upload.
  glBindBuffer(GL_ARRAY_BUFFER, name_);
}

StreamBuffer::~StreamBuffer() { glDeleteBuffers(1, &name_); }

void StreamBuffer::Upload(const void* data, std::size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, name_);
  if (bytes > capacity_) capacity_ = std::max({bytes, capacity_ * 2, kInitialCapacity});
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace fc::gl
