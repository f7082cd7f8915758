// Read-write textures in a caller's slot: a 2D texture that fits (size,
// format, filter) is kept, one that does not is replaced and the old one
// released; a volume likewise, and one released is made anew; every
// request names the texture; releasing lists skips empty slots.

#include <gtest/gtest.h>

#include "compute_toolkit_support.h"
#include "platform/core/log.h"

namespace fc::testing {
namespace {

// Each test owns its ComputeTexture slots as locals, fills them through ComputeHelper and then
// asks the device what they hold. An unchanged image id means the texture was kept, a new id means
// it was replaced, and IsImageValid tells whether the old image is still alive. A request is
// judged against what the slot already holds, so each test fills the slot once before the request
// it is about.
class ComputeTextures : public ToolkitOnBackend {};

TEST_P(ComputeTextures, ATwoDimensionalTextureIsMadeWithTheDefaultsAndKeptWhileItFits) {
  ComputeTexture texture;
  ComputeHelper::CreateRenderTexture(device(), texture, 8, 4);
  ASSERT_NE(texture.image, 0u);
  const std::optional<ComputeImageDescriptor> made = device().ImageDescriptor(texture.image);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->dimension, ImageDimension::Image2D);
  EXPECT_EQ(made->width, 8);
  EXPECT_EQ(made->height, 4);
  EXPECT_EQ(made->format, ImageFormat::RGBA32F);
  EXPECT_EQ(made->filter, TextureFilter::Bilinear);
  EXPECT_EQ(made->wrap, ImageWrap::Clamp);
  EXPECT_EQ(texture.name, "Unnamed");

  // 8 * 4 texels of four channels make 128 floats. They are written before the second request, so
  // a texture cleared or remade under the same id would show in the read-back below.
  std::vector<float> texels(8 * 4 * 4, 0.25f);
  ASSERT_TRUE(device().WriteImage(texture.image, texels));
  // The id is copied because a request changes the slot in place.
  const ComputeImageId first = texture.image;
  ComputeHelper::CreateRenderTexture(device(), texture, 8, 4, TextureFilter::Bilinear, ImageFormat::RGBA32F, "kept");
  EXPECT_EQ(texture.image, first);
  EXPECT_EQ(texture.name, "kept");
  EXPECT_EQ(device().ReadImage(texture.image), texels) << "a kept texture keeps its texels";
}

TEST_P(ComputeTextures, ATwoDimensionalTextureThatDoesNotFitIsReplaced) {
  struct Case {
    const char* change;
    int width;
    int height;
    TextureFilter filter;
    ImageFormat format;
  };
  // Each row changes one property of the 8 by 4, Bilinear, RGBA32F texture made first, so a
  // failing row names the property that was not compared.
  const std::vector<Case> cases{
      {"wider", 9, 4, TextureFilter::Bilinear, ImageFormat::RGBA32F},
      {"taller", 8, 5, TextureFilter::Bilinear, ImageFormat::RGBA32F},
      {"another format", 8, 4, TextureFilter::Bilinear, ImageFormat::RGBA8},
      {"another filter", 8, 4, TextureFilter::Point, ImageFormat::RGBA32F},
  };
  for (const Case& c : cases) {
    // A fresh slot for each row keeps the starting texture the same and not the previous row's
    // replacement.
    ComputeTexture texture;
    ComputeHelper::CreateRenderTexture(device(), texture, 8, 4);
    const ComputeImageId old = texture.image;
    ComputeHelper::CreateRenderTexture(device(), texture, c.width, c.height, c.filter, c.format, c.change);
    EXPECT_NE(texture.image, old) << c.change;
    EXPECT_FALSE(device().IsImageValid(old)) << c.change;
    const std::optional<ComputeImageDescriptor> made = device().ImageDescriptor(texture.image);
    ASSERT_TRUE(made) << c.change;
    EXPECT_EQ(made->width, c.width) << c.change;
    EXPECT_EQ(made->height, c.height) << c.change;
    EXPECT_EQ(made->format, c.format) << c.change;
    EXPECT_EQ(made->filter, c.filter) << c.change;
    EXPECT_EQ(texture.name, c.change);
  }
}

TEST_P(ComputeTextures, AVolumeIsKeptWhileItFitsAndMadeAnewAfterItWasReleased) {
  ComputeTexture volume;
  ComputeHelper::CreateRenderTexture3D(device(), volume, 4);
  ASSERT_NE(volume.image, 0u);
  const std::optional<ComputeImageDescriptor> made = device().ImageDescriptor(volume.image);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->dimension, ImageDimension::Image3D);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((std::array<int, 3>{made->width, made->height, made->depth}), (std::array<int, 3>{4, 4, 4}));
  EXPECT_EQ(made->format, ComputeHelper::volumeFormat);
  EXPECT_EQ(made->wrap, ImageWrap::Repeat);
  EXPECT_EQ(made->filter, TextureFilter::Bilinear);
  EXPECT_EQ(volume.name, "Untitled");

  const ComputeImageId first = volume.image;
  ComputeHelper::CreateRenderTexture3D(device(), volume, 4, "density");
  EXPECT_EQ(volume.image, first);
  EXPECT_EQ(volume.name, "density");

  // Release ends the image but leaves its id in the slot. The next request therefore can't take a
  // nonzero id as proof of a usable texture, although size and name match.
  ComputeHelper::Release(device(), {&volume});
  EXPECT_EQ(volume.image, first) << "the slot keeps its id";
  ComputeHelper::CreateRenderTexture3D(device(), volume, 4, "density");
  EXPECT_NE(volume.image, first);
  EXPECT_TRUE(device().IsImageValid(volume.image));

  const ComputeImageId second = volume.image;
  ComputeHelper::CreateRenderTexture3D(device(), volume, 5);
  EXPECT_NE(volume.image, second);
  EXPECT_FALSE(device().IsImageValid(second));
  EXPECT_EQ(device().ImageDescriptor(volume.image)->depth, 5);
}

TEST_P(ComputeTextures, ReleasingAListSkipsEmptySlots) {
  ComputeTexture a;
  ComputeTexture empty;
  ComputeTexture b;
  ComputeHelper::CreateRenderTexture(device(), a, 2, 2);
  ComputeHelper::CreateRenderTexture3D(device(), b, 2);
  LogCapture log;
  // The empty slot and the null pointer stand between the two filled ones, so b is released only
  // if the walk carries on past both.
  ComputeHelper::Release(device(), {&a, &empty, nullptr, &b});
  EXPECT_FALSE(device().IsImageValid(a.image));
  EXPECT_FALSE(device().IsImageValid(b.image));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// The tests above run once for each value in kBackends; a back-end added there is covered without
// changes here.
INSTANTIATE_TEST_SUITE_P(Backends, ComputeTextures, kBackends, BackendName);

}  // namespace
}  // namespace fc::testing
