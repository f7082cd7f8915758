#pragma once
// A small compute program with its C++ twins, for the compute device's
// tests on each back-end:
//
//   TEST_P(ComputeBackendTest, ...) {                 (compute_backends.h)
//     ComputeProgramId program = MakeTestProgram(device());
//     device().Dispatch(program, kAddAndCount, 2);
//   }
//
// The kernels:
//   AddAndCount  values[i] += addend (negated when `negate`), counting the
//                results over threshold in counter[0] (atomically);
//                items from `count` on are left alone
//   CopyInto     values[i] = source[i] for i < count
//   Place        positions[i] = (origin.x + spacing * i, origin.y, origin.z,
//                scale) for i < count; item 0 also writes count as the
//                instance count of the draw arguments in `arguments`
//   Fill2D       picture(x, y) = (x, y, x * y, 1) within width x height
//   Fill3D       volume(x, y, z) = x + offsets[0] + 10 (y + offsets[1]) +
//                100 (z + offsets[2]) within width x height x depth
//   SampleRow    values[x] = the red of `sampled` at the centre of texel
//                (x, 0), for x < count

#include <gtest/gtest.h>

#include <string>

#include "platform/render/compute_device.h"
#include "platform/render/compute_program.h"

namespace fc::testing {

inline constexpr int kAddAndCount = 0;
inline constexpr int kCopyInto = 1;
inline constexpr int kPlace = 2;
inline constexpr int kFill2D = 3;
inline constexpr int kFill3D = 4;
inline constexpr int kSampleRow = 5;

inline constexpr const char* kTestProgramName = "ComputeDeviceTest";

inline constexpr const char* kTestProgramText = R"(// A program for the compute device's tests.
uniform int count;
uniform float addend;
uniform float threshold;
uniform bool negate;
uniform vec4 origin;
uniform float spacing;
uniform float scale;
uniform int width;
uniform int height;
uniform int depth;
uniform int offsets[3];
layout(std430, binding = 0) buffer values { float valueData[]; };
layout(std430, binding = 1) buffer counter { uint overThreshold; };
layout(std430, binding = 2) readonly buffer source { float sourceData[]; };
layout(std430, binding = 3) buffer positions { vec4 positionData[]; };
layout(std430, binding = 4) buffer arguments { uint argumentData[]; };
layout(rgba32f, binding = 0) uniform highp writeonly image2D picture;
layout(r32f, binding = 1) uniform highp writeonly image3D volume;
uniform highp sampler2D sampled;

#pragma kernel AddAndCount 64 1 1
void main() {
  uint i = gl_GlobalInvocationID.x;
  if (i >= uint(count)) return;
  float v = valueData[i] + (negate ? -addend : addend);
  valueData[i] = v;
  if (v > threshold) atomicAdd(overThreshold, 1u);
}

#pragma kernel CopyInto 64 1 1
void main() {
  uint i = gl_GlobalInvocationID.x;
  if (i >= uint(count)) return;
  valueData[i] = sourceData[i];
}

#pragma kernel Place 32 1 1
void main() {
  uint i = gl_GlobalInvocationID.x;
  if (i >= uint(count)) return;
  positionData[i] = vec4(origin.x + spacing * float(i), origin.y, origin.z, scale);
  if (i == 0u) argumentData[1] = uint(count);
}

#pragma kernel Fill2D 8 8 1
void main() {
  ivec2 p = ivec2(gl_GlobalInvocationID.xy);
  if (p.x >= width || p.y >= height) return;
  imageStore(picture, p, vec4(float(p.x), float(p.y), float(p.x * p.y), 1.0));
}

#pragma kernel Fill3D 4 4 4
void main() {
  ivec3 p = ivec3(gl_GlobalInvocationID);
  if (p.x >= width || p.y >= height || p.z >= depth) return;
  float v = float(p.x + offsets[0]) + 10.0 * float(p.y + offsets[1]) + 100.0 * float(p.z + offsets[2]);
  imageStore(volume, p, vec4(v, 0.0, 0.0, 0.0));
}

#pragma kernel SampleRow 16 1 1
void main() {
  int x = int(gl_GlobalInvocationID.x);
  if (x >= count) return;
  vec2 size = vec2(textureSize(sampled, 0));
  valueData[x] = texture(sampled, vec2((float(x) + 0.5) / size.x, 0.5 / size.y)).r;
}
)";

// The C++ twins of the kernels above, under the program's name.
void RegisterTestProgramTwins();

inline ComputeProgramSource TestProgramSource() {
  std::string error;
  std::optional<ComputeProgramSource> source = ParseComputeProgram(kTestProgramName, kTestProgramText, &error);
  EXPECT_TRUE(source.has_value()) << error;
  return source.value_or(ComputeProgramSource{});
}

// The program on a device, its twins registered first.
inline ComputeProgramId MakeTestProgram(ComputeDevice& device) {
  RegisterTestProgramTwins();
  const ComputeProgramId program = device.CreateProgram(TestProgramSource());
  EXPECT_NE(program, 0u);
  return program;
}

}  // namespace fc::testing
