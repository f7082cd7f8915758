#pragma once
// The toolkit's shipped compute programs and a fixture that runs a toolkit
// test on each compute back-end (platform/render/compute_backends.h: the
// GL one on a headless context, skipped with the reason where none can be
// made), with a context over the device and the shipped programs.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gpu/compute_context.h"
#include "gpu/compute_helper.h"
#include "platform/render/compute_backends.h"
#include "platform/render/compute_program_library.h"

namespace fc::testing {

inline std::filesystem::path ShippedComputeProgramFolder() {
  return std::filesystem::path(FIRECREW_TEST_ASSETS) / "shaders";
}

class ToolkitOnBackend : public ComputeBackendTest {
 protected:
  void SetUp() override {
    ComputeBackendTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    compute_ = std::make_unique<ComputeContext>(device(), library_);
  }
  void TearDown() override {
    compute_.reset();
    ComputeBackendTest::TearDown();
  }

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

 private:
  std::unique_ptr<ComputeContext> compute_;
};

}  // namespace fc::testing
