// The C++ twins of the compute tests' program, with the kernels' law.

#include <cstdint>
#include <span>

#include "compute_test_bed.h"
#include "platform/render/cpu/cpu_kernels.h"

namespace fc::testing {

void RegisterTestProgramTwins() {
  RegisterCpuKernel(kTestProgramName, kAddAndCount, [](CpuDispatch& d) {
    const int count = d.Int("count");
    // The sign is settled once here, while the GLSL picks it per item; the sums are the same. With
    // addend 2 and negate set, a value of 3 becomes 1.
    const float addend = d.Bool("negate") ? -d.Float("addend") : d.Float("addend");
    const float threshold = d.Float("threshold");
    const std::span<float> values = d.Buffer<float>("values");
    const std::span<std::uint32_t> counter = d.Buffer<std::uint32_t>("counter");
    d.ForEachItem([&](CpuItem item) {
      // Casting count to unsigned matches uint(count) in the kernel. A negative count turns into a
      // huge number, which leaves the span size as the only bound.
      if (item.x >= static_cast<std::uint32_t>(count) || item.x >= values.size()) return;
      const float v = values[item.x] + addend;
      values[item.x] = v;
      // The comparison is strict, so a result equal to the threshold is not counted. The plain
      // increment stands for atomicAdd and needs the items to run one at a time.
      if (v > threshold && !counter.empty()) counter[0] += 1;
    });
  });
  RegisterCpuKernel(kTestProgramName, kCopyInto, [](CpuDispatch& d) {
    const int count = d.Int("count");
    const std::span<float> values = d.Buffer<float>("values");
    const std::span<float> source = d.Buffer<float>("source");
    d.ForEachItem([&](CpuItem item) {
      // Two spans are indexed here, so the shorter one ends the copy even when count is larger.
      if (item.x >= static_cast<std::uint32_t>(count) || item.x >= values.size() || item.x >= source.size()) return;
      values[item.x] = source[item.x];
    });
  });
  RegisterCpuKernel(kTestProgramName, kPlace, [](CpuDispatch& d) {
    const int count = d.Int("count");
    const Vec4 origin = d.Vector("origin");
    const float spacing = d.Float("spacing");
    const float scale = d.Float("scale");
    const std::span<Vec4> positions = d.Buffer<Vec4>("positions");
    // Draw arguments, as the draw reads them: 20-byte elements.
    const std::span<IndexedIndirectArguments> arguments = d.Buffer<IndexedIndirectArguments>("arguments");
    d.ForEachItem([&](CpuItem item) {
      if (item.x >= static_cast<std::uint32_t>(count) || item.x >= positions.size()) return;
      positions[item.x] = {origin.x + spacing * static_cast<float>(item.x), origin.y, origin.z, scale};
      // The same word as argumentData[1] in the GLSL: instanceCount is the second 32-bit field of
      // the first element. Only item 0 writes it, so a count of 0 leaves it untouched.
      if (item.x == 0 && !arguments.empty()) arguments[0].instanceCount = static_cast<std::uint32_t>(count);
    });
  });
  RegisterCpuKernel(kTestProgramName, kFill2D, [](CpuDispatch& d) {
    const int width = d.Int("width");
    const int height = d.Int("height");
    CpuImage* picture = d.Image("picture");
    if (!picture) return;
    d.ForEachItem([&](CpuItem item) {
      const auto x = static_cast<int>(item.x);
      const auto y = static_cast<int>(item.y);
      // These comparisons are signed, so a width or height of zero or less writes nothing.
      if (x >= width || y >= height) return;
      picture->Store(x, y, {static_cast<float>(x), static_cast<float>(y), static_cast<float>(x * y), 1.0f});
    });
  });
  RegisterCpuKernel(kTestProgramName, kFill3D, [](CpuDispatch& d) {
    const int width = d.Int("width");
    const int height = d.Int("height");
    const int depth = d.Int("depth");
    const std::span<const int> offsets = d.Ints("offsets");
    // Entries the parameter does not hold count as 0, which keeps the index within the span.
    const auto offset = [&](size_t i) { return i < offsets.size() ? offsets[i] : 0; };
    CpuImage* volume = d.Image("volume");
    if (!volume) return;
    d.ForEachItem([&](CpuItem item) {
      const auto x = static_cast<int>(item.x);
      const auto y = static_cast<int>(item.y);
      const auto z = static_cast<int>(item.z);
      if (x >= width || y >= height || z >= depth) return;
      // With offsets 4, 5, 6 the item (1, 2, 3) stores 5 + 10 * 7 + 100 * 9 = 975, so for small
      // coordinates each digit shows one axis.
      const float v = static_cast<float>(x + offset(0)) + 10.0f * static_cast<float>(y + offset(1)) +
                      100.0f * static_cast<float>(z + offset(2));
      volume->Store(x, y, z, {v, 0.0f, 0.0f, 0.0f});
    });
  });
  RegisterCpuKernel(kTestProgramName, kSampleRow, [](CpuDispatch& d) {
    const int count = d.Int("count");
    const std::span<float> values = d.Buffer<float>("values");
    const CpuImage* sampled = d.Image("sampled");
    if (!sampled) return;
    const auto& size = sampled->descriptor();
    d.ForEachItem([&](CpuItem item) {
      if (item.x >= static_cast<std::uint32_t>(count) || item.x >= values.size()) return;
      // Adding 0.5 aims at the texel's centre, so filtering does not mix in a neighbour. In an
      // image 4 wide and 2 high, item 1 samples at (0.375, 0.25).
      values[item.x] = sampled
                           ->Sample((static_cast<float>(item.x) + 0.5f) / static_cast<float>(size.width),
                                    0.5f / static_cast<float>(size.height))
                           .x;
    });
  });
}

}  // namespace fc::testing
