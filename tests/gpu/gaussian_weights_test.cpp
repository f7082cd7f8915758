// The blur's weights: the Gaussian density itself, and the normalised
// weights centred on the middle index, symmetric and adding up to 1.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>

#include "gpu/gaussian_blur.h"

namespace fc::testing {
namespace {

// The density is compared with the closed formula at the peak, one deviation out and on both sides
// of zero. The kernels built from it are then checked by properties that hold for any odd size:
// length, sum, symmetry, a strict rise to the middle and the ratio of neighbours. Sizes of one,
// three and none or less have tests of their own with exact or worked results.
TEST(GaussianValue, IsTheDensityOfTheGivenDeviation) {
  const float sigma = 5.0f;
  // The 25 is sigma squared, which gives a peak of about 0.0798.
  const double peak = 1.0 / std::sqrt(2.0 * std::numbers::pi * 25.0);
  EXPECT_NEAR(GaussianBlur::CalculateGaussianValue(0, sigma), peak, 1e-7);
  // At x = 5 the exponent is -25 / (2 * 25) = -0.5.
  EXPECT_NEAR(GaussianBlur::CalculateGaussianValue(5, sigma), peak * std::exp(-0.5), 1e-7);
  EXPECT_FLOAT_EQ(GaussianBlur::CalculateGaussianValue(-3, sigma), GaussianBlur::CalculateGaussianValue(3, sigma));
}

struct KernelCase {
  int kernelSize;
  float sigma;
};

class GaussianKernel : public ::testing::TestWithParam<KernelCase> {};

TEST_P(GaussianKernel, IsSymmetricPeaksInTheMiddleAndSumsToOne) {
  const auto [kernelSize, sigma] = GetParam();
  const std::vector<float> weights = GaussianBlur::Calculate1DGaussianKernel(kernelSize, sigma);
  ASSERT_EQ(weights.size(), static_cast<std::size_t>(kernelSize));
  EXPECT_NEAR(std::accumulate(weights.begin(), weights.end(), 0.0), 1.0, 1e-6);
  // Size 17 has its middle at index 8. Sizes in the list below must be odd: with 4, symmetry would
  // make weights 1 and 2 equal, which the strict rise forbids.
  const int centre = kernelSize / 2;
  for (int i = 0; i < kernelSize; ++i) {
    EXPECT_FLOAT_EQ(weights[static_cast<std::size_t>(i)], weights[static_cast<std::size_t>(kernelSize - 1 - i)])
        << "index " << i;
    if (i < centre) {
      EXPECT_LT(weights[static_cast<std::size_t>(i)], weights[static_cast<std::size_t>(i + 1)]);
    }
  }
  // The ratio of neighbours is the Gaussian's, whatever the scale.
  if (kernelSize > 1) {
    // Normalising divides both weights by the same sum, which cancels here. The ratio is about
    // 0.980 for sigma 5 and 0.360 for 0.7.
    const double ratio = static_cast<double>(weights[static_cast<std::size_t>(centre - 1)]) /
                         static_cast<double>(weights[static_cast<std::size_t>(centre)]);
    EXPECT_NEAR(ratio, std::exp(-1.0 / (2.0 * static_cast<double>(sigma) * static_cast<double>(sigma))), 1e-5);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, GaussianKernel,
                         ::testing::Values(KernelCase{3, 5.0f}, KernelCase{5, 5.0f}, KernelCase{17, 5.0f},
                                           KernelCase{9, 0.7f}));

TEST(GaussianKernel, OfOneIsTheWholeWeight) {
  EXPECT_EQ(GaussianBlur::Calculate1DGaussianKernel(1, 5.0f), std::vector<float>{1.0f});
}

TEST(GaussianKernel, OfNoSizeIsEmpty) {
  for (int size : {0, -1, -7}) EXPECT_TRUE(GaussianBlur::Calculate1DGaussianKernel(size, 5.0f).empty()) << size;
}

TEST(GaussianKernel, OfThreeAtSigmaFive) {
  const std::vector<float> weights = GaussianBlur::Calculate1DGaussianKernel(3, 5.0f);
  // This is about 0.9802, so the sum is 2.9604 and the weights come to about 0.3311, 0.3378 and
  // 0.3311.
  const double side = std::exp(-1.0 / 50.0);
  ASSERT_EQ(weights.size(), 3u);
  EXPECT_NEAR(weights[0], side / (1.0 + 2.0 * side), 1e-6);
  EXPECT_NEAR(weights[1], 1.0 / (1.0 + 2.0 * side), 1e-6);
}

}  // namespace
}  // namespace fc::testing
