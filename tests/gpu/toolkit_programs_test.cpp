// The toolkit's utility programs on each back-end, against what they must
// compute: rearranging channels, clearing, normalising to 0..1, copying
// volumes and textures, and the separable blur (a single bright texel
// spreads into the outer product of the weights, the sum is kept, a
// negative half size blurs as its magnitude). A program missing from the
// library is reported, changes nothing and is looked for again next time;
// a texture the programs do not take is reported and left alone.

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "compute_toolkit_support.h"
#include "gpu/gaussian_blur.h"
#include "platform/core/log.h"
#include "platform/core/scratch_directory.h"

namespace fc::testing {
namespace {

// Runs the toolkit's image operations on small textures filled with known floats, reads the image
// back and compares it with values worked out separately in plain C++ loops. Pixels travel as flat
// float arrays, row by row with four floats per texel, or one float per voxel for volumes, and the
// index arithmetic in the tests follows that layout. The fixture supplies the device, a context
// that keeps the ids of loaded programs, and a helper that makes a filled texture. The tests on
// missing programs and refused textures capture the log as well, because those calls must report
// the problem and leave the texels as they were.
constexpr float kTolerance = 1e-5f;

::testing::AssertionResult AllNear(const std::vector<float>& actual, const std::vector<float>& expected,
                                   float tolerance = kTolerance) {
  // The sizes must match before the loop, which indexes both vectors with the positions of the
  // first.
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure() << actual.size() << " values, expected " << expected.size();
  }
  for (std::size_t i = 0; i < actual.size(); ++i) {
    // The tolerance is absolute and does not grow with the values, so tests on large numbers pass
    // a wider one.
    if (std::fabs(actual[i] - expected[i]) > tolerance) {
      // Splits the flat index for the message: value 6 is texel 1, channel 2.
      return ::testing::AssertionFailure() << "value " << i << " (texel " << i / 4 << ", channel " << i % 4 << ") is "
                                           << actual[i] << ", expected " << expected[i];
    }
  }
  return ::testing::AssertionSuccess();
}

// Texel i holds (i, 10 + i, 20 + i, 30 + i), so every channel of every
// texel differs.
std::vector<float> Numbered(int texels) {
  std::vector<float> values;
  for (int i = 0; i < texels; ++i) {
    for (int c = 0; c < 4; ++c) values.push_back(static_cast<float>(10 * c + i));
  }
  return values;
}

// Adds nothing to the fixture; the separate type gives these tests a suite name of their own,
// which the instantiation at the end binds to the back-ends.
class ToolkitPrograms : public ToolkitOnBackend {};

TEST_P(ToolkitPrograms, SwizzleRearrangesTheChannelsInPlace) {
  struct Case {
    std::array<Channel, 4> channels;
    std::array<int, 4> from;  // source channel of each output channel, -1 for zero
  };
  // The first case exchanges red and blue, so a program that overwrote one before reading the
  // other would fail. The second is the identity, and the third uses alpha twice and drops red and
  // blue.
  const std::vector<Case> cases{
      {{Channel::Blue, Channel::Zero, Channel::Red, Channel::Alpha}, {2, -1, 0, 3}},
      {{Channel::Red, Channel::Green, Channel::Blue, Channel::Alpha}, {0, 1, 2, 3}},
      {{Channel::Alpha, Channel::Alpha, Channel::Green, Channel::Zero}, {3, 3, 1, -1}},
  };
  for (const Case& c : cases) {
    const std::vector<float> source = Numbered(11 * 3);
    // Each case needs a fresh texture, since the swizzle overwrites its own input.
    ComputeTexture texture = Texture(11, 3, source);
    ComputeHelper::SwizzleTexture(compute(), texture, c.channels[0], c.channels[1], c.channels[2], c.channels[3]);
    std::vector<float> expected;
    for (std::size_t t = 0; t < source.size() / 4; ++t) {
      // In the first case texel 4, holding (4, 14, 24, 34), must become (24, 0, 4, 34).
      for (int from : c.from) expected.push_back(from < 0 ? 0.0f : source[t * 4 + static_cast<std::size_t>(from)]);
    }
    EXPECT_TRUE(AllNear(device().ReadImage(texture.image), expected))
        << c.from[0] << c.from[1] << c.from[2] << c.from[3];
  }
}

TEST_P(ToolkitPrograms, ClearSetsEveryTexelToZero) {
  // A size that is no multiple of the group size: the edge groups count too.
  ComputeTexture texture = Texture(13, 9, Numbered(13 * 9));
  ComputeHelper::ClearRenderTexture(compute(), texture);
  // Only the red of texel 0 starts out as 0, so the other 467 floats pass only if they were really
  // written.
  EXPECT_TRUE(AllNear(device().ReadImage(texture.image), std::vector<float>(13 * 9 * 4, 0.0f)));
}

TEST_P(ToolkitPrograms, NormalizeMapsTheSmallestValueToZeroAndTheLargestToOne) {
  struct Case {
    const char* what;
    // Two texels of four channels: the extremes are taken over all eight floats together, not per
    // channel.
    std::vector<float> values;
    float low;   // what the values are rescaled from
    float high;  // and to
  };
  // In the last case the range runs from -4 to 0 although no value is 0, so -4 becomes 0, -3
  // becomes 0.25 and the largest, -2, only reaches 0.5.
  const std::vector<Case> cases{
      {"positive", {0.5f, 1, 2, 4.5f, 3, 3, 3, 3}, 0.5f, 4.5f},
      {"around zero", {-2, 0, 1, 3, -1, -1, 2, 2}, -2.0f, 3.0f},
      // The largest is gathered from 0 up.
      {"negative", {-4, -3, -2, -2, -3, -3, -4, -4}, -4.0f, 0.0f},
  };
  for (const Case& c : cases) {
    ComputeTexture texture = Texture(2, 1, c.values);
    ComputeHelper::NormalizeRenderTexture(compute(), texture);
    std::vector<float> expected;
    for (float v : c.values) expected.push_back((v - c.low) / (c.high - c.low));
    EXPECT_TRUE(AllNear(device().ReadImage(texture.image), expected)) << c.what;
  }
}

TEST_P(ToolkitPrograms, NormalizeOfOneValueGivesZerosRatherThanNaNs) {
  ComputeTexture texture = Texture(3, 3, std::vector<float>(3 * 3 * 4, 0.0f));
  ComputeHelper::NormalizeRenderTexture(compute(), texture);
  EXPECT_TRUE(AllNear(device().ReadImage(texture.image), std::vector<float>(3 * 3 * 4, 0.0f)));
}

TEST_P(ToolkitPrograms, NormalizeOfALargeTextureFindsItsExtremesWherever) {
  // Many groups gather into the two integers at once.
  const int size = 37;
  std::vector<float> values(static_cast<std::size_t>(size * size * 4), 1.0f);
  // The smallest value sits in the green of texel 1 and the largest in the blue of the last texel,
  // so the search has to cover both ends of the image and more than the red channel.
  values[5] = -3.0f;
  values[values.size() - 2] = 5.0f;
  ComputeTexture texture = Texture(size, size, values);
  ComputeHelper::NormalizeRenderTexture(compute(), texture);
  const std::vector<float> result = device().ReadImage(texture.image);
  // Stops the test here on a wrong size, because the lines below index into the result.
  ASSERT_EQ(result.size(), values.size());
  EXPECT_NEAR(result[5], 0.0f, kTolerance);
  EXPECT_NEAR(result[result.size() - 2], 1.0f, kTolerance);
  // An untouched 1 lies halfway between the extremes: (1 - -3) / (5 - -3) = 0.5.
  EXPECT_NEAR(result[0], 0.5f, kTolerance);
}

// Lists one float per voxel with x running fastest, then y, then z. Up to size 10 the digits spell
// the position, so voxel (1, 2, 3) holds 321 and a swapped axis shows in the value.
std::vector<float> VolumeValues(int size) {
  std::vector<float> values;
  for (int z = 0; z < size; ++z) {
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) values.push_back(static_cast<float>(x + 10 * y + 100 * z));
    }
  }
  return values;
}

