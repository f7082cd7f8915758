// The shipped compute programs read from the assets: each file is the
// program of its name with its kernels, a file that does not parse is one
// line naming the file and the line, and a folder without programs gives
// an empty library.

#include "app/data/compute_program_assets.h"

#include <gtest/gtest.h>

#include "app/data/asset_copy.h"
#include "app/data/data_error.h"

namespace fc {
namespace {

using testing::AssetCopy;

TEST(ComputeProgramAssets, TheShippedProgramsLoadUnderTheirNamesWithTheirKernels) {
  const ComputeProgramLibrary library = LoadComputePrograms(FIRECREW_TEST_ASSETS);
  for (const char* name : {"Blur", "ClearTexture", "Copy3D", "CopyTexture", "NormalizeTexture", "Swizzle"}) {
    EXPECT_NE(library.Find(name), nullptr) << name;
  }
  const std::vector<std::pair<const char*, std::vector<std::string>>> kernels{
      {"Blur", {"Horizontal", "Vertical"}}, {"NormalizeTexture", {"MinMax", "Rescale"}}, {"Copy3D", {"Copy"}}};
  for (const auto& [name, expected] : kernels) {
    const ComputeProgramSource* source = library.Find(name);
    ASSERT_NE(source, nullptr) << name;
    std::vector<std::string> found;
    for (const ComputeKernel& kernel : source->kernels) found.push_back(kernel.name);
    EXPECT_EQ(found, expected) << name;
  }
  EXPECT_EQ(library.Find("fxaa"), nullptr) << "drawing programs are not compute programs";
}

TEST(ComputeProgramAssets, AProgramThatDoesNotParseIsOneLineNamingTheFile) {
  AssetCopy assets;
  assets.WriteText("shaders/Broken.compute.glsl", "uniform int width;\n#pragma kernel Main 0 1 1\nvoid main() {}\n");
  try {
    LoadComputePrograms(assets.directory());
    FAIL() << "a kernel with a group size of 0 was accepted";
  } catch (const DataError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("Broken.compute.glsl"), std::string::npos) << message;
    EXPECT_NE(message.find("line 2"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

TEST(ComputeProgramAssets, AFolderWithoutProgramsGivesAnEmptyLibrary) {
  AssetCopy assets;
  EXPECT_TRUE(LoadComputePrograms(assets.directory() / "missing").names().empty());
  // Only drawing programs left: none of them is a compute program.
  for (const auto& entry : std::filesystem::directory_iterator(assets.file("shaders"))) {
    if (entry.path().string().ends_with(".compute.glsl")) std::filesystem::remove(entry.path());
  }
  EXPECT_TRUE(LoadComputePrograms(assets.directory()).names().empty());
}

}  // namespace
}  // namespace fc
