/*
 * Does the toolkit's image work on the CPU, one texel per dispatched item. Each kernel fetches its
 * images, buffers and settings by name from the CpuDispatch and returns without work when an image
 * it needs is missing. Programs with two kernels hand data on through a shared resource:
 * NormalizeTexture through minMaxBuffer, Blur through its horizontal texture. Kernel 0 therefore
 * has to finish before kernel 1 starts.
 */
#include "gpu/toolkit_cpu_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>

#include "platform/core/bit_cast.h"
#include "platform/render/cpu/cpu_kernels.h"

namespace fc {

namespace {

Vec4 operator+(Vec4 a, Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Vec4 operator*(float s, Vec4 v) { return {s * v.x, s * v.y, s * v.z, s * v.w}; }
float Dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
Vec4 Mix(Vec4 a, Vec4 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

// A float as an integer that orders as the floats do (the kernel's
// encoding): positive floats keep their bits, negative ones flip all but
// the sign.
std::int32_t OrderedBits(float value) {
  // Raw bits of negative floats order backwards as integers: -2 is 0xC0000000, above -1 at
  // 0xBF800000. Flipped they become 0xBFFFFFFF and 0xC07FFFFF, so -2 sorts below -1.
  const auto bits = BitCast<std::int32_t>(value);
  return bits >= 0 ? bits : bits ^ 0x7fffffff;
}
// The flip undoes itself and leaves the sign bit alone, so the same sign test picks the right
// branch.
float FromOrderedBits(std::int32_t key) { return BitCast<float>(key >= 0 ? key : key ^ 0x7fffffff); }

// Calls texel(x, y) for each item within width x height.
template <class F>
void ForEachTexel(const CpuDispatch& d, F&& texel) {
  const int width = d.Int("width");
  const int height = d.Int("height");
  d.ForEachItem([&](CpuItem item) {
    const int x = static_cast<int>(item.x);
    const int y = static_cast<int>(item.y);
    // Items beyond the edge do nothing, so a dispatch may cover more than width x height.
    if (x >= width || y >= height) return;
    texel(x, y);
  });
}

void Copy3D(CpuDispatch& d) {
  const CpuImage* source = d.Image("Source");
  CpuImage* target = d.Image("Target");
  if (!source || !target) return;
  const std::span<const int> dimensions = d.Ints("dimensions");
  if (dimensions.size() < 3) return;
  d.ForEachItem([&](CpuItem item) {
    const int x = static_cast<int>(item.x);
    const int y = static_cast<int>(item.y);
    const int z = static_cast<int>(item.z);
    if (x >= dimensions[0] || y >= dimensions[1] || z >= dimensions[2]) return;
    target->Store(x, y, z, source->Load(x, y, z));
  });
}

void CopyTexture(CpuDispatch& d) {
  const CpuImage* source = d.Image("Source");
  CpuImage* target = d.Image("Target");
  if (!source || !target) return;
  const int sourceWidth = d.Int("sourceWidth");
  const int sourceHeight = d.Int("sourceHeight");
  const bool pointFilter = d.Bool("pointFilter");
  // Clamping repeats the edge texels. Enlarging width 2 to 4 puts texel 0 at -0.25, so its
  // neighbours -1 and 0 both read column 0.
  const auto at = [&](int x, int y) {
    return source->Load(std::clamp(x, 0, sourceWidth - 1), std::clamp(y, 0, sourceHeight - 1));
  };
  ForEachTexel(d, [&](int x, int y) {
    const int width = d.Int("width");
    const int height = d.Int("height");
    // Maps texel centres, not corners: from width 4 to 2, x 0 lands at 0.5 * 4 / 2 = 1.0. The
    // point filter then reads column 1.
    float sx = (static_cast<float>(x) + 0.5f) * static_cast<float>(sourceWidth) / static_cast<float>(width);
    float sy = (static_cast<float>(y) + 0.5f) * static_cast<float>(sourceHeight) / static_cast<float>(height);
    if (pointFilter) {
      target->Store(x, y, at(static_cast<int>(std::floor(sx)), static_cast<int>(std::floor(sy))));
      return;
    }
    // Moves to coordinates where whole numbers are texel centres. The 1.0 above becomes 0.5, an
    // even mix of columns 0 and 1.
    sx -= 0.5f;
    sy -= 0.5f;
    const float x0 = std::floor(sx);
    const float y0 = std::floor(sy);
    const int ix = static_cast<int>(x0);
    const int iy = static_cast<int>(y0);
    const Vec4 below = Mix(at(ix, iy), at(ix + 1, iy), sx - x0);
    const Vec4 above = Mix(at(ix, iy + 1), at(ix + 1, iy + 1), sx - x0);
    target->Store(x, y, Mix(below, above, sy - y0));
  });
}

void Swizzle(CpuDispatch& d) {
  const CpuImage* source = d.Image("Source");
  CpuImage* result = d.Image("Result");
  if (!source || !result) return;
  const Vec4 x = d.Vector("x");
  const Vec4 y = d.Vector("y");
  const Vec4 z = d.Vector("z");
  const Vec4 w = d.Vector("w");
  ForEachTexel(d, [&](int tx, int ty) {
    const Vec4 value = source->Load(tx, ty);
    // Each vector holds the weights for one output channel: x = (0, 0, 1, 0) puts the source's
    // third channel into the first.
    result->Store(tx, ty, Vec4{Dot(value, x), Dot(value, y), Dot(value, z), Dot(value, w)});
  });
}

void ClearTexture(CpuDispatch& d) {
  CpuImage* source = d.Image("Source");
  if (!source) return;
  ForEachTexel(d, [&](int x, int y) { source->Store(x, y, Vec4{}); });
}

void NormalizeMinMax(CpuDispatch& d) {
  const CpuImage* source = d.Image("Source");
  const std::span<std::int32_t> minMax = d.Buffer<std::int32_t>("minMaxBuffer");
  // The buffer must already hold starting values, because this kernel only lowers entry 0 and
  // raises entry 1.
  if (!source || minMax.size() < 2) return;
  ForEachTexel(d, [&](int x, int y) {
    const Vec4 value = source->Load(x, y);
    for (float channel : {value.x, value.y, value.z, value.w}) {
      // NaN bits order beyond the infinities, so a single NaN would take over the minimum or
      // maximum.
      if (std::isnan(channel)) continue;
      const std::int32_t key = OrderedBits(channel);
      minMax[0] = std::min(minMax[0], key);
      minMax[1] = std::max(minMax[1], key);
    }
  });
}

void NormalizeRescale(CpuDispatch& d) {
  const CpuImage* source = d.Image("Source");
  CpuImage* result = d.Image("Result");
  const std::span<std::int32_t> minMax = d.Buffer<std::int32_t>("minMaxBuffer");
  if (!source || !result || minMax.size() < 2) return;
  const float low = FromOrderedBits(minMax[0]);
  const float high = FromOrderedBits(minMax[1]);
  ForEachTexel(d, [&](int x, int y) {
    const Vec4 value = source->Load(x, y);
    // A picture of one value has no range to divide by and becomes all zeros. Otherwise the four
    // channels share one range: with low 2 and high 6, a 3 becomes 0.25.
    if (!(high > low)) {
      result->Store(x, y, Vec4{});
      return;
    }
    const float range = high - low;
    result->Store(
        x, y, Vec4{(value.x - low) / range, (value.y - low) / range, (value.z - low) / range, (value.w - low) / range});
  });
}

// One pass of the blur: from `from` into `to` along x (dx 1) or y (dy 1).
void BlurPass(CpuDispatch& d, const char* from, const char* to, int dx, int dy) {
  const CpuImage* source = d.Image(from);
  CpuImage* target = d.Image(to);
  const std::span<float> weights = d.Buffer<float>("kernelValues");
  if (!source || !target) return;
  // The loop stops at the end of the weights buffer, but the centre comes from the requested size,
  // so a short buffer does not shift the offsets.
  const int kernelSize = std::min(d.Int("kernelSize"), static_cast<int>(weights.size()));
  const int centre = d.Int("kernelSize") / 2;
  const int width = d.Int("width");
  const int height = d.Int("height");
  ForEachTexel(d, [&](int x, int y) {
    Vec4 sum;
    for (int i = 0; i < kernelSize; ++i) {
      // Offsets past the border read the edge texel again, so the full set of weights applies
      // there too and borders do not darken.
      const int sx = std::clamp(x + (i - centre) * dx, 0, width - 1);
      const int sy = std::clamp(y + (i - centre) * dy, 0, height - 1);
      sum = sum + weights[static_cast<std::size_t>(i)] * source->Load(sx, sy);
    }
    target->Store(x, y, sum);
  });
}

}  // namespace

void RegisterToolkitCpuKernels() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    RegisterCpuKernel("Copy3D", 0, Copy3D);
    RegisterCpuKernel("CopyTexture", 0, CopyTexture);
    RegisterCpuKernel("Swizzle", 0, Swizzle);
    RegisterCpuKernel("ClearTexture", 0, ClearTexture);
    RegisterCpuKernel("NormalizeTexture", 0, NormalizeMinMax);
    RegisterCpuKernel("NormalizeTexture", 1, NormalizeRescale);
    // The two passes swap the images: the first leaves Source untouched while reading it, and the
    // second writes the finished blur back over it.
    RegisterCpuKernel("Blur", 0, [](CpuDispatch& d) { BlurPass(d, "Source", "HorizontalPassTexture", 1, 0); });
    RegisterCpuKernel("Blur", 1, [](CpuDispatch& d) { BlurPass(d, "HorizontalPassTexture", "Source", 0, 1); });
  });
}

}  // namespace fc
