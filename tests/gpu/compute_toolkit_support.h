#pragma once
// The toolkit's shipped compute programs, read from the assets folder, and
// the compute devices the toolkit tests run them on: the CPU one always,
// the GL one on a headless context where the machine has one (skipped
// with the reason elsewhere).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gpu/compute_context.h"
#include "gpu/compute_helper.h"
#include "platform/render/compute_program_library.h"
#include "platform/render/cpu/cpu_compute_device.h"
#include "platform/render/gl/gl_compute_device.h"
#include "platform/window/headless_gl_context.h"

namespace fc::testing {

// The shipped compute programs, by name.
inline std::filesystem::path ShippedComputeProgramFolder() {
  return std::filesystem::path(FIRECREW_TEST_ASSETS) / "shaders";
}

// A compute device of one back-end, with whatever it needs kept alive.
class ComputeBackend {
 public:
  virtual ~ComputeBackend() = default;
  virtual ComputeDevice& device() = 0;
};

class CpuBackend : public ComputeBackend {
 public:
  ComputeDevice& device() override { return device_; }

 private:
  CpuComputeDevice device_;
};

// The back-ends to run on, by name; a factory gives null (with the reason
// in *why) where the machine has no such device.
struct BackendFactory {
  std::string name;
  std::function<std::unique_ptr<ComputeBackend>(std::string* why)> make;
};

class GlBackend : public ComputeBackend {
 public:
  static std::unique_ptr<ComputeBackend> Make(std::string* why) {
    auto backend = std::unique_ptr<GlBackend>(new GlBackend);
    backend->context_ = HeadlessGlContext::Create(why);
    if (!backend->context_) return nullptr;
    backend->device_ = GlComputeDevice::Create(why);
    if (!backend->device_) return nullptr;
    return backend;
  }
  ~GlBackend() override { device_.reset(); }  // while the context is current
  ComputeDevice& device() override { return *device_; }

 private:
  GlBackend() = default;
  std::unique_ptr<HeadlessGlContext> context_;
  std::unique_ptr<GlComputeDevice> device_;
};

inline std::vector<BackendFactory> ComputeBackends() {
  return {{"cpu", [](std::string*) { return std::make_unique<CpuBackend>(); }}, {"gl", GlBackend::Make}};
}

// A fixture per back-end: the device, the shipped programs and a context
// over both. Skipped where the back-end cannot be made.
class ToolkitOnBackend : public ::testing::TestWithParam<BackendFactory> {
 protected:
  void SetUp() override {
    std::string why;
    backend_ = GetParam().make(&why);
    if (!backend_) GTEST_SKIP() << why;
    compute_ = std::make_unique<ComputeContext>(backend_->device(), library_);
  }
  void TearDown() override {
    compute_.reset();
    backend_.reset();
  }

  ComputeDevice& device() { return backend_->device(); }
  ComputeContext& compute() { return *compute_; }

  // A 2D texture of four floats holding texels (width * height * 4 floats).
  ComputeTexture Texture(int width, int height, const std::vector<float>& texels, const char* name = "test") {
    ComputeTexture texture;
    ComputeHelper::CreateRenderTexture(device(), texture, width, height, ComputeHelper::defaultFilterMode,
                                       ComputeHelper::defaultGraphicsFormat, name);
    EXPECT_TRUE(device().WriteImage(texture.image, texels));
    return texture;
  }

  ComputeProgramLibrary library_{ShippedComputeProgramFolder()};
  std::unique_ptr<ComputeBackend> backend_;
  std::unique_ptr<ComputeContext> compute_;
};

inline std::string BackendName(const ::testing::TestParamInfo<BackendFactory>& info) { return info.param.name; }

}  // namespace fc::testing
