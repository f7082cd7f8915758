#include "platform/render/gl/gl_shaders.h"

namespace fc::gl {

namespace {

// Shared by both stages of every program: the block must be declared
// alike in each stage, precision included.
const char* const kPrelude = R"(#version 300 es
precision highp float;
layout(std140) uniform Frame {
  mat4 view;
  mat4 projection;
  vec4 lightDirection;
  vec4 lightColor;
  vec4 settings;
} frame;
)";

// Clip-space position with the frame's y scale applied.
const char* const kPlace = R"(
vec4 Place(vec4 clip) { return vec4(clip.x, clip.y * frame.settings.y, clip.zw); }
)";

std::string Stage(const char* body) { return std::string(kPrelude) + body; }

// The colour the vertices carry, as it is: lines and immediate triangles.
constexpr const char* kVertexColourFragment = R"(
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";
std::string VertexStage(const char* body) { return std::string(kPrelude) + kPlace + body; }

// The vertices' colour times the texture on unit 0: particles and the UI.
constexpr const char* kTexturedColourFragment = R"(
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color * texture(u_texture, v_uv); }
)";

// Lines and immediate triangles: a position and a colour per vertex, the
// position taken to clip space by toClip (a GLSL matrix expression) after
// the declarations it needs.
ProgramSource VertexColourProgram(const char* declarations, const char* toClip) {
  std::string body = "\n";
  body += declarations;
  body += R"(layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
out vec4 v_color;
void main() {
  v_color = a_color;
  gl_Position = Place()";
  body += toClip;
  body += R"( * vec4(a_position, 1.0));
}
)";
  return {VertexStage(body.c_str()), Stage(kVertexColourFragment)};
}

// The full-screen triangle: clip (-1, -1), (3, -1), (-1, 3). Off-screen
// targets keep their top row first in memory, as their sources do, so uv
// follows clip space there; the window's rows run from the bottom.
constexpr const char* kFullScreenVertex = R"(
precision highp float;
uniform float u_flipY;
out vec2 v_uv;
void main() {
  vec2 clip = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_uv = (clip + 1.0) * 0.5;
  if (u_flipY > 0.5) v_uv.y = 1.0 - v_uv.y;
  gl_Position = vec4(clip, 0.0, 1.0);
}
)";

constexpr const char* kPassPrelude = R"(precision highp float;
uniform sampler2D u_source;
uniform vec4 u_sourceTexel;
in vec2 v_uv;
out vec4 o_color;
)";

// GLSL ES 3.00 has no textureGather: the same four texels of the source
// (clamped at its edges, as render targets' pictures are), read one by
// one, in the order the ES 3.10 built-in gives them: (i0, j1), (i1, j1),
// (i1, j0), (i0, j0) around the texel corner nearest to uv.
constexpr const char* kGatherOnEs300 = R"(
vec4 textureGather(sampler2D picture, vec2 uv, int component) {
  ivec2 size = textureSize(picture, 0);
  ivec2 low = ivec2(floor(uv * vec2(size) - 0.5));
  ivec2 top = size - 1;
  ivec2 i0j0 = clamp(low, ivec2(0), top);
  ivec2 i1j1 = clamp(low + 1, ivec2(0), top);
  return vec4(texelFetch(picture, ivec2(i0j0.x, i1j1.y), 0)[component],
              texelFetch(picture, i1j1, 0)[component],
              texelFetch(picture, ivec2(i1j1.x, i0j0.y), 0)[component],
              texelFetch(picture, i0j0, 0)[component]);
}
)";

std::string VersionLine(PassDialect dialect) {
  return dialect == PassDialect::Es310 ? "#version 310 es\n" : "#version 300 es\n";
}

// The light on a surface of this normal (of any length): the ambient share
// plus the rest by how squarely the surface faces the light, in its colour.
constexpr const char* kLightFunction = R"(
vec3 Light(vec3 normal) {
  float normalLength = length(normal);
  vec3 unit = normalLength > 0.0 ? normal / normalLength : vec3(0.0);
  float facing = max(0.0, dot(unit, -frame.lightDirection.xyz));
  float ambient = frame.settings.x;
  return (ambient + (1.0 - ambient) * facing) * frame.lightColor.rgb;
}
)";

// Lit or unlit meshes: the vertex colour times the texture on unit 0, lit
// by the interpolated normal.
constexpr const char* kMeshFragment = R"(
uniform int u_lit;
uniform sampler2D u_texture;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  vec4 color = v_color * texture(u_texture, v_uv);
  if (u_lit != 0) color.rgb *= Light(v_normal);
  o_color = color;
}
)";

