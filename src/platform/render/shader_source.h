#pragma once
// A full-screen drawing program: fragment code for one or more passes, a
// part shared by every pass, and the keywords (on/off switches) that select
// its variants. A variant is the program compiled with the keywords that
// are on defined as 1; the devices compile each variant once and keep it.
//
// The text of a program file:
//
//   #pragma keywords LOW_QUALITY GAMMA_BLENDING   (any number of such lines)
//   ... code shared by every pass ...
//   #pragma pass luminance                        (starts pass 0)
//   void main() { o_color = ...; }
//   #pragma pass blend                            (starts pass 1)
//   ...
//
// Each pass sees, before the shared code (GLSL ES 3.10, high precision; on
// a GL ES 3.0 device GLSL ES 3.00 with textureGather written out as four
// texel reads):
//   sampler2D u_source      the source picture, uv (0, 0) at its top left
//   vec4      u_sourceTexel 1 / width, 1 / height, width, height of the source
//   in vec2   v_uv          this pixel's centre in the source's uv
//   out vec4  o_color
// and every float property the material sets is a `uniform float` of the
// same name that the program declares.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fc {

struct ShaderPass {
  std::string name;
  std::string code;
  int firstLine = 1;  // line of `code` in the file, for compiler messages
};

struct ShaderSource {
  std::string name;
  std::vector<std::string> keywords;  // declared, in file order
  std::string common;
  int commonFirstLine = 1;
  std::vector<ShaderPass> passes;

  // The bit of each declared keyword that is on in `enabled`; keywords the
  // program does not declare select nothing.
  std::uint32_t KeywordMask(const std::vector<std::string>& enabled) const;
};

// What materials refer to: one loaded program, shared.
using Shader = std::shared_ptr<const ShaderSource>;

// The most keywords one program may declare (variants are keyed by a mask).
inline constexpr int kMaxShaderKeywords = 16;

// Parses a program file. On a fault (no pass, a pass with no name or a
// name given twice, a keyword that is not an identifier or is declared
// twice, too many keywords) returns nothing and puts one line in *error
// saying what is wrong, with its line number.
std::optional<ShaderSource> ParseShaderSource(std::string name, std::string_view text, std::string* error);

}  // namespace fc