TEST_P(ToolkitPrograms, Copy3DCopiesEveryVoxelWithinTheTarget) {
  ComputeTexture source;
  ComputeTexture target;
  ComputeHelper::CreateRenderTexture3D(device(), source, 5);
  ComputeHelper::CreateRenderTexture3D(device(), target, 5);
  ASSERT_TRUE(device().WriteImage(source.image, VolumeValues(5)));
  ComputeHelper::CopyRenderTexture3D(compute(), source, target);
  EXPECT_TRUE(AllNear(device().ReadImage(target.image), VolumeValues(5)));

  // A smaller target takes the voxels at its own coordinates.
  ComputeTexture small;
  ComputeHelper::CreateRenderTexture3D(device(), small, 3);
  ComputeHelper::CopyRenderTexture3D(compute(), source, small);
  // Voxel (2, 1, 0) holds 12 and lies at index 7 of the source but index 5 of the small volume. A
  // copy by flat index would put 10 there instead.
  std::vector<float> expected;
  for (int z = 0; z < 3; ++z) {
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x) expected.push_back(static_cast<float>(x + 10 * y + 100 * z));
    }
  }
  EXPECT_TRUE(AllNear(device().ReadImage(small.image), expected));
}

TEST_P(ToolkitPrograms, CopyDrawsTheWholeSourceOverTheWholeTarget) {
  const std::vector<float> source = Numbered(4 * 4);
  ComputeTexture from = Texture(4, 4, source);
  // The numbered source has no negative values, so a texel the copy missed would stand out as -1.
  ComputeTexture same = Texture(4, 4, std::vector<float>(4 * 4 * 4, -1.0f));
  ComputeHelper::CopyRenderTexture(compute(), from, same);
  EXPECT_TRUE(AllNear(device().ReadImage(same.image), source)) << "equal sizes copy exactly";

  // Half the size, bilinear: each target texel's centre lies between four
  // source texels, so it takes their mean.
  ComputeTexture half = Texture(2, 2, std::vector<float>(2 * 2 * 4, -1.0f));
  ComputeHelper::CopyRenderTexture(compute(), from, half);
  std::vector<float> mean;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) {
      for (int c = 0; c < 4; ++c) {
        float sum = 0.0f;
        for (int dy = 0; dy < 2; ++dy) {
          for (int dx = 0; dx < 2; ++dx) {
            // Target texel (1, 0) covers source texels 2, 3, 6 and 7, whose reds average to 4.5.
            sum += source[static_cast<std::size_t>(((2 * y + dy) * 4 + 2 * x + dx) * 4 + c)];
          }
        }
        mean.push_back(sum / 4.0f);
      }
    }
  }
  EXPECT_TRUE(AllNear(device().ReadImage(half.image), mean));

  // From a point-filtered source, each target texel takes the nearest.
  ComputeTexture pointSource;
  ComputeHelper::CreateRenderTexture(device(), pointSource, 4, 4, TextureFilter::Point, ImageFormat::RGBA32F);
  ASSERT_TRUE(device().WriteImage(pointSource.image, source));
  // The target still holds the means from the bilinear copy, so this also needs the copy to
  // replace them.
  ComputeHelper::CopyRenderTexture(compute(), pointSource, half);
  std::vector<float> nearest;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) {
      // The centre of a target texel falls exactly on the corner shared by four source texels, and
      // the expected choice is the one with the higher x and y. Target (0, 0) takes source (1, 1),
      // whose red is 5, where the bilinear copy gave 2.5.
      for (int c = 0; c < 4; ++c)
        nearest.push_back(source[static_cast<std::size_t>(((2 * y + 1) * 4 + 2 * x + 1) * 4 + c)]);
    }
  }
  EXPECT_TRUE(AllNear(device().ReadImage(half.image), nearest));
}

