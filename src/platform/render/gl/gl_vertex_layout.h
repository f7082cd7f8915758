#pragma once
// Describing vertex data to the bound vertex array with GL ES 3.0's
// attribute pointers (WebGL 2 has no separate attribute formats): an
// attribute reads floats at an offset within the records of one buffer,
// per vertex or per instance.

#include <cstddef>

namespace fc::gl {

// A buffer read as records of `stride` bytes, one per vertex or, with
// perInstance, one per instance.
struct VertexRecords {
  unsigned buffer = 0;
  std::size_t stride = 0;
  bool perInstance = false;
};

// Enables attribute `location` of the bound vertex array as `components`
// floats at `offset` bytes into each record of `records`. Leaves the
// records' buffer bound to GL_ARRAY_BUFFER.
void FloatAttribute(const VertexRecords& records, unsigned location, int components, std::size_t offset);

}  // namespace fc::gl
