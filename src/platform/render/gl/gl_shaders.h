#pragma once
// The programs of the GL device and the layouts they share with the C++
// side: vertex attribute locations, the frame's uniform block and the
// uniforms set per draw. The device's own programs are GLSL ES 3.00, which
// every GL ES 3 context (WebGL 2 included) compiles; full-screen passes
// from program files are GLSL ES 3.10 where the context has it.
//
// Every program reads the frame block at binding 0 and samples its texture
// on unit 0 (ES 3.00 names no bindings in the source: the device sets both
// after linking, gl_program.h). Positions leave each vertex shader with y scaled by
// FrameUniforms::settings.y (+1 or -1) so that off-screen targets can be
// drawn with their top row first (see GlRenderDevice).

#include <cstdint>
#include <string>

#include "platform/render/shader_source.h"

namespace fc::gl {

// std140 layout of the "Frame" uniform block.
struct FrameUniforms {
  float view[16];
  float projection[16];
  float lightDirection[4];  // xyz: unit direction the light travels
  float lightColor[4];
  float settings[4];  // ambient, clip-space y scale, target width, target height
};
static_assert(sizeof(FrameUniforms) == 176, "std140 layout of the Frame block");

inline constexpr unsigned kFrameBlockBinding = 0;
inline constexpr const char* kFrameBlockName = "Frame";
// Every program's one picture, on texture unit 0.
inline constexpr const char* kTextureSamplers[] = {"u_texture", "u_source"};

// The shader sources spell these numbers out in their layout qualifiers.

// Mesh attributes: per vertex, then per instance (divisor 1).
inline constexpr unsigned kMeshPosition = 0;
inline constexpr unsigned kMeshNormal = 1;
inline constexpr unsigned kMeshUv = 2;
inline constexpr unsigned kMeshModelColumn0 = 3;  // four columns: 3..6
inline constexpr unsigned kMeshInstanceColor = 7;
// The mesh programs' lighting switch (an int) and texture scale.
inline constexpr const char* kMeshLitUniform = "u_lit";
inline constexpr const char* kMeshUvScaleUniform = "u_uvScale";

inline constexpr unsigned kIndirectInstance = 3;
inline constexpr const char* kIndirectColorUniform = "u_color";

// Particle attributes: the quad's corner per vertex, the rest per instance.
inline constexpr unsigned kParticleCorner = 0;
inline constexpr unsigned kParticlePositionSize = 1;  // xyz position, w size
inline constexpr unsigned kParticleColor = 2;
inline constexpr unsigned kParticleRotation = 3;

inline constexpr unsigned kLinePosition = 0;
inline constexpr unsigned kLineColor = 1;

// The immediate program takes the line layout and this matrix (a mat4).
inline constexpr const char* kImmediateMatrixUniform = "u_matrix";

inline constexpr unsigned kUiPosition = 0;  // pixels, top-left origin
inline constexpr unsigned kUiUv = 1;
inline constexpr unsigned kUiColor = 2;

struct ProgramSource {
  std::string vertex;
  std::string fragment;
};

// Full-screen passes: a triangle over the target from gl_VertexID (no
// vertex data), the source picture on unit 0, these uniforms looked up by
// name, and the pass's own floats.
inline constexpr const char* kPassFlipUniform = "u_flipY";  // 1: the target is the window (rows from the bottom)
inline constexpr const char* kPassTexelUniform = "u_sourceTexel";

// The GLSL a program file's passes are compiled as: ES 3.10 on contexts
// that have it, ES 3.00 (with textureGather written out) on ES 3.0 ones.
enum class PassDialect { Es310, Es300 };

ProgramSource FullScreenPass(const ShaderSource& source, int pass, std::uint32_t keywordMask, PassDialect dialect);
// The plain copy of the source.
ProgramSource CopyPass();

// Meshes lit per pixel: the interpolated normal of a curved surface.
ProgramSource MeshProgram();
// Meshes whose every triangle has one normal at all three corners (a
// plane, a box) and unlit meshes: the light's share is the same all over a
// triangle, so it is worked out at the corners and the pixels only
// multiply the colour by the texture. Same uniforms as MeshProgram.
ProgramSource FlatMeshProgram();
// Meshes drawn indirectly: per instance one vec4 at kIndirectInstance
// (position, scale), the colour a uniform.
ProgramSource IndirectMeshProgram();
ProgramSource ParticleProgram();
ProgramSource LineProgram();
ProgramSource ImmediateProgram();
ProgramSource UiProgram();

}  // namespace fc::gl