// An odd size has a true middle texel: (8, 8) has eight texels on every side, well beyond the
// reach of the kernels used here.
constexpr int kBlurSize = 17;

std::vector<float> BrightTexelAt(int x, int y) {
  std::vector<float> values(static_cast<std::size_t>(kBlurSize * kBlurSize * 4), 0.0f);
  // All four channels are lit, alpha included. For (8, 8) the texel index is 8 * 17 + 8 = 144,
  // which is floats 576 to 579.
  for (int c = 0; c < 4; ++c) values[static_cast<std::size_t>((y * kBlurSize + x) * 4 + c)] = 1.0f;
  return values;
}

TEST_P(ToolkitPrograms, BlurSpreadsABrightTexelIntoTheOuterProductOfTheWeights) {
  const int half = 2;
  const float sigma = 1.5f;
  ComputeTexture texture = Texture(kBlurSize, kBlurSize, BrightTexelAt(8, 8));
  GaussianBlur::Blur(compute(), texture, half, sigma);
  // A half size of 2 gives five weights, with the centre one at index 2.
  const std::vector<float> weights = GaussianBlur::Calculate1DGaussianKernel(2 * half + 1, sigma);
  std::vector<float> expected(static_cast<std::size_t>(kBlurSize * kBlurSize * 4), 0.0f);
  for (int dy = -half; dy <= half; ++dy) {
    for (int dx = -half; dx <= half; ++dx) {
      // Adding the half size turns offsets -2..2 into weight indices 0..4. The two passes, one per
      // axis, multiply their weights, so a texel's share is the product of its column and row
      // weights.
      const float w = weights[static_cast<std::size_t>(dx + half)] * weights[static_cast<std::size_t>(dy + half)];
      for (int c = 0; c < 4; ++c) expected[static_cast<std::size_t>(((8 + dy) * kBlurSize + 8 + dx) * 4 + c)] = w;
    }
  }
  const std::vector<float> result = device().ReadImage(texture.image);
  EXPECT_TRUE(AllNear(result, expected));
  double sum = 0.0;
  // Steps by four to add up red alone; the bright texel started with 1 there, so that is the sum
  // to keep.
  for (std::size_t i = 0; i < result.size(); i += 4) sum += static_cast<double>(result[i]);
  EXPECT_NEAR(sum, 1.0, 1e-5) << "the blur keeps the sum away from the edges";
}

