#pragma once
// A small compute program with its C++ twins, and a fixture that runs a
// test on each back-end (the GL one skipped where no GL context can be
// made):
//
//   TEST_P(ComputeBackendTest, ...) {
//     ComputeProgramId program = MakeTestProgram();
//     device().Dispatch(program, kAddAndCount, 2);
//   }
//   INSTANTIATE_TEST_SUITE_P(Backends, ComputeBackendTest, kBackends, BackendName);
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

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/compute_program.h"
#include "platform/render/cpu/cpu_compute_device.h"
#include "platform/render/gl/gl_compute_device.h"
#include "platform/window/headless_gl_context.h"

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

enum class Backend { Cpu, Gl };
inline const auto kBackends = ::testing::Values(Backend::Cpu, Backend::Gl);
inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Cpu ? "Cpu" : "Gl";
}

// A device of the back-end; the GL one on a headless context of its own.
class ComputeBackends {
 public:
  // Null with the reason in *why when the back-end cannot be had here.
  std::unique_ptr<ComputeDevice> Make(Backend backend, std::string* why) {
    RegisterTestProgramTwins();
    if (backend == Backend::Cpu) return std::make_unique<CpuComputeDevice>();
    context_ = HeadlessGlContext::Create(why);
    if (!context_) return nullptr;
    return GlComputeDevice::Create(why);
  }

 private:
  std::unique_ptr<HeadlessGlContext> context_;
};

class ComputeBackendTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    std::string why;
    device_ = backends_.Make(GetParam(), &why);
    if (!device_ && GetParam() == Backend::Gl) GTEST_SKIP() << why;
    ASSERT_NE(device_, nullptr) << why;
  }
  void TearDown() override { device_.reset(); }  // while the context is current

  ComputeDevice& device() { return *device_; }
  ComputeProgramId MakeTestProgram() {
    const ComputeProgramId program = device_->CreateProgram(TestProgramSource());
    EXPECT_NE(program, 0u);
    return program;
  }
  // A buffer of floats holding values.
  ComputeBufferId FloatBuffer(const std::vector<float>& values) {
    const ComputeBufferId buffer = device_->CreateBuffer(static_cast<int>(values.size()), 4);
    EXPECT_TRUE(device_->SetBufferData<float>(buffer, values));
    return buffer;
  }
  // The buffer's bytes, through a read-back waited for as tests may.
  std::vector<std::byte> ReadBack(ComputeBufferId buffer) {
    const ReadbackId readback = device_->RequestReadback(buffer);
    for (int frame = 0; frame <= kReadbackFrames && !device_->ReadbackDone(readback); ++frame) {
      device_->WaitIdle();
      device_->EndFrame();
    }
    EXPECT_TRUE(device_->ReadbackDone(readback));
    const std::span<const std::byte> data = device_->ReadbackData(readback);
    std::vector<std::byte> bytes(data.begin(), data.end());
    device_->ReleaseReadback(readback);
    return bytes;
  }
  template <typename T>
  std::vector<T> ReadBackAs(ComputeBufferId buffer) {
    const std::vector<std::byte> bytes = ReadBack(buffer);
    std::vector<T> values(bytes.size() / sizeof(T));
    if (!values.empty()) std::memcpy(values.data(), bytes.data(), values.size() * sizeof(T));
    return values;
  }

 private:
  ComputeBackends backends_;
  std::unique_ptr<ComputeDevice> device_;
};

}  // namespace fc::testing
