#pragma once
// A GL array buffer whose whole contents are replaced for each draw: the
// per-instance data of a batch, the vertices of lines and UI quads.
//
// Each upload orphans the previous storage (so the GPU may still read it
// while the new data goes in) and keeps the capacity, which only grows, so
// a warm buffer allocates nothing on our side frame after frame.

#include <cstddef>

namespace fc::gl {

class StreamBuffer {
 public:
  StreamBuffer();  // needs a current context
  ~StreamBuffer();
  StreamBuffer(const StreamBuffer&) = delete;
  StreamBuffer& operator=(const StreamBuffer&) = delete;

  // Replaces the contents with `bytes` bytes from data. Leaves the buffer
  // bound to GL_ARRAY_BUFFER.
  void Upload(const void* data, std::size_t bytes);

  unsigned name() const { return name_; }
  std::size_t capacity() const { return capacity_; }

 private:
  unsigned name_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace fc::gl