TEST_P(ToolkitPrograms, BlurNearAnEdgeRepeatsTheEdgeTexel) {
  // A bright corner texel: the weights that fall past the edge read the
  // corner again, so the corner keeps the share of the weights at and
  // beyond it along each axis.
  const int half = 2;
  const float sigma = 1.5f;
  ComputeTexture texture = Texture(kBlurSize, kBlurSize, BrightTexelAt(0, 0));
  GaussianBlur::Blur(compute(), texture, half, sigma);
  const std::vector<float> w = GaussianBlur::Calculate1DGaussianKernel(2 * half + 1, sigma);
  // For the corner texel, the samples at offsets -2, -1 and 0 all read the corner, and those at 1
  // and 2 read dark texels. The same happens along y, hence the square.
  const float edgeShare = w[0] + w[1] + w[2];
  EXPECT_NEAR(device().ReadImage(texture.image)[0], edgeShare * edgeShare, kTolerance);
}

TEST_P(ToolkitPrograms, BlurWithANegativeHalfSizeBlursAsItsMagnitude) {
  ComputeTexture negative = Texture(kBlurSize, kBlurSize, BrightTexelAt(5, 9));
  ComputeTexture positive = Texture(kBlurSize, kBlurSize, BrightTexelAt(5, 9));
  // Both calls leave sigma at its default, so the sign of the half size is the only difference.
  GaussianBlur::Blur(compute(), negative, -2);
  GaussianBlur::Blur(compute(), positive, 2);
  const std::vector<float> blurred = device().ReadImage(positive.image);
  EXPECT_TRUE(AllNear(device().ReadImage(negative.image), blurred));
  // Kernel size 5: the texel three away along x is untouched.
  EXPECT_GT(blurred[static_cast<std::size_t>((9 * kBlurSize + 7) * 4)], 0.0f);
  EXPECT_EQ(blurred[static_cast<std::size_t>((9 * kBlurSize + 8) * 4)], 0.0f);
}

TEST_P(ToolkitPrograms, BlurWithHalfSizeZeroLeavesTheTexture) {
  const std::vector<float> values = Numbered(kBlurSize * kBlurSize);
  ComputeTexture texture = Texture(kBlurSize, kBlurSize, values);
  GaussianBlur::Blur(compute(), texture, 0);
  // The values go up to 318, where neighbouring floats are about 3e-5 apart. The default tolerance
  // of 1e-5 would be finer than one rounding step, so a wider one is passed.
  EXPECT_TRUE(AllNear(device().ReadImage(texture.image), values, 1e-3f));
}

