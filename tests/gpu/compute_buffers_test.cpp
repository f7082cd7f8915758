// Structured buffers in a caller's slot: the element strides, the reuse
// rule (a buffer that fits is kept with its contents; another count or
// stride replaces it and releases the old one), the overloads that bind
// the buffer to a kernel, and releasing lists with empty entries.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>

#include "compute_probe.h"
#include "gpu/compute_helper.h"
#include "gpu/gpu_particles.h"
#include "platform/core/log.h"
#include "platform/render/cpu/cpu_compute_device.h"

namespace fc::testing {
namespace {

// Exercises the helper that creates, reuses, binds and releases structured buffers, using the CPU
// device so that contents can be read back directly. A test hands in a slot holding a buffer id,
// where 0 means empty, and the helper either keeps that buffer or writes a new id into the slot.
// The device then tells whether an id is still valid and what its buffer holds. For binding, a
// probe program is dispatched and its record shows what the kernel saw under each parameter name.
TEST(ComputeStride, IsTheByteSizeOfEachElementKind) {
  EXPECT_EQ(ComputeHelper::GetStride<std::int32_t>(), 4);
  EXPECT_EQ(ComputeHelper::GetStride<std::uint32_t>(), 4);
  EXPECT_EQ(ComputeHelper::GetStride<Vec4>(), 16);
  // 28 bytes are seven 4-byte values and the 60 below are fifteen, so neither particle is padded
  // up to a multiple of 16.
  EXPECT_EQ(ComputeHelper::GetStride<DustParticle>(), 28);
  EXPECT_EQ(ComputeHelper::GetStride<GhostParticle>(), 60);
}

class ComputeBuffers : public ::testing::Test {
 protected:
  // Copies the bytes out as floats, so the result stays comparable after the buffer changes.
  // Buffers of other element types are read as their raw 4-byte pieces.
  std::vector<float> Contents(ComputeBufferId buffer) {
    const std::span<const std::byte> bytes = device.BufferContents(buffer);
    std::vector<float> values(bytes.size() / sizeof(float));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
    return values;
  }

