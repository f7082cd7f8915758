#pragma once
// Building GLSL ES programs on the current context. Handles are GL object
// names (0 is none), kept as plain integers so that no GL header is needed.

#include <string>
#include <string_view>

namespace fc::gl {

// Compiles a vertex and a fragment shader and links them. On failure
// returns 0 and puts one line in *error naming `label` and carrying the
// compiler's or linker's log. The program is connected (ConnectProgram).
unsigned BuildProgram(std::string_view label, const char* vertexSource, const char* fragmentSource, std::string* error);
// Points the program's "Frame" block at kFrameBlockBinding and its picture
// sampler at texture unit 0, as ES 3.10 sources would say in layout
// qualifiers that ES 3.00 lacks.
void ConnectProgram(unsigned program);
// The same for one compute shader (GL ES 3.1 builds only).
unsigned BuildComputeProgram(std::string_view label, const char* source, std::string* error);

}  // namespace fc::gl
