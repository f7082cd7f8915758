// Every toolkit program gives the same texels on the GL device as its C++
// twin on the CPU device, from the same input: uneven sizes, negative and
// positive values, every operation the toolkit offers. Blur and Normalize
// release their temporary texture and buffer right after queueing, so on
// the GPU this also shows the device keeping them until the work has run.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "compute_toolkit_support.h"
#include "gpu/gaussian_blur.h"

namespace fc::testing {
namespace {

struct Input {
  int width = 0;
  int height = 0;
  std::vector<float> texels;  // width * height * 4
};

Input RandomInput(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> value(-3.0f, 5.0f);
  Input input{width, height, {}};
  input.texels.resize(static_cast<std::size_t>(width * height * 4));
  for (float& texel : input.texels) texel = value(random);
  return input;
}

struct Operation {
  const char* name;
  // Runs on a texture that holds the input; returns the texels to compare.
  std::function<std::vector<float>(ComputeContext&, ComputeTexture&)> run;
};

std::vector<float> Read(ComputeContext& compute, const ComputeTexture& texture) {
  return compute.device.ReadImage(texture.image);
}

std::vector<Operation> Operations() {
  return {
      {"swizzle",
       [](ComputeContext& c, ComputeTexture& t) {
         ComputeHelper::SwizzleTexture(c, t, Channel::Blue, Channel::Zero, Channel::Red, Channel::Alpha);
         return Read(c, t);
       }},
      {"clear",
       [](ComputeContext& c, ComputeTexture& t) {
         ComputeHelper::ClearRenderTexture(c, t);
         return Read(c, t);
       }},
      {"normalize",
       [](ComputeContext& c, ComputeTexture& t) {
         ComputeHelper::NormalizeRenderTexture(c, t);
         return Read(c, t);
       }},
      {"blur",
       [](ComputeContext& c, ComputeTexture& t) {
         GaussianBlur::Blur(c, t, 3, 2.0f);
         return Read(c, t);
       }},
      {"copy at a smaller size",
       [](ComputeContext& c, ComputeTexture& t) {
         ComputeTexture target;
         ComputeHelper::CreateRenderTexture(c.device, target, 7, 5);
         ComputeHelper::CopyRenderTexture(c, t, target);
         return Read(c, target);
       }},
      {"copy at a larger size",
       [](ComputeContext& c, ComputeTexture& t) {
         ComputeTexture target;
         ComputeHelper::CreateRenderTexture(c.device, target, 40, 29);
         ComputeHelper::CopyRenderTexture(c, t, target);
         return Read(c, target);
       }},
      {"copy a volume",
       [](ComputeContext& c, ComputeTexture& t) {
         // The red channel of the input's first 6 x 6 x 6 values as a volume.
         const std::vector<float> texels = Read(c, t);
         std::vector<float> voxels(6 * 6 * 6);
         for (std::size_t i = 0; i < voxels.size(); ++i) voxels[i] = texels[i * 4];
         ComputeTexture source;
         ComputeTexture target;
         ComputeHelper::CreateRenderTexture3D(c.device, source, 6);
         ComputeHelper::CreateRenderTexture3D(c.device, target, 6);
         EXPECT_TRUE(c.device.WriteImage(source.image, voxels));
         ComputeHelper::CopyRenderTexture3D(c, source, target);
         return Read(c, target);
       }},
  };
}

// The operation's result on one back-end; nothing where it cannot be made.
std::optional<std::vector<float>> RunOn(Backend backend, const Operation& operation, const Input& input,
                                        std::string* why) {
  ComputeBackends backends;
  std::unique_ptr<ComputeDevice> device = backends.Make(backend, why);
  if (!device) return std::nullopt;
  ComputeProgramLibrary library(ShippedComputeProgramFolder());
  std::optional<std::vector<float>> result;
  {
    ComputeContext compute(*device, library);
    ComputeTexture texture;
    ComputeHelper::CreateRenderTexture(*device, texture, input.width, input.height);
    EXPECT_TRUE(device->WriteImage(texture.image, input.texels));
    result = operation.run(compute, texture);
  }
  device.reset();  // while its context is current
  return result;
}

TEST(ToolkitBackends, GiveTheSameTexelsFromTheSameInput) {
  const Input input = RandomInput(19, 13, 7);
  for (const Operation& operation : Operations()) {
    std::string why;
    const std::optional<std::vector<float>> cpu = RunOn(Backend::Cpu, operation, input, &why);
    ASSERT_TRUE(cpu) << why;
    const std::optional<std::vector<float>> gl = RunOn(Backend::Gl, operation, input, &why);
    if (!gl) GTEST_SKIP() << why;
    ASSERT_EQ(gl->size(), cpu->size()) << operation.name;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < cpu->size(); ++i) {
      if (std::fabs((*gl)[i] - (*cpu)[i]) > 1e-4f * (1.0f + std::fabs((*cpu)[i]))) ++differing;
    }
    EXPECT_EQ(differing, 0u) << operation.name << ": of " << cpu->size() << " values";
    // The operation did something: it is not the input read back.
    if (cpu->size() == input.texels.size()) {
      EXPECT_NE(*cpu, input.texels) << operation.name;
    }
  }
}

}  // namespace
}  // namespace fc::testing