  CpuComputeDevice device;
};

TEST_F(ComputeBuffers, AFittingBufferIsKeptWithItsContents) {
  ComputeBufferId buffer = 0;
  const std::vector<float> first{1, 2, 3};
  ComputeHelper::CreateStructuredBuffer<float>(device, buffer, std::span<const float>(first));
  const ComputeBufferId made = buffer;
  ASSERT_NE(made, 0u);

  // Asking by length alone must not clear a buffer that already fits, so the uploaded values are
  // still there afterwards.
  ComputeHelper::CreateStructuredBuffer<float>(device, buffer, 3);
  EXPECT_EQ(buffer, made);
  EXPECT_EQ(Contents(buffer), first);
  // Another type of the same stride fits too.
  ComputeHelper::CreateStructuredBuffer<std::int32_t>(device, buffer, 3);
  EXPECT_EQ(buffer, made);
}

TEST_F(ComputeBuffers, AnotherCountOrStrideReplacesTheBufferAndReleasesTheOld) {
  struct Case {
    const char* change;
    std::function<void(ComputeBufferId&)> ask;
    int count;
    int stride;
  };
  // Each case starts from three floats and changes either the count or the stride, so each half of
  // the reuse rule is tested on its own.
  const std::vector<Case> cases{
      {"more elements", [&](ComputeBufferId& b) { ComputeHelper::CreateStructuredBuffer<float>(device, b, 5); }, 5, 4},
      {"fewer elements", [&](ComputeBufferId& b) { ComputeHelper::CreateStructuredBuffer<float>(device, b, 1); }, 1, 4},
      {"a wider element", [&](ComputeBufferId& b) { ComputeHelper::CreateStructuredBuffer<Vec4>(device, b, 3); }, 3,
       16},
      {"particles", [&](ComputeBufferId& b) { ComputeHelper::CreateStructuredBuffer<DustParticle>(device, b, 3); }, 3,
       28},
  };
  for (const Case& c : cases) {
    ComputeBufferId buffer = 0;
    ComputeHelper::CreateStructuredBuffer<float>(device, buffer, 3);
    const ComputeBufferId old = buffer;
    c.ask(buffer);
    EXPECT_NE(buffer, old) << c.change;
    EXPECT_FALSE(device.IsBufferValid(old)) << c.change;
    EXPECT_TRUE(device.IsBufferValid(buffer)) << c.change;
    EXPECT_EQ(device.BufferCount(buffer), c.count) << c.change;
    EXPECT_EQ(device.BufferStride(buffer), c.stride) << c.change;
    // The size is converted from bytes to floats: three particles of 28 bytes read as 3 * 28 / 4 =
    // 21 zeros.
    EXPECT_EQ(Contents(buffer), std::vector<float>(static_cast<std::size_t>(c.count * c.stride / 4), 0.0f))
        << c.change << ": a new buffer starts zeroed";
  }
}

TEST_F(ComputeBuffers, ASlotWhoseBufferWasReleasedGetsANewOne) {
  ComputeBufferId buffer = 0;
  ComputeHelper::CreateStructuredBuffer<float>(device, buffer, 4);
  const ComputeBufferId old = buffer;
  ComputeHelper::Release(device, {buffer});
  EXPECT_EQ(buffer, old) << "the caller's slot is left as it is";
  // Count and stride are the same as before, so only a check that the old id is still valid can
  // lead to a new buffer here. Without it the slot would keep a dead id.
  ComputeHelper::CreateStructuredBuffer<float>(device, buffer, 4);
  EXPECT_NE(buffer, old);
  EXPECT_TRUE(device.IsBufferValid(buffer));
}

TEST_F(ComputeBuffers, UploadingIntoAKeptBufferReplacesItsContents) {
  ComputeBufferId buffer = 0;
  const std::vector<float> first{1, 2};
  const std::vector<float> second{7, 8};
  ComputeHelper::CreateStructuredBuffer<float>(device, buffer, std::span<const float>(first));
  const ComputeBufferId made = buffer;
  ComputeHelper::CreateStructuredBuffer<float>(device, buffer, std::span<const float>(second));
  EXPECT_EQ(buffer, made);
  EXPECT_EQ(Contents(buffer), second);
}

TEST_F(ComputeBuffers, CreateAndSetBindsTheBufferToTheNamedParameterOfTheKernel) {
  const ComputeProgramId program = device.CreateProgram(ProbeProgram());
  ASSERT_NE(program, 0u);
  const std::vector<float> values{4, 5, 6};

  ComputeBufferId slot = 0;
  ComputeHelper::CreateAndSetBuffer<float>(device, slot, std::span<const float>(values), program, "data");
  // This overload has no slot to reuse, so it makes a new buffer and hands back its id, which the
  // caller needs in order to release it.
  const ComputeBufferId returned =
      ComputeHelper::CreateAndSetBuffer<float>(device, std::span<const float>(values).first(2), program, "other");
  ASSERT_TRUE(ComputeHelper::Dispatch(device, program, 1));
  ASSERT_TRUE(LastProbe());
  EXPECT_EQ(LastProbe()->buffers["data"], values);
  EXPECT_EQ(LastProbe()->buffers["other"], (std::vector<float>{4, 5}));
  EXPECT_NE(returned, slot);

  // The length overloads bind zeroed buffers.
  ComputeHelper::CreateAndSetBuffer<float>(device, slot, 2, program, "data");
  const ComputeBufferId zeroed = ComputeHelper::CreateAndSetBuffer<float>(device, 3, program, "other");
  ASSERT_TRUE(ComputeHelper::Dispatch(device, program, 1));
  EXPECT_EQ(LastProbe()->buffers["data"], (std::vector<float>{0, 0}));
  EXPECT_EQ(LastProbe()->buffers["other"], (std::vector<float>{0, 0, 0}));
  EXPECT_TRUE(device.IsBufferValid(zeroed));
}

TEST_F(ComputeBuffers, ReleasingAListSkipsEmptyEntries) {
  ComputeBufferId a = 0;
  ComputeBufferId b = 0;
  ComputeHelper::CreateStructuredBuffer<float>(device, a, 2);
  ComputeHelper::CreateStructuredBuffer<float>(device, b, 2);
  // Capturing starts after both buffers exist, so the count covers only what the release logs.
  LogCapture log;
  ComputeHelper::Release(device, {a, 0, b, 0});
  EXPECT_FALSE(device.IsBufferValid(a));
  EXPECT_FALSE(device.IsBufferValid(b));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "an empty entry is not released";
}

}  // namespace
}  // namespace fc::testing
