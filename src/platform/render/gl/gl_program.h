#pragma once
// Building GLSL ES programs on the current context. Handles are GL object
// names (0 is none), kept as plain integers so that no GL header is needed.

#include <string>
#include <string_view>

namespace fc::gl {

// Compiles a vertex and a fragment shader and links them. On failure
// returns 0 and puts one line in *error naming `label` and carrying the
// compiler's or linker's log.
unsigned BuildProgram(std::string_view label, const char* vertexSource, const char* fragmentSource, std::string* error);
// The same for one compute shader.
unsigned BuildComputeProgram(std::string_view label, const char* source, std::string* error);

}  // namespace fc::gl
