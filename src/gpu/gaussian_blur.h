#pragma once
// A separable Gaussian blur of a read-write texture on the GPU, and the
// normalised weights it blurs with.

#include <vector>

#include "gpu/compute_context.h"
#include "gpu/compute_texture.h"

namespace fc {

class GaussianBlur {
 public:
  GaussianBlur() = delete;

  // Blurs a 2D texture of four 32-bit floats in place with the
  // 2 |halfBlurSize| + 1 weights of deviation sigma, along x into a
  // temporary texture of the same description and along y back ("Blur",
  // kernels 0 and 1). The weights and the temporary texture are released
  // right after the work is queued. A texture that is not on the device, or
  // of another kind, is reported and left alone; so is a missing program.
  static void Blur(ComputeContext& compute, const ComputeTexture& texture, int halfBlurSize = 8, float sigma = 5.0f);

  // kernelSize weights of the Gaussian of deviation sigma centred on index
  // kernelSize / 2, scaled to add up to 1. A kernelSize of 0 or less gives
  // no weights.
  static std::vector<float> Calculate1DGaussianKernel(int kernelSize, float sigma);
  // The Gaussian density of deviation sigma at x.
  static float CalculateGaussianValue(int x, float sigma);
};

}  // namespace fc
