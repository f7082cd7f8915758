#pragma once
// The toolkit's shipped compute programs, read from the assets folder, and
// the compute devices the toolkit tests run them on. Every back-end this
// machine can make is listed; the CPU one always is.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gpu/compute_context.h"
#include "gpu/compute_helper.h"
#include "gpu/compute_program_library.h"
#include "platform/render/compute_program.h"
#include "platform/render/cpu/cpu_compute_device.h"

namespace fc::testing {

// Every assets/shaders/NAME.compute.glsl as the program NAME.
inline ComputeProgramLibrary ShippedComputePrograms() {
  ComputeProgramLibrary library;
  const std::filesystem::path folder = std::filesystem::path(FIRECREW_TEST_ASSETS) / "shaders";
  const std::string ending = ".compute.glsl";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string file = entry.path().filename().string();
    if (file.size() <= ending.size() || file.compare(file.size() - ending.size(), ending.size(), ending) != 0) continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<ComputeProgramSource> source =
        ParseComputeProgram(file.substr(0, file.size() - ending.size()), text.str(), &error);
    EXPECT_TRUE(source) << file << ": " << error;
    if (source) library.Add(std::move(*source));
  }
  return library;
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

inline std::vector<BackendFactory> ComputeBackends() {
  return {{"cpu", [](std::string*) { return std::make_unique<CpuBackend>(); }}};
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
  void TearDown() override { compute_.reset(); }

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

  ComputeProgramLibrary library_ = ShippedComputePrograms();
  std::unique_ptr<ComputeBackend> backend_;
  std::unique_ptr<ComputeContext> compute_;
};

inline std::string BackendName(const ::testing::TestParamInfo<BackendFactory>& info) { return info.param.name; }

}  // namespace fc::testing
