#pragma once
// Describing vertex data to the bound vertex array with ES 3.1's separate
// attribute formats: attributes read floats at an offset within a binding
// point, and a buffer is attached to a binding point with its stride.

#include <cstddef>

namespace fc::gl {

// Binding points used by every vertex array of the device.
inline constexpr unsigned kPerVertexBinding = 0;
inline constexpr unsigned kPerInstanceBinding = 1;

// Enables attribute `location` as `components` floats at `offset` bytes
// into each record of `binding`.
void FloatAttribute(unsigned location, int components, std::size_t offset, unsigned binding);

// Attaches buffer to binding with records of `stride` bytes, advancing per
// instance when the binding is kPerInstanceBinding.
void AttachBuffer(unsigned binding, unsigned buffer, std::size_t stride);

}  // namespace fc::gl