// A mesh instance's vertex: the model matrix's columns and the colour per
// instance. With LIGHT_AT_VERTICES the colour leaves lit; otherwise the
// normal goes on to the pixels.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec4 a_color;
uniform vec2 u_uvScale;
#if LIGHT_AT_VERTICES
uniform int u_lit;
#else
out vec3 v_normal;
#endif
out vec2 v_uv;
out vec4 v_color;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  // Normals go through the inverse transpose of the model's 3 x 3 part, so
  // they stay perpendicular to surfaces under non-uniform scale. The
  // cofactor matrix (columns b x c, c x a, a x b) is that inverse transpose
  // times the determinant: the same direction once normalised, with the
  // determinant's sign undoing the flip of mirroring scales.
  vec3 a = model[0].xyz;
  vec3 b = model[1].xyz;
  vec3 c = model[2].xyz;
  mat3 cofactor = mat3(cross(b, c), cross(c, a), cross(a, b));
  float handedness = dot(a, cross(b, c)) < 0.0 ? -1.0 : 1.0;
  vec3 normal = cofactor * a_normal * handedness;
  v_uv = a_uv * u_uvScale;
  v_color = a_color;
#if LIGHT_AT_VERTICES
  if (u_lit != 0) v_color.rgb *= Light(normal);
#else
  v_normal = normal;
#endif
  gl_Position = Place(frame.projection * frame.view * model * vec4(a_position, 1.0));
}
)";

}  // namespace

ProgramSource FullScreenPass(const ShaderSource& source, int pass, std::uint32_t keywordMask, PassDialect dialect) {
  std::string fragment = VersionLine(dialect);
  for (size_t i = 0; i < source.keywords.size(); ++i) {
    if ((keywordMask & (1u << i)) != 0) fragment += "#define " + source.keywords[i] + " 1\n";
  }
  fragment += kPassPrelude;
  if (dialect == PassDialect::Es300) fragment += kGatherOnEs300;
  // Compiler messages name the lines of the program's file.
  fragment += "#line " + std::to_string(source.commonFirstLine) + "\n";
  fragment += source.common;
  const ShaderPass& chosen = source.passes[static_cast<size_t>(pass)];
  fragment += "#line " + std::to_string(chosen.firstLine) + "\n";
  fragment += chosen.code;
  return {VersionLine(dialect) + kFullScreenVertex, fragment};
}

ProgramSource CopyPass() {
  return {VersionLine(PassDialect::Es300) + kFullScreenVertex, VersionLine(PassDialect::Es300) + kPassPrelude + R"(
void main() { o_color = texture(u_source, v_uv); }
)"};
}

ProgramSource MeshProgram() {
  std::string vertex = "#define LIGHT_AT_VERTICES 0\n";
  vertex += kMeshVertex;
  std::string fragment = kLightFunction;
  fragment += kMeshFragment;
  return {VertexStage(vertex.c_str()), Stage(fragment.c_str())};
}

ProgramSource FlatMeshProgram() {
  std::string vertex = "#define LIGHT_AT_VERTICES 1\n";
  vertex += kLightFunction;
  vertex += kMeshVertex;
  // The vertex colour comes lit already, so the pixels only take the texture.
  return {VertexStage(vertex.c_str()), Stage(kTexturedColourFragment)};
}

ProgramSource IndirectMeshProgram() {
  return {VertexStage(R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_instance;
uniform vec4 u_color;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
  // xyz places the instance, w scales it uniformly: normals keep their
  // direction.
  v_normal = a_normal;
  v_uv = a_uv;
  v_color = u_color;
  vec3 world = a_instance.xyz + a_position * a_instance.w;
  gl_Position = Place(frame.projection * frame.view * vec4(world, 1.0));
}
)"),
          Stage((std::string(kLightFunction) + kMeshFragment).c_str())};
}

ProgramSource ParticleProgram() {
  return {VertexStage(R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_positionSize;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_rotation;
out vec2 v_uv;
out vec4 v_color;
void main() {
  // The quad is built in view space, so it always faces the camera; a
  // positive rotation turns it counter-clockwise as the viewer sees it.
  float angle = radians(a_rotation);
  float s = sin(angle);
  float c = cos(angle);
  vec2 corner = vec2(c * a_corner.x - s * a_corner.y, s * a_corner.x + c * a_corner.y);
  vec4 eye = frame.view * vec4(a_positionSize.xyz, 1.0);
  eye.xy += corner * a_positionSize.w;
  v_uv = vec2(a_corner.x + 0.5, 0.5 - a_corner.y);
  v_color = a_color;
  gl_Position = Place(frame.projection * eye);
}
)"),
          Stage(kTexturedColourFragment)};
}

ProgramSource LineProgram() { return VertexColourProgram("", "frame.projection * frame.view"); }

ProgramSource ImmediateProgram() { return VertexColourProgram("uniform mat4 u_matrix;\n", "u_matrix"); }

ProgramSource UiProgram() {
  return {VertexStage(R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
out vec2 v_uv;
out vec4 v_color;
void main() {
  // Pixels from the top left to normalised device coordinates (y up).
  vec2 size = frame.settings.zw;
  vec2 ndc = vec2(a_position.x / size.x * 2.0 - 1.0, 1.0 - a_position.y / size.y * 2.0);
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = Place(vec4(ndc, 0.0, 1.0));
}
)"),
          Stage(kTexturedColourFragment)};
}

}  // namespace fc::gl
