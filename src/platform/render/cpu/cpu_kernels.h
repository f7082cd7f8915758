#pragma once
// The C++ twins of compute kernels, which the CPU device runs in place of
// the GLSL ones. A twin is registered under its program's name and kernel
// index, reads the same named parameters, buffers and images as the
// kernel, and is called once per dispatch; ForEachItem runs every work item
// of the dispatch's whole groups (x fastest, then y, then z), as the GPU
// does, so a twin ignores items past its count as the kernel does.
//
//   RegisterCpuKernel("Dust", 1, [](CpuDispatch& d) {
//     const int count = d.Int("numParticles");
//     std::span<DustParticle> particles = d.Buffer<DustParticle>("particles");
//     std::span<std::uint32_t> consumed = d.Buffer<std::uint32_t>("numParticlesConsumed");
//     d.ForEachItem([&](CpuItem item) {
//       if (item.x >= static_cast<std::uint32_t>(count)) return;
//       ...
//     });
//   });
//
// Items run one after another on the calling thread, so a twin's "atomic"
// additions are plain ones. Registration is process-wide; the game
// registers its twins once at start-up (registering again replaces).

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/vec4.h"
#include "platform/render/compute_device.h"

namespace fc {

// gl_GlobalInvocationID of one work item.
struct CpuItem {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::uint32_t z = 0;
};

// An image as the CPU device holds it: floats, channels per texel as its
// format has (RGBA8 keeps the 8-bit steps a GPU would).
class CpuImage {
 public:
  explicit CpuImage(const ComputeImageDescriptor& descriptor);

  const ComputeImageDescriptor& descriptor() const { return descriptor_; }
  // imageLoad: the texel's channels, missing ones as (0, 0, 0, 1); a texel
  // outside the image reads as 0.
  Vec4 Load(int x, int y, int z = 0) const;
  // imageStore: a texel outside the image is left alone.
  void Store(int x, int y, int z, Vec4 value);
  void Store(int x, int y, Vec4 value) { Store(x, y, 0, value); }
  // texture(): normalised coordinates, with the image's filter and wrap.
  Vec4 Sample(float u, float v, float w = 0.5f) const;

  std::span<const float> texels() const { return texels_; }
  std::span<float> texels() { return texels_; }

 private:
  Vec4 Texel(int x, int y, int z) const;  // wrapped into the image

  ComputeImageDescriptor descriptor_;
  int channels_;
  std::vector<float> texels_;
};

// What one dispatch gives a twin: the program's parameters as set at the
// Dispatch call, the buffers and images bound to this kernel, the groups.
// It only looks at what the device holds: making one allocates nothing.
class CpuDispatch {
 public:
  struct BufferView {
    std::string_view name;  // the parameter's, as the program declares it
    std::span<std::byte> bytes;
    int stride = 0;
  };
  struct ImageView {
    std::string_view name;
    CpuImage* image = nullptr;
  };

  // numbers: by slot of source's parameters, as ComputeDevice keeps them.
  CpuDispatch(const ComputeProgramSource& source, std::span<const std::optional<ComputeNumber>> numbers,
              std::span<const BufferView> buffers, std::span<const ImageView> images, ThreadGroupSize groupSize,
              std::array<int, 3> groups);

  // A parameter never set (or of another kind) reads as 0.
  int Int(std::string_view name) const;
  std::span<const int> Ints(std::string_view name) const;
  float Float(std::string_view name) const;
  bool Bool(std::string_view name) const;
  Vec4 Vector(std::string_view name) const;
  // The buffer bound to this kernel under name, as elements of T; empty
  // when none is bound or its stride is not sizeof(T) (logged).
  template <typename T>
  std::span<T> Buffer(std::string_view name) const {
    const std::span<std::byte> bytes = BufferBytes(name, sizeof(T));
    return {reinterpret_cast<T*>(bytes.data()), bytes.size() / sizeof(T)};
  }
  // The image bound to this kernel under name; null when none is.
  CpuImage* Image(std::string_view name) const;

  ThreadGroupSize groupSize() const { return groupSize_; }
  std::array<int, 3> groups() const { return groups_; }

  template <typename F>
  void ForEachItem(F&& item) const {
    const auto countX = static_cast<std::uint32_t>(groups_[0] * groupSize_.x);
    const auto countY = static_cast<std::uint32_t>(groups_[1] * groupSize_.y);
    const auto countZ = static_cast<std::uint32_t>(groups_[2] * groupSize_.z);
    for (std::uint32_t z = 0; z < countZ; ++z) {
      for (std::uint32_t y = 0; y < countY; ++y) {
        for (std::uint32_t x = 0; x < countX; ++x) item(CpuItem{x, y, z});
      }
    }
  }

 private:
  std::span<std::byte> BufferBytes(std::string_view name, std::size_t elementSize) const;
  const ComputeNumber* Number(std::string_view name) const;

  const ComputeProgramSource& source_;
  std::span<const std::optional<ComputeNumber>> numbers_;
  std::span<const BufferView> buffers_;
  std::span<const ImageView> images_;
  ThreadGroupSize groupSize_;
  std::array<int, 3> groups_;
};

using CpuKernel = std::function<void(CpuDispatch&)>;

void RegisterCpuKernel(std::string program, int kernel, CpuKernel twin);
// The twin of kernel `kernel` of the program of that name; null if none.
const CpuKernel* FindCpuKernel(std::string_view program, int kernel);

}  // namespace fc
