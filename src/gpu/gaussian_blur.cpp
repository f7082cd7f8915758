/*
 * Computes normalised Gaussian weights on the CPU and queues two compute passes that blur a
 * texture with them. Blur checks the texture and the program before it creates anything, so its
 * early returns have nothing to release. The weights buffer and the intermediate texture last for
 * one call.
 */
#include "gpu/gaussian_blur.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "gpu/compute_helper.h"

namespace fc {

float GaussianBlur::CalculateGaussianValue(int x, float sigma) {
  // Worked in double and narrowed at the end. sigma must not be 0, since the variance is a
  // divisor; at x 0 with sigma 5 the result is about 0.0798.
  const double variance = static_cast<double>(sigma) * static_cast<double>(sigma);
  const double xd = x;
  return static_cast<float>(std::exp(-xd * xd / (2.0 * variance)) / std::sqrt(2.0 * std::numbers::pi * variance));
}

std::vector<float> GaussianBlur::Calculate1DGaussianKernel(int kernelSize, float sigma) {
  if (kernelSize <= 0) return {};
  std::vector<float> weights(static_cast<std::size_t>(kernelSize));
  // Size 5 has centre 2 and offsets -2 to 2; an even size is lopsided, as 4 covers -2 to 1.
  const int centre = kernelSize / 2;
  double sum = 0.0;
  for (int i = 0; i < kernelSize; ++i) {
    weights[static_cast<std::size_t>(i)] = CalculateGaussianValue(i - centre, sigma);
    sum += static_cast<double>(weights[static_cast<std::size_t>(i)]);
  }
  // Cutting off the tails leaves a sum other than 1, which would change the picture's brightness.
  for (float& weight : weights) weight = static_cast<float>(static_cast<double>(weight) / sum);
  return weights;
}

void GaussianBlur::Blur(ComputeContext& compute, const ComputeTexture& texture, int halfBlurSize, float sigma) {
  ComputeDevice& device = compute.device;
  const std::optional<ComputeImageDescriptor> descriptor = device.ImageDescriptor(texture.image);
  if (!descriptor || descriptor->dimension != ImageDimension::Image2D ||
      descriptor->format != ComputeHelper::defaultGraphicsFormat) {
    std::string line = "Blur: texture \"";
    line += OneLineText(texture.name);
    line += descriptor ? "\" is not a 2D texture of four 32-bit floats" : "\" is not on the device";
    LogError(line);
    return;
  }
  ComputeProgramId& program = compute.programs.blurCompute;
  if (!ComputeHelper::LoadComputeShader(compute, program, "Blur")) return;

  // The sign is dropped, so -8 and 8 both give 17 weights, and the size stays odd with a true
  // middle.
  halfBlurSize = std::abs(halfBlurSize);
  const int kernelSize = 2 * halfBlurSize + 1;
  const std::vector<float> weights = Calculate1DGaussianKernel(kernelSize, sigma);
  ComputeBufferId weightsBuffer = 0;
  ComputeHelper::CreateStructuredBuffer<float>(device, weightsBuffer, std::span<const float>(weights));
  const ComputeImageId horizontalPass = device.CreateImage(*descriptor);

  for (int kernel : {0, 1}) {
    device.SetBuffer(program, kernel, "kernelValues", weightsBuffer);
    device.SetImage(program, kernel, "HorizontalPassTexture", horizontalPass);
    device.SetImage(program, kernel, "Source", texture.image);
  }
  device.SetInt(program, "kernelSize", kernelSize);
  device.SetInt(program, "width", descriptor->width);
  device.SetInt(program, "height", descriptor->height);
  // Kernel 0 fills the horizontal texture that kernel 1 reads, so the order matters.
  ComputeHelper::Dispatch(device, program, descriptor->width, descriptor->height, 1, 0);
  ComputeHelper::Dispatch(device, program, descriptor->width, descriptor->height, 1, 1);

  device.ReleaseImage(horizontalPass);
  ComputeHelper::Release(device, {weightsBuffer});
}

}  // namespace fc
