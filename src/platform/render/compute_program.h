#pragma once
// A compute program: numbered kernels (GLSL ES 3.10 compute shaders) with
// their thread-group sizes, a part shared by every kernel, and the
// parameters the program declares. One file per program, named after it
// (`assets/shaders/<Name>.compute.glsl`):
//
//   // shared part: declarations and functions every kernel sees
//   uniform int numParticles;
//   uniform vec4 attractPos;
//   layout(std430) buffer positions { vec4 positionData[]; };
//   #pragma kernel Init 64 1 1          (kernel 0, 64 x 1 x 1 threads a group)
//   void main() { ... }
//   #pragma kernel Update 64 1 1        (kernel 1)
//   void main() { ... }
//
// The device puts `#version 310 es`, high precision for floats, ints and
// images, and `layout(local_size_x = X, local_size_y = Y, local_size_z = Z)
// in;` before each kernel, then the shared part, then the kernel's own
// code; so a file has no #version and no local_size line of its own.
//
// Parameters are found by name in the declarations of the whole file:
//   uniform int NAME / uint NAME     an integer      (SetInt)
//   uniform int NAME[N]              integers        (SetInts)
//   uniform float NAME               a float         (SetFloat)
//   uniform bool NAME                a boolean       (SetBool)
//   uniform vec4 NAME                a 4-vector      (SetVector)
//   buffer NAME { ... };             a buffer        (SetBuffer; the block's name)
//   uniform image2D/image3D NAME     an image        (SetImage; imageLoad/imageStore)
//   uniform sampler2D/sampler3D NAME an image        (SetImage; sampled with its filter)
// Uniforms of other types may be declared for a kernel's own use but are
// not settable. GL ES 3.1 binds buffers and images only where the file
// says, so each buffer and image carries `layout(binding = N)` (one number
// per buffer, one per image, across the file), and each image its format:
//   layout(std430, binding = 0) buffer particles { float particleData[]; };
//   layout(rgba32f, binding = 0) uniform highp image2D Source;
//
// Thread-group sizes stay within what every GL ES 3.1 device runs: x and
// y up to 128, z up to 64, at most 128 threads a group.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fc {

struct ThreadGroupSize {
  int x = 1;
  int y = 1;
  int z = 1;

  bool operator==(const ThreadGroupSize&) const = default;
};

inline constexpr int kMaxGroupSizeXY = 128;
inline constexpr int kMaxGroupSizeZ = 64;
inline constexpr int kMaxGroupThreads = 128;

// The image formats kernels may write at random on every GL ES 3.1 device
// (as layout qualifiers: rgba32f, rgba16f, rgba8, r32f). There is no
// single-channel half float: R32F stands for it.
enum class ImageFormat { RGBA32F, RGBA16F, RGBA8, R32F };

enum class ComputeParameterKind { Int, IntArray, Float, Bool, Vector, Buffer, Image, Sampler, Other };

struct ComputeParameter {
  std::string name;
  ComputeParameterKind kind = ComputeParameterKind::Other;
  int arraySize = 0;                          // IntArray: the declared length
  bool is3D = false;                          // Image, Sampler: a volume
  int binding = -1;                           // Buffer, Image: the layout binding
  ImageFormat format = ImageFormat::RGBA32F;  // Image: the layout format

  bool operator==(const ComputeParameter&) const = default;
};

struct ComputeKernel {
  std::string name;
  ThreadGroupSize groupSize;
  std::string code;
  int firstLine = 1;  // line of `code` in the file, for compiler messages
  // The buffers and images its code or the shared part refers to (by the
  // block's name or members, the image's name): a dispatch needs them set.
  std::vector<std::string> uses;
};

struct ComputeProgramSource {
  std::string name;
  std::string common;
  int commonFirstLine = 1;
  std::vector<ComputeKernel> kernels;        // by index, in file order
  std::vector<ComputeParameter> parameters;  // in file order, each name once

  const ComputeParameter* FindParameter(std::string_view parameter) const;
  // The index of the kernel of that name, or -1.
  int FindKernel(std::string_view kernel) const;
};

// Parses a program file. On a fault (no kernel; a kernel line without a
// name and three group sizes, or with sizes out of range; a kernel name
// given twice; a #version or local_size line; a parameter declared twice
// with another kind; a buffer or image without a binding, or with one
// another buffer or image has; an image without a known format) returns nothing and puts one line in *error saying
// what is wrong, with its line number.
std::optional<ComputeProgramSource> ParseComputeProgram(std::string name, std::string_view text, std::string* error);

// The full GLSL text of kernel `kernel` as the GL device compiles it, with
// #line directives that keep the file's line numbers in messages.
std::string KernelShaderText(const ComputeProgramSource& source, int kernel);

}  // namespace fc