TEST_P(ToolkitPrograms, AMissingProgramIsReportedChangesNothingAndIsLookedForAgain) {
  const ScratchDirectory folder("programs");
  // A library over a folder without the programs, used through its own context, so that ids
  // already held by the fixture's context play no part.
  ComputeProgramLibrary partial(folder.path());
  ComputeContext withoutSwizzle(device(), partial);
  const std::vector<float> values = Numbered(4);
  ComputeTexture texture = Texture(2, 2, values);
  {
    LogCapture log;
    // A swizzle to all zeros would wipe the texture if it ran, which makes the unchanged texels
    // below meaningful.
    ComputeHelper::SwizzleTexture(withoutSwizzle, texture, Channel::Zero, Channel::Zero, Channel::Zero, Channel::Zero);
    GaussianBlur::Blur(withoutSwizzle, texture);
    EXPECT_EQ(log.Count("compute program \"Swizzle\" cannot be loaded"), 1u);
    EXPECT_EQ(log.Count("compute program \"Blur\" cannot be loaded"), 1u);
  }
  // Id 0 means no program is loaded. The failed attempt must leave it at 0, so that the next call
  // tries again.
  EXPECT_EQ(withoutSwizzle.programs.swizzleTextureCompute, 0u);
  EXPECT_EQ(withoutSwizzle.programs.blurCompute, 0u);
  EXPECT_TRUE(AllNear(device().ReadImage(texture.image), values));

  // Only the file is added; library and context stay the same, so the swizzle below can succeed
  // only if the earlier failure was not remembered.
  std::filesystem::copy_file(ShippedComputeProgramFolder() / "Swizzle.compute.glsl",
                             folder.path() / "Swizzle.compute.glsl");
  ComputeHelper::SwizzleTexture(withoutSwizzle, texture, Channel::Zero, Channel::Zero, Channel::Zero, Channel::Zero);
  EXPECT_NE(withoutSwizzle.programs.swizzleTextureCompute, 0u);
  EXPECT_TRUE(AllNear(device().ReadImage(texture.image), std::vector<float>(16, 0.0f)));
}

TEST_P(ToolkitPrograms, AProgramIsLoadedOnceAndKept) {
  ComputeTexture texture = Texture(2, 2, Numbered(4));
  ComputeHelper::ClearRenderTexture(compute(), texture);
  const ComputeProgramId loaded = compute().programs.clearTextureCompute;
  // Without this, two failed loads would compare equal as 0 and the test would pass.
  ASSERT_NE(loaded, 0u);
  ComputeHelper::ClearRenderTexture(compute(), texture);
  EXPECT_EQ(compute().programs.clearTextureCompute, loaded);
}

TEST_P(ToolkitPrograms, ATextureTheProgramsDoNotTakeIsReportedAndLeftAlone) {
  ComputeTexture volume;
  ComputeHelper::CreateRenderTexture3D(device(), volume, 2, "fog");
  ComputeTexture bytes;
  ComputeHelper::CreateRenderTexture(device(), bytes, 2, 2, TextureFilter::Bilinear, ImageFormat::RGBA8, "bytes");
  ComputeTexture gone = Texture(2, 2, Numbered(4), "gone");
  // Releasing removes the image from the device, yet the name must survive in the struct, as the
  // message expected below quotes it.
  ComputeHelper::Release(device(), {&gone});
  // Taken before the refused calls, as this texture was never given any texels to compare against.
  const std::vector<float> bytesBefore = device().ReadImage(bytes.image);

  LogCapture log;
  ComputeHelper::ClearRenderTexture(compute(), volume);
  // Zeros for all channels again, so a call that went through by mistake could change the bytes.
  ComputeHelper::SwizzleTexture(compute(), bytes, Channel::Zero, Channel::Zero, Channel::Zero, Channel::Zero);
  ComputeHelper::NormalizeRenderTexture(compute(), gone);
  ComputeHelper::CopyRenderTexture3D(compute(), bytes, volume);
  GaussianBlur::Blur(compute(), volume);
  EXPECT_TRUE(log.Contains("ClearRenderTexture: texture \"fog\" is not a 2D texture of four 32-bit floats"));
  EXPECT_TRUE(log.Contains("SwizzleTexture: texture \"bytes\" is not a 2D texture of four 32-bit floats"));
  EXPECT_TRUE(log.Contains("NormalizeRenderTexture: texture \"gone\" is not on the device"));
  EXPECT_TRUE(log.Contains("CopyRenderTexture3D: texture \"bytes\" is not a volume of 32-bit floats"));
  EXPECT_TRUE(log.Contains("Blur: texture \"fog\" is not a 2D texture of four 32-bit floats"));
  EXPECT_EQ(device().ReadImage(bytes.image), bytesBefore);
}

// Parameterised tests do not run until they are given values; this line creates each of them once
// per back-end and names it after that back-end.
INSTANTIATE_TEST_SUITE_P(Backends, ToolkitPrograms, kBackends, BackendName);

}  // namespace
}  // namespace fc::testing
