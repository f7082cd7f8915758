#pragma once
// A device of each compute back-end for tests that run the same kernels on
// both, the GL one on a headless context of its own and skipped with the
// reason where none can be made:
//
//   class BlurKernels : public ComputeBackendTest {};
//   TEST_P(BlurKernels, ...) { ComputeBufferId b = FloatBuffer({1, 2}); ... ReadBackAs<float>(b); }
//   INSTANTIATE_TEST_SUITE_P(Backends, BlurKernels, kBackends, BackendName);
//
// Twins must be registered (RegisterCpuKernel) before a program is made.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/render/cpu/cpu_compute_device.h"
#include "platform/render/gl/gl_compute_device.h"
#include "platform/window/headless_gl_context.h"

namespace fc::testing {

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
